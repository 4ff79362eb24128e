/*
 * Turns game events into signed messages and posts them, or hands them to QZBrokenNetworkLog when
 * they cannot go out at once. Track checks and converts the values, TrackQZEvent builds the
 * message and chooses between sending and queueing, and Post sends both new and queued messages.
 * Each answer is reported back to the log by the sequence number the log gave out. Init must come
 * before Track, which drops events while there is no client. The frame hook drives a one-second
 * tick that splits sessions at local midnight, and pause changes end and restart them.
 */
#include "services/StarloftHelper.h"

#include <algorithm>

#include "engine/core/Debuger.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Reachability.h"
#include "engine/store/KeyValueStore.h"
#include "platform/KymUtils.h"
#include "services/QZBrokenNetworkLog.h"
#include "services/QZDeviceInfo.h"
#include "services/QZInstallRequest.h"
#include "services/QZMessage.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace {

struct HelperState {
    std::unique_ptr<StarloftHelper> instance;
    StarloftHelper::Hooks hooks;
};

HelperState& H() {
    // The frame loop must outlive the client, whose destructor takes its hook off it.
    FrameLoop::Main();
    static HelperState state;
    return state;
}

double UnixSeconds(GameClock::TimePoint t) {
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

// Rounds down, so a second counts only once it has fully begun: 1000.9 gives 1000.
std::int64_t UnixSecondsFloor(GameClock::TimePoint t) {
    return static_cast<std::int64_t>(std::floor(UnixSeconds(t)));
}

// Measured on the game clock, so the result is negative if that clock was set back after start.
double SecondsSince(GameClock::TimePoint start) {
    return std::chrono::duration<double>(GameClock::Now() - start).count();
}

// Seconds since local midnight by the wall clock: 23:59:59 gives 82800 + 3540 + 59 = 86399, and
// 00:00:00 gives 0.
int SecondOfDay(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

// tzset fills tzname from the current time zone; entry 0 is the name without daylight saving,
// whatever the season.
std::string TimeZoneStandardName() {
    tzset();
    return tzname[0] ? tzname[0] : "";
}

// Trailing slashes are cut first, so a base ending in "/" or "//" still gives a single slash
// before "track.do".
std::string TrackEndpoint() {
    std::string base = StarloftHelper::TrackingUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/track.do";
}

std::string ConfVersion() {
    const auto& hook = H().hooks.confVersion;
    return hook ? hook() : std::string("1010");
}

// The time is kept as text. Text that is empty, out of range or followed by other characters, such
// as "12x", is logged and read as 0, which the resume check treats as a pause long ago.
std::int64_t StoredSessionOver() {
    const std::string text = KeyValueStore::Shared().GetString(StarloftHelper::kSessionOverKey, "0");
    try {
        std::size_t used = 0;
        const long long value = std::stoll(text, &used);
        if (used == text.size()) return value;
    } catch (const std::exception&) {
    }
    Debuger::LogWarning("StarloftHelper: stored SessionOver is not a number, read as 0: " + text);
    return 0;
}

}  // namespace

StarloftHelper::StarloftHelper() = default;

StarloftHelper::~StarloftHelper() {
    // The handle stays 0 until StartUp has added the hook.
    if (m_frameHook) FrameLoop::Main().Remove(m_frameHook);
}

void StarloftHelper::SetHooks(Hooks hooks) { H().hooks = std::move(hooks); }

// The URLs must be set before Init, which looks at TrackingUrl to decide whether queued messages
// get a resend handler.
void StarloftHelper::InitFromSettings(const Settings& settings) {
    TrackingUrl = settings.GetString("tracking.url");
    InstallUrl = settings.GetString("tracking.install_url");
    Init(settings.GetString("tracking.app_id"), settings.GetString("tracking.app_key"));
}

void StarloftHelper::Init(const std::string& appId, const std::string& appKey) {
    AppID = appId;
    AppKey = appKey;
    // Stays empty without a tracking URL; the log is still initialised, so events can be queued.
    QZBrokenNetworkLog::ResendHandler resend;
    if (!TrackingUrl.empty()) {
        resend = [](const QZBrokenNetworkLog::Entry& entry) { ResendTrackQZEvent(entry.seq, entry.text); };
    } else {
        Debuger::LogWarning("StarloftHelper: tracking.url is not set; events wait in the offline queue");
    }
    QZBrokenNetworkLog::BeforeBatch = [] { HttpClient::Shared().ResumeLane(kLane); };
    QZBrokenNetworkLog::Init(std::move(resend));
    // A further Init replaces the id, the key and the resend handler, but keeps the running
    // client, so StartUp is not repeated.
    if (H().instance) return;
    // The instance must be in place before StartUp runs, because StartUp calls Track, which does
    // nothing without one.
    H().instance.reset(new StarloftHelper());
    H().instance->StartUp();
}

StarloftHelper* StarloftHelper::Instance() { return H().instance.get(); }

void StarloftHelper::StartUp() {
    sessionStartTime = GameClock::Now();
    m_lastTickSecond = UnixSecondsFloor(sessionStartTime);
    KeyValueStore& store = KeyValueStore::Shared();
    if (store.GetInt(kInstallKey, 0) == 0) {
        if (H().hooks.installInit) H().hooks.installInit();
        if (H().hooks.loginInit) H().hooks.loginInit();
        // The mark is saved before the install events are made, so a process that ends in between
        // does not report the install again on the next start.
        store.SetInt(kInstallKey, 1);
        store.Save();
        Track(QZ_EVENT_INSTALL, {KymUtils::GetDeviceType(), KymUtils::GetOsFullName(), 0, TimeZoneStandardName()});
        SendDeviceInfo();
        SendInstallPing();
    }
    if (H().hooks.loginInit) H().hooks.loginInit();
    m_frameHook = FrameLoop::Main().Add(FramePhase::Update, [] { Update(Time::unscaledDeltaTime); });
}

void StarloftHelper::Track(const std::string& eventName, const std::vector<QZValue>& values) {
    if (!Instance()) {
        Debuger::LogWarning("未正确初始化[StarloftHelper],请在游戏启动调用StarloftHelper.Init!此次操作将不做统计!");
        return;
    }
    // An event with too many values is dropped whole, not cut to the first eight. The check is
    // made only here; SendDeviceInfo goes to TrackQZEvent directly and is not bound by it.
    if (values.size() > kMaxValues) {
        Debuger::LogWarning("Starloft 统计参数不能超过8个!此次操作将不做统计!");
        return;
    }
    std::vector<std::string> texts;
    texts.reserve(values.size());
    for (const auto& v : values) texts.push_back(v.Text());
    TrackQZEvent(eventName, texts);
}

void StarloftHelper::TrackADS(const std::string& eventName, int actionID, int originID, ADS_FAILED failed) {
    // Wi-Fi is asked first, so the carrier name is used only for a reachable network that is not
    // Wi-Fi.
    const char* network = KymUtils::IsWifi()               ? "ReachableViaLocalAreaNetwork"
                          : KymUtils::IsNetworkReachable() ? "ReachableViaCarrierDataNetwork"
                                                           : "NotReachable";
    Track(eventName, {actionID, originID, failed == ADS_FAILED::None ? std::string() : ToString(failed), network});
}

void StarloftHelper::TrackADS(int actionID, int originID, ADS_FAILED failed) {
    TrackADS(QZ_EVENT_ADS, actionID, originID, failed);
}

std::string StarloftHelper::BuildMessage(const std::string& eventName, const std::vector<std::string>& values) {
    QZMessage::Fields f;
    f.app = AppID;
    f.uid = KymUtils::GetDeviceId();
    f.ver = Version;
    f.confVersion = ConfVersion();
    f.action = eventName;
    f.level = Level();
    // Rounded to the nearest second, unlike the session times, which round down: 1000.6 is sent as
    // 1001 but stored as 1000.
    f.time = QZMessage::RoundedUnixSeconds(UnixSeconds(GameClock::Now()));
    f.values = values;
    return QZMessage::Build(f);
}

// The message is built before the choice between sending and queueing, so a queued event keeps the
// time, version and values of the moment it happened.
void StarloftHelper::TrackQZEvent(const std::string& eventName, const std::vector<std::string>& values) {
    std::string text = BuildMessage(eventName, values);
    // All three must hold; otherwise the message joins the queue, and the log decides when it goes
    // out.
    const bool sendNow = !TrackingUrl.empty() && QZBrokenNetworkLog::CanSendAtOnce() && Reachability::IsReachable();
    if (!sendNow) {
        QZBrokenNetworkLog::AddNewLog(std::move(text));
        return;
    }
    Debuger::Log("TRACK-QZ-EVENT:" + text);
    HttpClient::Shared().ResumeLane(kLane);  // nothing is under way: a new burst starts
    // The log takes over the text and returns it with its sequence number, by which the answer is
    // matched later.
    const QZBrokenNetworkLog::Entry entry = QZBrokenNetworkLog::BeginSend(std::move(text));
    Post(entry.seq, entry.text);
}

void StarloftHelper::ResendTrackQZEvent(std::uint64_t seq, const std::string& text) {
    Debuger::Log("RESEND-TRACK-QZ-EVENT:" + text);
    Post(seq, text);
}

void StarloftHelper::Post(std::uint64_t seq, const std::string& text) {
    HttpRequest request;
    request.method = HttpRequest::Method::Post;
    request.url = TrackEndpoint();
    request.body = text;
    // The signature covers exactly the bytes of the body, so the text must not change between
    // signing and sending. The key itself is not put into the request.
    request.headers = {{"Content-Type", "application/json"}, {"sign", QZMessage::Sign(text, AppKey)}};
    request.timeoutSeconds = RequestTimeoutSeconds;
    request.lane = kLane;
    // The callback holds its own copies of seq and text, so it does not depend on the caller's
    // string still existing when the answer comes.
    HttpClient::Shared().Send(std::move(request), [seq, text](const HttpResponse& response) {
        OnPostFinished(seq, text, response);
    });
}

// Tells the log one of four outcomes: sent, skipped, refused or failed. Each path reports exactly
// once.
void StarloftHelper::OnPostFinished(std::uint64_t seq, const std::string& text, const HttpResponse& response) {
    if (response.Succeeded()) {
        Debuger::Log("QZ request successed");
        QZBrokenNetworkLog::OnSendSucceeded(seq);
        return;
    }
    // Checked before the error handling below, so a skipped request is not logged as an error; the
    // true tells the log that it was skipped.
    if (response.skipped) {
        QZBrokenNetworkLog::OnSendFailed(seq, true);
        return;
    }
    Debuger::Log("QZ error is :" + response.error);
    // Status 400 alone counts as a refusal and drops the message; other failures, such as a
    // timeout or status 500, return it to the queue.
    if (response.status == 400) {
        Debuger::LogWarning("QZ message refused by the server and dropped: " + text);
        QZBrokenNetworkLog::OnSendRefused(seq);
        return;
    }
    // Back to the queue: it is tried again later, after a growing wait.
    Debuger::Log("RESENDFAILED-TRACK-QZ-EVENT:" + text);
    QZBrokenNetworkLog::OnSendFailed(seq, false);
}

void StarloftHelper::SendDeviceInfo() {
    const auto values = QZDeviceInfo::Collect().Values();
    TrackQZEvent(QZ_EVENT_DEVICEINFO, values);
}

// Goes straight to the HTTP client, outside the lane and the offline queue; its outcome is only
// logged.
void StarloftHelper::SendInstallPing() {
    if (InstallUrl.empty()) {
        Debuger::LogWarning("StarloftHelper: tracking.install_url is not set; no install ping is sent");
        return;
    }
    QZInstallRequest::Facts facts;
    facts.appId = AppID;
    facts.deviceId = KymUtils::GetDeviceId();
    facts.channel = KymUtils::GetChannel();
    facts.deviceName = KymUtils::GetDeviceType();
    facts.osFullName = KymUtils::GetOsFullName();
    const std::string pathAndQuery = QZInstallRequest::PathAndQuery(facts);
    HttpRequest request;
    request.url = QZInstallRequest::Url(InstallUrl, facts);
    // Signs the path and query, not the full URL; both are built from the same facts, so they must
    // be filled in before either call.
    request.headers = {{"sign", QZMessage::Sign(pathAndQuery, AppKey)}};
    request.timeoutSeconds = RequestTimeoutSeconds;
    Debuger::Log("Domestic Install Request URL : " + request.url);
    HttpClient::Shared().Send(std::move(request), [](const HttpResponse& response) {
        if (response.Succeeded()) {
            Debuger::Log("QZ Get Method succeeds.");
        } else {
            Debuger::Log("QZ Get Method Error is " + response.error);
        }
    });
}

void StarloftHelper::AddSessionIndex() {
    KeyValueStore& store = KeyValueStore::Shared();
    store.SetInt(kSessionIndexKey, store.GetInt(kSessionIndexKey, 0) + 1);
    store.Save();
}

void StarloftHelper::TrackSessionEnd(bool storeSessionOver) {
    // A clock turned back during the session would report a negative length.
    const double seconds = std::max(0.0, SecondsSince(sessionStartTime));
    // The background event carries the length with its fraction, the session event only whole
    // seconds. A length of 0.7 sends the first and skips the second, as 0.7 cuts to 0.
    Track(QZ_EVENT_BACKGROUND, {seconds});
    if (storeSessionOver) {
        KeyValueStore::Shared().SetString(kSessionOverKey, std::to_string(UnixSecondsFloor(GameClock::Now())));
        KeyValueStore::Shared().Save();
    }
    const auto whole = static_cast<long long>(seconds);
    if (whole > 0) Track(QZ_EVENT_SESSION, {whole, KeyValueStore::Shared().GetInt(kSessionIndexKey, 0)});
}

void StarloftHelper::OnApplicationPause(bool paused) {
    if (Instance()) {
        if (paused) {
            TrackSessionEnd(true);
        } else {
            // On resume the new session starts now, but the index grows only after a long enough
            // break. With SessionOver at 1000, a return at 1060 keeps the index and one at 1061
            // raises it; a clock now before 1000 raises it too.
            Track(QZ_EVENT_LOGIN);
            sessionStartTime = GameClock::Now();
            const std::int64_t now = UnixSecondsFloor(sessionStartTime);
            const std::int64_t over = StoredSessionOver();
            if (now < over || now > over + SESSION_INTERUPTION_THRESHOLD) AddSessionIndex();
        }
    }
    // Called last, so the events tracked above have already reached the log when it handles the
    // pause, and called even without a client.
    QZBrokenNetworkLog::OnApplicationPause(paused);
}

void StarloftHelper::OnApplicationQuit() {
    if (QZBrokenNetworkLog::IsInit) QZBrokenNetworkLog::Save();
}

void StarloftHelper::Update(float unscaledDt) {
    StarloftHelper* self = Instance();
    if (self && unscaledDt > 0) {
        self->m_tickClock += unscaledDt;
        // The remainder carries over, so ticks keep their pace: a frame of 2.5 s from zero ticks
        // twice and leaves 0.5.
        while (self->m_tickClock >= 1.0) {
            self->m_tickClock -= 1.0;
            self->Tick();
        }
    }
    QZBrokenNetworkLog::Update(unscaledDt);
}

// Runs once a second. A tick that lands late (a long frame) must neither miss 23:59:59
// or 00:00:00 nor see them twice, so every wall-clock second passed since the previous
// tick is looked at once. After a jump of the clock only the current second counts.
void StarloftHelper::Tick() {
    constexpr std::int64_t kMaxCatchUp = 5;
    const std::int64_t now = UnixSecondsFloor(GameClock::Now());
    const std::int64_t last = m_lastTickSecond;
    // Updated even when the clock went back, so later ticks count on from the new time instead of
    // waiting to pass the old one.
    m_lastTickSecond = now;
    if (now <= last) return;
    // With the last tick at 100, a tick at 103 looks at 101, 102 and 103, while one at 110 looks
    // at 110 only.
    const std::int64_t first = now - last <= kMaxCatchUp ? last + 1 : now;
    for (std::int64_t s = first; s <= now; ++s) {
        const int second = SecondOfDay(s);
        if (second == 23 * 3600 + 59 * 60 + 59) OnMidnightEve();
        if (second == 0) OnMidnight();
    }
}

// The session is closed without storing SessionOver, since the application is not pausing;
// OnMidnight opens the next one a second later and raises the index without the break check.
void StarloftHelper::OnMidnightEve() { TrackSessionEnd(false); }

void StarloftHelper::OnMidnight() {
    Track(QZ_EVENT_LOGIN);
    sessionStartTime = GameClock::Now();
    AddSessionIndex();
}

void StarloftHelper::Reset() {
    // Requests are cancelled before the client and the log are reset, so old answers do not reach
    // the fresh state.
    HttpClient::Shared().CancelAll();
    H().instance.reset();
    H().hooks = Hooks{};
    QZBrokenNetworkLog::Reset();
    AppID.clear();
    AppKey.clear();
    TrackingUrl.clear();
    InstallUrl.clear();
    RequestTimeoutSeconds = 10.0;
    sessionStartTime = {};
}
