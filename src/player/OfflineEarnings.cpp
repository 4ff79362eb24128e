/*
 * Works out how much of an absence is paid and turns seconds into coins. LimitMinutes gives the
 * limit, PaidSeconds caps the elapsed time with it, and Collect adds a reward to the coins. The
 * class holds no state: PaidSeconds without arguments gathers its inputs from the user data and
 * the game clock and hands them to the overload that calculates. A missing table row is logged and
 * answered with a fallback value.
 */
#include "player/OfflineEarnings.h"

#include "config/GlobalTemplate.h"
#include "config/SecretaryLevelTemplate.h"
#include "engine/core/Debuger.h"
#include "engine/core/GameClock.h"
#include "numbers/FloatText.h"
#include "player/CardManager.h"
#include "player/CoinManager.h"
#include "player/UserDataManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>

float OfflineEarnings::LimitMinutes(bool isHireManager, float hireManagerLv) {
    if (!isHireManager) return kBaseMinutes;
    // The level is a float, while this lookup goes by a text key.
    const std::string key = FloatText::Short(hireManagerLv);
    if (const SecretaryLevelTemplate* row = SecretaryLevelTemplate::Tem(key)) return kBaseMinutes + row->time;
    Debuger::LogWarning("no shop manager level " + key + "; the offline limit stays at the base");
    return kBaseMinutes;
}

int OfflineEarnings::LimitHours(float limitMinutes) { return static_cast<int>(limitMinutes / 60.0f); }

// A limit of 150 minutes splits into 2 hours and these 30 minutes; a fraction of a minute is
// dropped.
int OfflineEarnings::LimitRestMinutes(float limitMinutes) { return static_cast<int>(limitMinutes) % 60; }

long long OfflineEarnings::ElapsedSeconds(LocalDateTime lastLeave, LocalDateTime now) {
    return std::chrono::duration_cast<std::chrono::seconds>(now - lastLeave).count();
}

std::optional<int> OfflineEarnings::PaidSeconds(LocalDateTime lastLeave, LocalDateTime now, float limitMinutes) {
    // Counting from the minimum date would pay the full limit to a player who has never left.
    if (lastLeave == DateTimeText::MinDate()) return std::nullopt;
    // With 120 minutes the cap is 7200 seconds: an absence of 10000 seconds pays 7200, one of 500
    // pays 500. A negative cap is raised to 0 below, because std::clamp requires a lower bound
    // that is not above the upper one.
    const long long cap = static_cast<long long>(limitMinutes * 60.0f);
    // A clock turned back would make the reward negative; such an absence pays nothing.
    return static_cast<int>(std::clamp(ElapsedSeconds(lastLeave, now), 0LL, std::max(cap, 0LL)));
}

std::optional<int> OfflineEarnings::PaidSeconds() {
    const UserDataManager& user = UserDataManager::instance();
    return PaidSeconds(user.LeaveDateAtStart(), DateTimeText::FromSystemTime(GameClock::Now()), user.OffLineTimeMins());
}

OfflineEarnings::Span OfflineEarnings::Split(int seconds) {
    // A negative count becomes zero; 3725 gives 1 hour, 2 minutes and 5 seconds.
    const int s = std::max(seconds, 0);
    return Span{s / 3600, s % 3600 / 60, s % 60};
}

BigDecimal OfflineEarnings::RewardFor(double incomeSec, int seconds) {
    const double amount = static_cast<double>(seconds) * incomeSec;
    if (!std::isfinite(amount)) {
        Debuger::LogError("offline reward is no finite amount; nothing is paid");
        return BigDecimal("0");
    }
    // Negative amounts end here as well.
    if (amount < 1.0) return BigDecimal("0");
    // A double's whole part printed with "f" is exact: no exponent, all digits.
    return BigDecimal(fmt::format("{:.0f}", std::trunc(amount)));
}

BigDecimal OfflineEarnings::Reward(int seconds) { return CardManager::instance().GetOfflineRewardByTime(seconds); }

// Each call adds coins again, so a reward must be passed in just once.
BigDecimal OfflineEarnings::Collect(const BigDecimal& gotCoin, int multiple) {
    const BigDecimal paid = gotCoin * BigDecimal(std::to_string(multiple));
    CoinManager::instance().AddCoin(paid);
    return paid;
}

int OfflineEarnings::ManagerMaxLevel() {
    if (const GlobalTemplate* row = GlobalTemplate::Tem("upgrade_max_level")) return static_cast<int>(row->goobal_num);
    Debuger::LogError("GlobalTemplate has no row upgrade_max_level");
    return SecretaryLevelTemplate::kTopLevel;
}

bool OfflineEarnings::IsManagerMaxLevel(float hireManagerLv) { return hireManagerLv >= ManagerMaxLevel(); }

int OfflineEarnings::ManagerNeedGem(bool isHireManager, float hireManagerLv) {
    // Without a manager the next step is row 0; at level 3 it is row 4.
    const int level = isHireManager ? static_cast<int>(hireManagerLv) + 1 : 0;
    // Tested before the lookup, so the top level does not ask for a row above itself.
    if (isHireManager && IsManagerMaxLevel(hireManagerLv)) return 0;
    if (const SecretaryLevelTemplate* row = SecretaryLevelTemplate::Tem(level)) return row->carriernum_gem;
    // Never free: a level without a row cannot be bought.
    Debuger::LogError("no shop manager level " + std::to_string(level));
    return INT_MAX;
}
