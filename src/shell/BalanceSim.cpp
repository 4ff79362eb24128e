/*
 * Plays one headless game life with a bot at the controls and records how its economy grows. Run
 * starts the life, lets the start-up script bring up the shop, optionally skips the tutorial, then
 * alternates bot thinks with frames until the game hours are used up, the game quits or a stop is
 * asked for. All timing is unscaled game time counted from just after the start, not wall time.
 * Samples and room openings read the game's shared managers, so they are taken while the life is
 * running.
 */
#include "shell/BalanceSim.h"

#include "config/Localization.h"
#include "config/MissionTemplate.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "player/CardManager.h"
#include "player/UserDataManager.h"
#include "shell/GameConsole.h"
#include "shell/GameLife.h"
#include "shell/SimulationSurroundings.h"

#include <chrono>
#include <optional>

namespace {

// Every run starts on the same wall clock (2026-01-01 00:00:00 UTC), so that two runs with
// the same seed see the same days, sign-ins and timers.
constexpr double kClockAt = 1767225600.0;

GameLife::Options LifeOptions(const BalanceSim::Options& o) {
    GameLife::Options life;
    Settings::Flags flags{{Settings::kDataDirKey, o.dataDir}, {"seed", std::to_string(o.seed)}, {"language", "english"}};
    // The caller's environment (PAWLOR_* variables, the locale) does not change a run.
    life.settings = Settings::Load(flags, [](const std::string&) { return std::optional<std::string>(); });
    life.headless = true;
    life.frameDt = o.frameDt;
    life.clockAt = kClockAt;
    return life;
}

}  // namespace

// Room numbers start at 1, and their decimal text is the template key. A room without a template
// is shown as its bare number.
std::string BalanceSim::RoomName(int room) {
    const MissionTemplate* mission = MissionTemplate::Tem(std::to_string(room));
    return mission ? Localization::Get(mission->mission_name) : std::to_string(room);
}

EconomySample BalanceSim::Sample(double seconds) {
    UserDataManager& user = UserDataManager::instance();
    EconomySample s;
    s.seconds = seconds;
    s.coins = user.TotalCoin().GetValue();
    s.incomeSec = CardManager::instance().GetIncomeSecWithShopEarn();
    const auto& rooms = user.RoomDatas();
    s.roomsBuilt = static_cast<int>(rooms.size());
    // Rooms past kRooms get no levels here but still count in roomsBuilt; rooms not yet built keep
    // the sample's defaults.
    for (int i = 0; i < EconomySample::kRooms && i < s.roomsBuilt; ++i) {
        s.rooms[i] = {rooms[i].main_price_lv, rooms[i].main_carrierNum_lv, rooms[i].main_speed_lv};
    }
    s.customersServed = user.GoneCustomerCount();
    s.coinsEarned = user.TotalCoin_Gain().GetValue();
    return s;
}

bool BalanceSim::Run(const Options& options, Result* result, std::string* error) {
    *result = Result{};
    // Declared before the life, so it is destroyed after it and outlasts everything the life does.
    const SimulationSurroundings surroundings;
    const auto wallStart = std::chrono::steady_clock::now();

    GameLife life(LifeOptions(options));
    if (!life.Start(error)) return false;
    const double start = Time::unscaledTime;
    const long long startFrame = Time::frameCount;
    const auto elapsed = [start] { return Time::unscaledTime - start; };
    life.RunFrame(options.frameDt);  // the start-up script brings the shop up in the first frame

    if (options.skipTutorial) {
        // Exactly what the console's developer shortcut does.
        GameConsole console(life);
        const auto answer = console.GetConsole().Execute("tutorial skip");
        if (!answer || answer->find("\"ok\":true") == std::string::npos) {
            *error = "the tutorial could not be skipped: " + answer.value_or("no answer");
            return false;
        }
    }

    BalanceBot bot(life, options.policy);
    UserDataManager& user = UserDataManager::instance();
    result->roomsAtStart = static_cast<int>(user.RoomDatas().size());
    int rooms = result->roomsAtStart;
    // The record holds only how many rooms exist, so a rise from 2 to 4 is noted as openings of
    // rooms 3 and 4, both at the present time.
    const auto noteRooms = [&] {
        const int now = static_cast<int>(user.RoomDatas().size());
        for (int room = rooms + 1; room <= now; ++room) result->openings.push_back({room, RoomName(room), elapsed()});
        rooms = now;
    };

    result->samples.push_back(Sample(0.0));
    const double end = options.hours * 3600.0;
    double nextMinute = 60.0;
    double nextThink = 0.0;
    // A small tolerance keeps float frame steps from adding a frame too many.
    while (elapsed() + 1e-9 < end && !life.QuitRequested()) {
        // Looked at once per pass, so a think under way finishes first; leaving the loop still
        // takes the closing sample and the counts.
        if (options.stop && options.stop->load()) {
            result->stoppedEarly = true;
            break;
        }
        // A think runs frames of its own and may overrun its interval. Missed thinks are dropped,
        // not made up: with thinkEvery 1, a think due at 5.0 that ends at 7.5 puts the next at
        // 8.0. The interval must be above zero for this catching up to end.
        if (elapsed() + 1e-9 >= nextThink) {
            bot.Think();
            noteRooms();
            while (nextThink <= elapsed() + 1e-9) nextThink += options.thinkEvery;
        }
        life.RunFrame(options.frameDt);
        noteRooms();
        // One sample per pass, stamped with the true time: if a think carries the clock from 59 to
        // 125 seconds, there is one sample at 125 and the next is due at 180.
        if (elapsed() + 1e-9 >= nextMinute) {
            result->samples.push_back(Sample(elapsed()));
            while (nextMinute <= elapsed() + 1e-9) nextMinute += 60.0;
        }
    }
    // Closes the series at the moment play ended, unless the last minute's sample already stands
    // there.
    if (result->samples.back().seconds + 1e-6 < elapsed()) result->samples.push_back(Sample(elapsed()));

    result->frames = Time::frameCount - startFrame;
    result->purchases = bot.Purchases();
    result->skills = bot.SkillsTaken();
    result->tasks = bot.TasksClaimed();
    result->tutorialTaps = bot.TutorialTaps();
    result->randomEventTaps = bot.RandomEventTaps();
    life.Quit();
    result->wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return true;
}
