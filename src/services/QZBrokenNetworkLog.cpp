#include "services/QZBrokenNetworkLog.h"

#include "engine/core/Debuger.h"
#include "engine/net/Reachability.h"
#include "engine/store/KeyValueStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <deque>
#include <map>

namespace {

using Entry = QZBrokenNetworkLog::Entry;

// A message under way. One that went out at once is not in the store: should the game
// quit before the answer, the server may well have it, so the next launch must not send it
// again. It reaches the store only when its send fails. One taken from the queue stays
// stored until answered: it was never known to arrive.
struct InFlight {
    std::string text;
    bool stored = false;
};

struct QueueState {
    std::deque<Entry> jsonList;  // by sequence number
    std::map<std::uint64_t, InFlight> inFlight;
    std::uint64_t nextSeq = 1;
    double retryWait = 0.0;
    double retryDelay = 0.0;  // 0 until a failure
};

QueueState& Q() {
    static QueueState state;
    return state;
}

// Parsing with exceptions off returns a discarded value for bad text. Valid JSON of another kind,
// such as an array or a bare number, is rejected too.
bool IsJsonObject(const std::string& text) {
    const auto parsed = nlohmann::json::parse(text, nullptr, false);
    return !parsed.is_discarded() && parsed.is_object();
}

// The store mirrors the queue from Init on; an empty text is never sent, so never kept.
void StoreEntry(const Entry& entry) {
    if (QZBrokenNetworkLog::IsInit && !entry.text.empty()) {
        KeyValueStore::Shared().SetString(QZBrokenNetworkLog::EntryKey(entry.seq), entry.text);
    }
}

void ForgetEntry(std::uint64_t seq) {
    if (QZBrokenNetworkLog::IsInit) KeyValueStore::Shared().DeleteKey(QZBrokenNetworkLog::EntryKey(seq));
}

// The waiting list must not be empty.
void DropOldest() {
    Debuger::LogWarning("QZ queue full: the oldest message is dropped");
    QueueState& q = Q();
    ForgetEntry(q.jsonList.front().seq);
    q.jsonList.pop_front();
}

// Messages in flight count towards the limit but are not dropped, since their answers are still
// due. The total can therefore stay above the limit once the waiting list is empty.
void DropOldestOverLimit() {
    QueueState& q = Q();
    while (!q.jsonList.empty() && q.jsonList.size() + q.inFlight.size() > QZBrokenNetworkLog::SaveMaxNum) DropOldest();
}

// The keyed messages of the store by sequence number. A key that is not one this queue
// writes (no number, or not in the form EntryKey gives) lands in `foreign`.
std::vector<Entry> ReadKeyedEntries(const KeyValueStore& store, std::vector<std::string>* foreign) {
    const std::string_view prefix = QZBrokenNetworkLog::kEntryKeyPrefix;
    std::vector<Entry> entries;
    for (const std::string& key : store.KeysWithPrefix(prefix)) {
        std::uint64_t seq = 0;
        const char* first = key.data() + prefix.size();
        const char* last = key.data() + key.size();
        const auto [ptr, ec] = std::from_chars(first, last, seq);
        // Comparing with EntryKey leaves one valid key per number: a suffix "007" reads as 7 but
        // is foreign, because EntryKey(7) ends in "7". A number too large for 64 bits is foreign
        // as well.
        if (ec != std::errc() || ptr != last || key != QZBrokenNetworkLog::EntryKey(seq)) {
            if (foreign) foreign->push_back(key);
            continue;
        }
        entries.push_back({seq, store.GetString(key, "")});
    }
    // Sorted by number because the keys have no padding: as text, "10" would come before "9".
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.seq < b.seq; });
    return entries;
}

