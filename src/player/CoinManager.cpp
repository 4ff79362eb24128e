/*
 * Earns, tests and spends the two currencies whose balances UserDataManager holds. Each AddCoin
 * form ends in the BigDecimal one, which stores the new totals, tells the observer, tests the room
 * goal and then raises onCoinChanged. Spending goes through TryUseMoney, which asks IsEnoughToBuy
 * first and changes a balance only after a yes. The only state kept here is the observer.
 */
#include "player/CoinManager.h"

#include "config/MissionTemplate.h"
#include "engine/core/Debuger.h"
#include "frame/EventMgr.h"
#include "frame/EventUtil.h"
#include "numbers/FloatText.h"
#include "numbers/GameCommon.h"
#include "platform/Common.h"
#include "player/UserDataManager.h"

#include <algorithm>
#include <charconv>
#include <climits>

namespace {

constexpr int kLastMissionChecked = 4;  // the spa (room 5) is not a goal of this check

CoinManager::CoinObserver& Observer() {
    static CoinManager::CoinObserver observer;
    return observer;
}

}  // namespace

void CoinManager::SetCoinObserver(CoinObserver observer) { Observer() = std::move(observer); }

void CoinManager::AddCoin(const BigDecimal& coin, bool) {
    UserDataManager& user = UserDataManager::instance();
    try {
        // Both sums are worked out before either is stored. If one of the texts is no number, the
        // exception comes before the first setter and the two totals stay in step.
        BigDecimal total = user.TotalCoin() + coin;
        BigDecimal gain = user.TotalCoin_Gain() + coin;
        user.SetTotalCoin(std::move(total));
        user.SetTotalCoin_Gain(std::move(gain));
    } catch (const DecimalFormatError&) {
        Debuger::LogError("AddCoin: \"" + coin.GetValue() + "\" is no amount; the coins stay as they were");
        return;
    }
    // Called after the setters, so an observer that reads the balance sees the new one.
    if (Observer()) Observer()(coin, false);
    CheckIsMissionComplete();
    EventMgr::Notify(EventUtil::onCoinChanged);
    Common::PlaySoundEffect("Common:sound_golden");
}

void CoinManager::AddCoin(int coin, bool showTip) { AddCoin(BigDecimal(std::to_string(coin)), showTip); }

void CoinManager::AddCoin(const std::string& coin, bool showTip) { AddCoin(BigDecimal(coin), showTip); }

void CoinManager::AddCoin(float coin, bool showTip) {
    AddCoin(BigDecimal(GameCommon::ScientificNotationChangeToD(FloatText::Short(coin))), showTip);
}

std::optional<long long> CoinManager::GemPrice(const BigDecimal& money) {
    const std::string& text = money.GetValue();
    if (!BigDecimal::IsWellFormed(text)) return std::nullopt;
    // "20" and "20.0" are the same whole number; "20.5" is no diamond price.
    const auto point = text.find('.');
    const std::string whole = text.substr(0, point);
    if (point != std::string::npos && text.find_first_not_of('0', point + 1) != std::string::npos) return std::nullopt;
    // Text with no digits before the point, such as ".0", counts as zero.
    if (whole.empty() || whole == "-") return 0;
    long long value = 0;
    const char* begin = whole.data();
    const char* end = whole.data() + whole.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // from_chars reads past all digits even when the number is too big, so stopping early means a
    // character that is no digit. This test comes before the range test so that a huge price is
    // not mistaken for bad text.
    if (ptr != end) return std::nullopt;
    // Beyond any diamond count: never affordable, but still a price (kept just past the int
    // range so that sums with a diamond count cannot overflow).
    constexpr long long kBeyond = static_cast<long long>(INT_MAX) + 1;
    if (ec == std::errc::result_out_of_range) return whole[0] == '-' ? -kBeyond : kBeyond;
    if (ec != std::errc()) return std::nullopt;
    // 5000000000 fits a long long but is brought down to 2147483648, still one more than any int
    // diamond count.
    return std::clamp(value, -kBeyond, kBeyond);
}

bool CoinManager::IsEnoughToBuy(MontyType moneyType, const BigDecimal& money) const {
    switch (moneyType) {
        case MontyType::gem: {
            const auto price = GemPrice(money);
            if (!price) {
                Debuger::LogError("IsEnoughToBuy: \"" + money.GetValue() + "\" is no diamond price");
                return false;
            }
            return UserDataManager::instance().Gem() >= *price;
        }
        case MontyType::coin:
            try {
                // Written as "not less than", so a balance equal to the price is enough. The
                // comparison can throw on text that is no number, which counts as not affordable.
                return !(UserDataManager::instance().TotalCoin() < money);
            } catch (const DecimalFormatError&) {
                Debuger::LogError("IsEnoughToBuy: \"" + money.GetValue() + "\" is no coin price");
                return false;
            }
    }
    return false;
}

bool CoinManager::IsEnoughToBuy(MontyType moneyType, float money) const {
    return IsEnoughToBuy(moneyType, BigDecimal(FloatText::Fixed(money)));
}

bool CoinManager::TryUseMoney(MontyType moneyType, const BigDecimal& money) {
    if (!IsEnoughToBuy(moneyType, money)) return false;
    UserDataManager& user = UserDataManager::instance();
    if (moneyType == MontyType::gem) {
        // GemPrice can be dereferenced unchecked because IsEnoughToBuy has already refused a price
        // without a value. The subtraction is done in long long, since a negative price raises the
        // rest and could pass the int range; the next line caps it.
        const long long rest = user.Gem() - *GemPrice(money);
        user.SetGem(static_cast<int>(std::min<long long>(rest, INT_MAX)));  // the setter raises onCoinChanged and saves
    } else {
        user.SetTotalCoin(user.TotalCoin() - money);
        // Only coin payments are reported; the diamond branch does not call the observer.
        if (Observer()) Observer()(money, true);
    }
    EventMgr::Notify(EventUtil::onCoinChanged);
    return true;
}

bool CoinManager::TryUseMoney(MontyType moneyType, float money) {
    return TryUseMoney(moneyType, BigDecimal(FloatText::Fixed(money)));
}

// Looks only at the room after the current one: in room 2 the goal is the golden value of row 3.
// Nothing records that a goal was reached, so each call with coins above it raises the event
// again.
bool CoinManager::CheckIsMissionComplete() {
    const int next = UserDataManager::instance().CurRoomId() + 1;
    const MissionTemplate* row = MissionTemplate::Tem(next);
    if (!row || next > kLastMissionChecked) return false;
    const BigDecimal goal(FloatText::Fixed(row->golden));
    // Strictly more than the goal is needed here, whereas IsEnoughToBuy accepts an equal amount.
    if (UserDataManager::instance().TotalCoin() > goal) {
        EventMgr::Notify(EventUtil::onMissionComplete, true);
        return true;
    }
    return false;
}
