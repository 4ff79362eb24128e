/*
 * Reports app starts, day-one retention and ad events to the attribution tracker during a limited
 * window after installation. Init registers the broadcast receivers and, on Pelmo channels, builds
 * the single tracker, whose constructor reads or writes the install time and decides whether the
 * window has passed. Resumes and ad broadcasts then reach it only while it exists, and do nothing
 * once beyond48Hours is set. Times and sent flags live in KeyValueStore, so they carry over
 * between launches, while the scene fields and the window flag are shared static state.
 */
#include "services/PelmoAdTracker.h"

#include "engine/core/Debuger.h"
#include "engine/core/GameClock.h"
#include "engine/store/KeyValueStore.h"
#include "platform/KymUtils.h"
#include "services/AppsFlyerEventHelper.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// The function-local static is built on first use, so it does not depend on the initialisation
// order of other globals.
std::unique_ptr<PelmoAdTracker>& Tracker() {
    static std::unique_ptr<PelmoAdTracker> tracker;
    return tracker;
}

std::int64_t NowUnix() {
    return std::chrono::duration_cast<std::chrono::seconds>(GameClock::Now().time_since_epoch()).count();
}

// Empty pieces are kept: an empty report gives one empty part and a trailing separator adds an
// empty last one. The result therefore has at least one element, and callers check the count
// before indexing further.
std::vector<std::string> SplitReport(const std::string& report) {
    std::vector<std::string> parts;
    const std::string sep = PelmoAdTracker::delimeter;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = report.find(sep, start);
        parts.push_back(report.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + sep.size();
    }
    return parts;
}

enum class Stored { Missing, Unreadable, Read };

// Writes unixSeconds only when the answer is Read. Missing and Unreadable stay apart because the
// constructor treats a first launch and a damaged value differently.
Stored ReadStoredTime(const std::string& key, std::int64_t* unixSeconds) {
    const std::string text = KeyValueStore::Shared().GetString(key, "");
    if (text.empty()) return Stored::Missing;
    if (PelmoAdTracker::ParseTime(text, unixSeconds)) return Stored::Read;
    Debuger::LogWarning("Pelmo Ad Tracker: stored " + key + " is not a yyyyMMddHHmmss time: " + text);
    return Stored::Unreadable;
}

}  // namespace

PelmoAdTracker::PelmoAdTracker() {
    sceneId = 1;
    sceneDesp = "Default";
    beyond48Hours = false;
    if (!AppsFlyerEventHelper::IsAppsFlyerEnabled()) {
        const std::string warning = "Pelmo Ad Tracker needs AppsFlyer";
        KymUtils::ShowMessageBox(warning, warning);
    }
    std::int64_t installed = 0;
    switch (ReadStoredTime(kInstallTimeKey, &installed)) {
        // A first launch starts the window now and leaves beyond48Hours false.
        case Stored::Missing: StoreNow(kInstallTimeKey); break;
        // The damaged text is not overwritten, so later launches also count as past the window
        // instead of starting a new one.
        case Stored::Unreadable: beyond48Hours = true; break;
        // The comparison is strict, so an age of exactly kWindowSeconds is still inside. It is
        // made only here, so a long-running process keeps its first answer.
        case Stored::Read: beyond48Hours = static_cast<double>(NowUnix() - installed) > kWindowSeconds; break;
    }
}

PelmoAdTracker::~PelmoAdTracker() = default;

void PelmoAdTracker::Init() {
    // A broadcast may come on any channel; only a tracker that exists receives it.
    KymUtils::RegisterBroadcastReceiver("TrackPelmoAdEvent", [](const std::string& report) {
        if (Instance()) TrackPelmoAdEvent(report);
    });
    KymUtils::RegisterBroadcastReceiver("TrackPelmoAdIPUEvent", [](const std::string& report) {
        if (Instance()) TrackPelmoAdIPUEvent(report);
    });
    // A repeated Init keeps the existing tracker and so does not decide the window again.
    if (!AppsFlyerEventHelper::IsPelmoVersion() || Tracker()) return;
    Tracker().reset(new PelmoAdTracker());
    Debuger::Log("Pelmo Ad Tracker Start.");
}

PelmoAdTracker* PelmoAdTracker::Instance() { return Tracker().get(); }

void PelmoAdTracker::OnApplicationPause(bool paused) {
    if (!paused && Instance()) Instance()->OnResume();
}

