#pragma once
// What the shop earns while the game is closed: the time limit (raised by the shop
// manager), the paid seconds of an absence and the reward for them. Plain functions; the
// offline reward panel and the manager panel show and pay them.
#include "numbers/BigDecimal.h"
#include "player/DateTimeText.h"

#include <optional>

class OfflineEarnings {
public:
    static constexpr float kBaseMinutes = 120.0f;
    // The start-up opens the reward panel only for an absence longer than this.
    static constexpr int kPanelMinSeconds = 300;
    // Diamonds the doubled reward costs.
    static constexpr int kDoubleRewardGem = 20;

    // Minutes of absence that are paid: 120, plus the manager level's `time` when hired.
    // A level without a table row keeps the base (logged).
    static float LimitMinutes(bool isHireManager, float hireManagerLv);
    // Whole hours and the minutes left over of a limit (the texts "At most {0}Hours {1}Minutes").
    static int LimitHours(float limitMinutes);
    static int LimitRestMinutes(float limitMinutes);

    // Whole seconds from `lastLeave` to `now`, cut toward zero; negative when the clock was
    // turned back.
    static long long ElapsedSeconds(LocalDateTime lastLeave, LocalDateTime now);
    // The seconds an absence pays for: the elapsed seconds capped at the limit, never below
    // 0. Nothing for a record that was never saved (the minimum date).
    static std::optional<int> PaidSeconds(LocalDateTime lastLeave, LocalDateTime now, float limitMinutes);
    // The same for this run's absence: from the last-leave time the record was loaded with
    // (not the latest save) to the current wall clock, with the live record's limit.
    static std::optional<int> PaidSeconds();

    struct Span {
        int hours = 0;
        int minutes = 0;
        int seconds = 0;
    };
    // Hours, minutes and seconds of a number of seconds (the time-away text).
    static Span Split(int seconds);

    // seconds × income per second in double precision; its whole part in plain digits
    // ("0" below 1 and for amounts that are no finite number).
    static BigDecimal RewardFor(double incomeSec, int seconds);
    // The reward for the live shop (card service's income with the shopping area).
    static BigDecimal Reward(int seconds);
    // The reward times 1, 2 or 3, added through the coin service; returns what was paid.
    static BigDecimal Collect(const BigDecimal& gotCoin, int multiple);

    // The shop manager: the top level, whether it is reached, and the diamonds for the
    // next step (hiring: row "0"; 0 at the top).
    static int ManagerMaxLevel();
    static bool IsManagerMaxLevel(float hireManagerLv);
    static int ManagerNeedGem(bool isHireManager, float hireManagerLv);
};