void SendBatch() {
    QueueState& q = Q();
    const std::size_t count = std::min(QZBrokenNetworkLog::SendNumPer, q.jsonList.size());
    std::vector<Entry> batch;
    for (std::size_t i = 0; i < count; ++i) {
        batch.push_back(std::move(q.jsonList.front()));
        q.jsonList.pop_front();
    }
    for (auto& entry : batch) {
        if (entry.text.empty()) continue;
        q.inFlight.emplace(entry.seq, InFlight{entry.text, true});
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
    KeyValueStore& store = KeyValueStore::Shared();
    QueueState& q = Q();
    bool changed = false;
    auto drop = [&](const std::string& key, const char* why) {
        Debuger::LogWarning(std::string("QZ queue: ") + why);
        store.DeleteKey(key);
        changed = true;
    };

    std::vector<std::string> foreign;
    std::vector<Entry> keyed = ReadKeyedEntries(store, &foreign);
    for (const std::string& key : foreign) drop(key, "a stored entry under a key without a sequence number was dropped");
    std::vector<Entry> loaded;
    for (auto& entry : keyed) {
        if (IsJsonObject(entry.text)) loaded.push_back(std::move(entry));
        else drop(EntryKey(entry.seq), "a stored message that is not a JSON object was dropped");
    }
    if (!loaded.empty()) q.nextSeq = std::max(q.nextSeq, loaded.back().seq + 1);

    // Stored messages come behind those queued before Init, so they take new numbers
    // after them; every old key goes before any new one is written.
    const bool queuedBefore = !q.jsonList.empty() || !q.inFlight.empty();
    std::size_t firstToWrite = 0;  // loaded[firstToWrite..] are not under their keys yet
    if (queuedBefore) {
        for (const auto& entry : loaded) store.DeleteKey(EntryKey(entry.seq));
        for (auto& entry : loaded) entry.seq = q.nextSeq++;
        for (const auto& entry : q.jsonList) StoreEntry(entry);
        for (const auto& [seq, sent] : q.inFlight) {
            if (sent.stored) StoreEntry({seq, sent.text});
        }
        changed = true;
    } else {
        firstToWrite = loaded.size();
    }

    // An older version's single value: its messages follow the keyed ones (which such a
    // version neither reads nor sends, so they are the older).
    if (store.HasKey(QZKeyName)) {
        for (auto& text : Split(store.GetString(QZKeyName, ""))) {
            if (!IsJsonObject(text)) {
                Debuger::LogWarning("QZ queue: a stored message that is not a JSON object was dropped");
                continue;
            }
            loaded.push_back({q.nextSeq++, std::move(text)});
        }
        store.DeleteKey(QZKeyName);
        changed = true;
    }

    for (std::size_t i = 0; i < loaded.size(); ++i) {
        if (i >= firstToWrite) StoreEntry(loaded[i]);
        q.jsonList.push_back(std::move(loaded[i]));
    }
    const std::size_t before = q.jsonList.size();
    DropOldestOverLimit();
    if (q.jsonList.size() != before) changed = true;
    if (changed) store.Save();
}

void QZBrokenNetworkLog::AddNewLog(std::string text) {
    QueueState& q = Q();
    // Makes room first, so the new message is not the one dropped. When everything is in flight
    // there is nothing to drop and the total exceeds the limit. Before Init the message is held in
    // memory only, and Init stores it.
    if (q.jsonList.size() + q.inFlight.size() >= SaveMaxNum && !q.jsonList.empty()) DropOldest();
    q.jsonList.push_back({q.nextSeq++, std::move(text)});
    StoreEntry(q.jsonList.back());
    NeedToSave = true;
}

// A message may skip the queue only when none is ahead of it and no retry wait is running;
// otherwise it would overtake older ones. BeginSend does not check this itself.
bool QZBrokenNetworkLog::CanSendAtOnce() {
    const QueueState& q = Q();
    return q.jsonList.empty() && q.inFlight.empty() && q.retryWait <= 0.0;
}

QZBrokenNetworkLog::Entry QZBrokenNetworkLog::BeginSend(std::string text) {
    QueueState& q = Q();
    Entry entry{q.nextSeq++, std::move(text)};
    q.inFlight.emplace(entry.seq, InFlight{entry.text, false});
    return entry;
}

void QZBrokenNetworkLog::OnSendSucceeded(std::uint64_t seq) {
    QueueState& q = Q();
    const auto it = q.inFlight.find(seq);
    if (it == q.inFlight.end()) return;
    q.retryDelay = 0.0;
    if (it->second.stored) {
        ForgetEntry(seq);
        NeedToSave = true;
    }
    q.inFlight.erase(it);
}

void QZBrokenNetworkLog::OnSendRefused(std::uint64_t seq) {
    QueueState& q = Q();
    const auto it = q.inFlight.find(seq);
    if (it == q.inFlight.end()) return;
    if (it->second.stored) {
        ForgetEntry(seq);
        NeedToSave = true;
    }
    q.inFlight.erase(it);
}

void QZBrokenNetworkLog::OnSendFailed(std::uint64_t seq, bool wasSkipped) {
    QueueState& q = Q();
    auto it = q.inFlight.find(seq);
    if (it == q.inFlight.end()) return;
    Entry entry{seq, std::move(it->second.text)};
    const bool stored = it->second.stored;
    q.inFlight.erase(it);
    if (!stored) StoreEntry(entry);  // from now on it waits for a later send, kept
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
    // A new batch waits until every message in flight is answered, including those from BeginSend.
    if (!q.jsonList.empty() && q.inFlight.empty() && q.retryWait <= 0.0 && Resend && Reachability::IsReachable()) {
        SendBatch();
    }
    if (!NeedToSave) return;
    // Time adds up only while a change is unsaved, so changes within SaveTimeGap share one write.
    UpdateTime += static_cast<float>(dt);
    if (UpdateTime >= SaveTimeGap) Save();
}

void QZBrokenNetworkLog::Save() {
    NeedToSave = false;
    UpdateTime = 0.0f;
    KeyValueStore::Shared().Save();
}

void QZBrokenNetworkLog::OnApplicationPause(bool) {
    if (IsInit) Save();
}

// Clears the memory but leaves the stored messages, which the next Init loads again.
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
    for (const auto& [seq, sent] : q.inFlight) all.emplace_back(seq, &sent.text);
    for (const auto& e : q.jsonList) all.emplace_back(e.seq, &e.text);
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> texts;
    texts.reserve(all.size());
    for (const auto& [seq, text] : all) {
        if (!text->empty()) texts.push_back(*text);
    }
    return texts;
}

std::string QZBrokenNetworkLog::EntryKey(std::uint64_t seq) { return kEntryKeyPrefix + std::to_string(seq); }

std::vector<std::string> QZBrokenNetworkLog::StoredTexts() {
    const KeyValueStore& store = KeyValueStore::Shared();
    std::vector<std::string> texts;
    // Keyed messages first, then those of the single value: the order in which Init loads them.
    for (auto& entry : ReadKeyedEntries(store, nullptr)) texts.push_back(std::move(entry.text));
    for (auto& text : Split(store.GetString(QZKeyName, ""))) texts.push_back(std::move(text));
    return texts;
}

std::string QZBrokenNetworkLog::Join(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& t : texts) {
        out += t;
        // The separator also follows the last text. Split skips empty pieces, so it gives back
        // what was joined, except for empty texts.
        out += kSeparator;
    }
    return out;
}

// The parts are copies, so they outlive the text passed in. Empty input gives no parts.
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

// Unlike Destroy, this does not save first; the keys in the store are left alone.
void QZBrokenNetworkLog::Reset() {
    IsInit = false;
    NeedToSave = false;
    UpdateTime = 0.0f;
    Resend = nullptr;
    BeforeBatch = nullptr;
    Q() = QueueState{};
}