void PelmoAdTracker::OnResume() {
    if (beyond48Hours) return;
    const double sinceStart = timeDiff(kAppStartTimeKey);
    Debuger::Log("Time Since Last App Start : " + std::to_string(sinceStart));
    // timeDiff answers -1 for a missing or unreadable time, which counts as a new start. StoreNow
    // then replaces the value, so the next gap is measured from this reported start, not from the
    // last resume.
    if (sinceStart == -1 || sinceStart > kAppStartGap) {
        AppsFlyerEventHelper::TrackPelmoEvent(PelmoAppStartEvent);
        StoreNow(kAppStartTimeKey);
    }
    const double sinceInstall = timeDiff(kInstallTimeKey);
    Debuger::Log("Time Since App Install : " + std::to_string(sinceInstall));
    KeyValueStore& store = KeyValueStore::Shared();
    // The saved flag limits this event to one sending across launches. The check below has its own
    // flag, so a single resume can send both events.
    if (sinceInstall > kRetentionAfter && store.GetInt(kRetentionSentKey, 0) == 0) {
        AppsFlyerEventHelper::TrackPelmoEvent(PelmoDay1RetentionEvent);
        store.SetInt(kRetentionSentKey, 1);
        store.Save();
    }
    if (sinceInstall > kRetention24hAfter && store.GetInt(kRetention24hSentKey, 0) == 0) {
        AppsFlyerEventHelper::TrackPelmoEvent(PelmoDay1Retention24HourEvent);
        store.SetInt(kRetention24hSentKey, 1);
        store.Save();
    }
}

void PelmoAdTracker::TrackPelmoAdEvent(const std::string& report) {
    if (beyond48Hours) return;
    Debuger::Log("Pelmo Ad Track Event : " + report);
    const auto parts = SplitReport(report);
    // The order is event name, ad type, eCPM, network, ad unit id. Parts after the fifth are
    // ignored.
    if (parts.size() < 5) {
        Debuger::LogError("Wrong Parameter for Pelmo Ad Tracker. Num of Params : " + std::to_string(parts.size()));
        return;
    }
    AppsFlyerEventHelper::TrackPelmoEvent(parts[0], {{SceneIdParam, std::to_string(sceneId)},
                                                     {SceneDespParam, sceneDesp},
                                                     {AdTypeParam, parts[1]},
                                                     {AdEcpmParam, parts[2]},
                                                     {AdSdkNetworkParam, parts[3]},
                                                     {AdUnitIdParam, parts[4]}});
}

void PelmoAdTracker::TrackPelmoAdIPUEvent(const std::string& report) {
    if (beyond48Hours) return;
    Debuger::Log("Pelmo Ad Track IPU Event : " + report);
    const auto parts = SplitReport(report);
    if (parts.size() > 1) {
        AppsFlyerEventHelper::TrackPelmoEvent(parts[0], {{AdLabelParam, parts[1]}});
    } else {
        Debuger::LogError("Wrong Parameter for Pelmo Ad Tracker IPU Event. Num of Params : " +
                          std::to_string(parts.size()));
    }
}

// Works on the full clock value, so the result has a fraction of a second although stored times
// are whole seconds. It can be negative if the clock was set back.
double PelmoAdTracker::timeDiff(const std::string& key) {
    std::int64_t stored = 0;
    if (ReadStoredTime(key, &stored) != Stored::Read) return -1;
    const auto now = GameClock::Now();
    const auto then = std::chrono::system_clock::from_time_t(static_cast<std::time_t>(stored));
    return std::chrono::duration<double>(now - then).count();
}

void PelmoAdTracker::StoreNow(const std::string& key) {
    KeyValueStore& store = KeyValueStore::Shared();
    store.SetString(key, FormatTime(NowUnix()));
    store.Save();
}

// Writes local time, so ParseTime must read it in the same time zone to get the same instant. For
// example, 5 March 2024 07:08:09 becomes "20240305070809".
std::string PelmoAdTracker::FormatTime(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

bool PelmoAdTracker::ParseTime(const std::string& text, std::int64_t* unixSeconds) {
    if (text.size() != 14) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    // The length and digit checks above guarantee that std::stoi gets two or four digits and
    // cannot throw.
    auto field = [&](std::size_t at, std::size_t len) { return std::stoi(text.substr(at, len)); };
    std::tm tm{};
    tm.tm_year = field(0, 4) - 1900;
    tm.tm_mon = field(4, 2) - 1;
    tm.tm_mday = field(6, 2);
    tm.tm_hour = field(8, 2);
    tm.tm_min = field(10, 2);
    tm.tm_sec = field(12, 2);
    // -1 lets mktime work out whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    // mktime rewrites tm in place, so the fields are copied first to compare the date afterwards.
    const int year = tm.tm_year, month = tm.tm_mon, day = tm.tm_mday, hour = tm.tm_hour, minute = tm.tm_min;
    if (month < 0 || month > 11 || day < 1 || day > 31 || hour > 23 || minute > 59 || tm.tm_sec > 59) return false;
    const std::time_t t = std::mktime(&tm);
    // mktime normalises 31 February into March: such a text is not a date.
    if (t == static_cast<std::time_t>(-1) || tm.tm_year != year || tm.tm_mon != month || tm.tm_mday != day) return false;
    *unixSeconds = static_cast<std::int64_t>(t);
    return true;
}

// The stored times and sent flags stay in KeyValueStore, so a later Init still sees the old
// install time.
void PelmoAdTracker::Reset() {
    Tracker().reset();
    sceneId = 1;
    sceneDesp = "Default";
    beyond48Hours = false;
}
