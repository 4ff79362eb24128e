#include "services/QZBrokenNetworkLog.h"

#include "engine/core/Debuger.h"
#include "engine/net/Reachability.h"
#include "engine/store/KeyValueStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <deque>
#include <map>

namespace {

struct QueueState {
    std::deque<QZBrokenNetworkLog::Entry> jsonList;
    std::map<std::uint64_t, std::string> inFlight;
    std::uint64_t nextSeq = 1;
    double retryWait = 0.0;
    double retryDelay = 0.0;  // 0 until a failure
};

QueueState& Q() {
    static QueueState state;
    return state;
}

bool IsJsonObject(const std::string& text) {
    const auto parsed = nlohmann::json::parse(text, nullptr, false);
    return !parsed.is_discarded() && parsed.is_object();
}

void DropOldestOverLimit() {
    QueueState& q = Q();
    while (!q.jsonList.empty() && q.jsonList.size() + q.inFlight.size() > QZBrokenNetworkLog::SaveMaxNum) {
        Debuger::LogWarning("QZ queue full: the oldest message is dropped");
        q.jsonList.pop_front();
    }
}

void SendBatch() {
    QueueState& q = Q();
    const std::size_t count = std::min(QZBrokenNetworkLog::SendNumPer, q.jsonList.size());
    std::vector<QZBrokenNetworkLog::Entry> batch;
    for (std::size_t i = 0; i < count; ++i) {
        batch.push_back(std::move(q.jsonList.front()));
        q.jsonList.pop_front();
    }
    for (auto& entry : batch) {
        if (entry.text.empty()) continue;
        q.inFlight.emplace(entry.seq, entry.text);
    }
    if (!q.inFlight.empty() && QZBrokenNetworkLog::BeforeBatch) QZBrokenNetworkLog::BeforeBatch();
    for (const auto& entry : batch) {
        if (!entry.text.empty()) QZBrokenNetworkLog::Resend(entry);
    }
    QZBrokenNetworkLog::NeedToSave = true;
}

}  // namespace

void QZBrokenNetworkLog::Init(ResendHandler resend) {
    if (IsInit) return;
    IsInit = true;
    Resend = std::move(resend);
    const std::string stored = KeyValueStore::Shared().GetString(QZKeyName, "");
    for (auto& text : Split(stored)) {
        if (!IsJsonObject(text)) {
            Debuger::LogWarning("QZ queue: a stored message that is not a JSON object was dropped");
            continue;
        }
        Q().jsonList.push_back({Q().nextSeq++, std::move(text)});
    }
    DropOldestOverLimit();
}

void QZBrokenNetworkLog::AddNewLog(std::string text) {
    // A message carrying the separator would come back from the store in pieces. A run of
    // three or more "+" can only stand inside a JSON string (a number has at most one), where
    // \u002b reads the same; single pluses, as in 1e+5, stay as they are.
    if (text.find(kSeparator) != std::string::npos) {
        std::string escaped;
        for (std::size_t i = 0; i < text.size();) {
            std::size_t run = 0;
            while (i + run < text.size() && text[i + run] == '+') ++run;
            if (run >= 3) {
                for (std::size_t k = 0; k < run; ++k) escaped += "\\u002b";
                i += run;
            } else if (run > 0) {
                escaped.append(run, '+');
                i += run;
            } else {
                escaped += text[i++];
            }
        }
        text = std::move(escaped);
    }
    QueueState& q = Q();
    if (q.jsonList.size() + q.inFlight.size() >= SaveMaxNum && !q.jsonList.empty()) {
        Debuger::LogWarning("QZ queue full: the oldest message is dropped");
        q.jsonList.pop_front();
    }
    q.jsonList.push_back({q.nextSeq++, std::move(text)});
    NeedToSave = true;
}

bool QZBrokenNetworkLog::CanSendAtOnce() {
    const QueueState& q = Q();
    return q.jsonList.empty() && q.inFlight.empty() && q.retryWait <= 0.0;
}

QZBrokenNetworkLog::Entry QZBrokenNetworkLog::BeginSend(std::string text) {
    QueueState& q = Q();
    Entry entry{q.nextSeq++, std::move(text)};
    q.inFlight.emplace(entry.seq, entry.text);
    NeedToSave = true;
    return entry;
}

