#pragma once
// The one place where coins are earned and where either currency is tested and spent.
// Coins are UserDataManager::TotalCoin (decimal text of any size), diamonds its Gem.
// Every coin gain also tests the goal of opening the next room.
#include "frame/BaseSingleton.h"
#include "numbers/BigDecimal.h"
#include "player/MontyType.h"

#include <functional>
#include <optional>
#include <string>

class CoinManager : public BaseSingleton<CoinManager> {
public:
    // showTip is accepted by every form and changes nothing. An amount that is no number
    // is logged and leaves the coins as they were.
    void AddCoin(const BigDecimal& coin, bool showTip = true);
    void AddCoin(int coin, bool showTip = true);
    void AddCoin(const std::string& coin, bool showTip = true);
    void AddCoin(const char* coin, bool showTip = true) { AddCoin(std::string(coin), showTip); }
    // The float's short text, with any exponent written out in plain digits.
    void AddCoin(float coin, bool showTip = true);

    // Compared by value: 700 coins afford "700" and "700.0".
    bool IsEnoughToBuy(MontyType moneyType, const BigDecimal& money) const;
    bool IsEnoughToBuy(MontyType moneyType, float money) const;
    // Pays when affordable; otherwise nothing changes and nothing is raised.
    bool TryUseMoney(MontyType moneyType, const BigDecimal& money);
    bool TryUseMoney(MontyType moneyType, float money);

    // True (and onMissionComplete raised) when the coins exceed the price of the room
    // after the current one; rooms 2 to 4 only.
    bool CheckIsMissionComplete();

    // A diamond price as the whole number it stands for ("20" and "20.0" alike); nothing
    // for a text that is not a whole number.
    static std::optional<long long> GemPrice(const BigDecimal& money);

    // Told of every coin gain and every coin payment once it has taken effect, with its
    // amount; the console's ledger checks the coin totals against them. One observer at a
    // time; an empty function removes it.
    using CoinObserver = std::function<void(const BigDecimal& amount, bool spent)>;
    static void SetCoinObserver(CoinObserver observer);

private:
    friend class BaseSingleton<CoinManager>;
    CoinManager() = default;
};