void QZBrokenNetworkLog::OnSendSucceeded(std::uint64_t seq) {
    QueueState& q = Q();
    if (q.inFlight.erase(seq) == 0) return;
    q.retryDelay = 0.0;
    NeedToSave = true;
}

void QZBrokenNetworkLog::OnSendRefused(std::uint64_t seq) {
    if (Q().inFlight.erase(seq) != 0) NeedToSave = true;
}

void QZBrokenNetworkLog::OnSendFailed(std::uint64_t seq, bool wasSkipped) {
    QueueState& q = Q();
    auto it = q.inFlight.find(seq);
    if (it == q.inFlight.end()) return;
    Entry entry{seq, std::move(it->second)};
    q.inFlight.erase(it);
    auto at = std::find_if(q.jsonList.begin(), q.jsonList.end(), [seq](const Entry& e) { return e.seq > seq; });
    q.jsonList.insert(at, std::move(entry));
    DropOldestOverLimit();
    if (!wasSkipped) {
        q.retryDelay = q.retryDelay <= 0.0 ? kFirstRetryDelay : std::min(q.retryDelay * 2.0, kMaxRetryDelay);
        q.retryWait = q.retryDelay;
        Debuger::Log("QZ queue: next try in " + std::to_string(static_cast<int>(q.retryDelay)) + " s");
    }
    NeedToSave = true;
}

void QZBrokenNetworkLog::Update(float unscaledDt) {
    if (!IsInit) return;
    QueueState& q = Q();
    const double dt = unscaledDt > 0 ? unscaledDt : 0.0;
    if (q.retryWait > 0.0) q.retryWait = std::max(0.0, q.retryWait - dt);
    if (!q.jsonList.empty() && q.inFlight.empty() && q.retryWait <= 0.0 && Resend && Reachability::IsReachable()) {
        SendBatch();
    }
    if (!NeedToSave) return;
    UpdateTime += static_cast<float>(dt);
    if (UpdateTime >= SaveTimeGap) Save();
}

void QZBrokenNetworkLog::Save() {
    NeedToSave = false;
    UpdateTime = 0.0f;
    KeyValueStore& store = KeyValueStore::Shared();
    store.SetString(QZKeyName, Join(QueuedTexts()));
    store.Save();
}

void QZBrokenNetworkLog::OnApplicationPause(bool) {
    if (IsInit) Save();
}

void QZBrokenNetworkLog::Destroy() {
    if (!IsInit) return;
    Save();
    IsInit = false;
    Resend = nullptr;
    BeforeBatch = nullptr;
    Q() = QueueState{};
}

std::size_t QZBrokenNetworkLog::Count() { return Q().jsonList.size(); }
std::size_t QZBrokenNetworkLog::InFlightCount() { return Q().inFlight.size(); }
double QZBrokenNetworkLog::RetryWait() { return Q().retryWait; }

std::vector<std::string> QZBrokenNetworkLog::QueuedTexts() {
    const QueueState& q = Q();
    std::vector<std::pair<std::uint64_t, const std::string*>> all;
    for (const auto& [seq, text] : q.inFlight) all.emplace_back(seq, &text);
    for (const auto& e : q.jsonList) all.emplace_back(e.seq, &e.text);
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> texts;
    texts.reserve(all.size());
    for (const auto& [seq, text] : all) {
        if (!text->empty()) texts.push_back(*text);
    }
    return texts;
}

std::string QZBrokenNetworkLog::Join(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& t : texts) {
        out += t;
        out += kSeparator;
    }
    return out;
}

std::vector<std::string> QZBrokenNetworkLog::Split(std::string_view stored) {
    std::vector<std::string> parts;
    const std::string_view sep = kSeparator;
    std::size_t start = 0;
    while (start <= stored.size()) {
        const std::size_t at = stored.find(sep, start);
        const std::size_t end = at == std::string_view::npos ? stored.size() : at;
        if (end > start) parts.emplace_back(stored.substr(start, end - start));
        if (at == std::string_view::npos) break;
        start = at + sep.size();
    }
    return parts;
}

void QZBrokenNetworkLog::Reset() {
    IsInit = false;
    NeedToSave = false;
    UpdateTime = 0.0f;
    Resend = nullptr;
    BeforeBatch = nullptr;
    Q() = QueueState{};
}
