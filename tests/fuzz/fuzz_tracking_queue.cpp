// The tracker's offline queue as it comes back from the store after a restart, and a
// message going through the queue and the store.
#include "fuzz/FuzzEntry.h"

#include "engine/store/KeyValueStore.h"
#include "services/QZBrokenNetworkLog.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The input as an older version's stored value, read by a new process.
std::vector<std::string> FromOlderValue(const std::string& stored) {
    QZBrokenNetworkLog::Reset();
    KeyValueStore::Shared().DeleteAll();
    KeyValueStore::Shared().SetString(QZBrokenNetworkLog::QZKeyName, stored);
    QZBrokenNetworkLog::Init([](const QZBrokenNetworkLog::Entry&) {});
    return QZBrokenNetworkLog::QueuedTexts();
}

// Saves, then reads the queue back in a new process.
std::vector<std::string> Restart() {
    QZBrokenNetworkLog::Save();
    QZBrokenNetworkLog::Reset();
    QZBrokenNetworkLog::Init([](const QZBrokenNetworkLog::Entry&) {});
    return QZBrokenNetworkLog::QueuedTexts();
}

nlohmann::json ParseObject(std::string_view text) {
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    return !parsed.is_discarded() && parsed.is_object() ? parsed : nlohmann::json();
}

}  // namespace

PAWLOR_FUZZ_ENTRY(tracking_queue, input) {
    // A part ending in "+" runs into the separator; stored messages are JSON objects,
    // which end in "}".
    const auto parts = QZBrokenNetworkLog::Split(input);
    const bool plusAtAnEnd = std::any_of(parts.begin(), parts.end(), [](const auto& p) { return p.back() == '+'; });
    PAWLOR_FUZZ_CHECK(plusAtAnEnd || QZBrokenNetworkLog::Split(QZBrokenNetworkLog::Join(parts)) == parts,
                      "Join/Split does not keep the stored parts");

    // The input as an older version's value: only JSON objects stay, they move to keys
    // of their own, and a restart brings back exactly them.
    const auto kept = FromOlderValue(std::string(input));
    PAWLOR_FUZZ_CHECK(kept.size() <= QZBrokenNetworkLog::SaveMaxNum, "the queue passed its limit");
    for (const auto& text : kept) PAWLOR_FUZZ_CHECK(ParseObject(text).is_object(), "a kept message is no object");
    PAWLOR_FUZZ_CHECK(!KeyValueStore::Shared().HasKey(QZBrokenNetworkLog::QZKeyName), "the older value was not moved");
    PAWLOR_FUZZ_CHECK(Restart() == kept, "saving and reloading changed the queue");

    // The input as one new message: a JSON object comes back after a restart as it was
    // made, anything else is dropped there.
    FromOlderValue("");
    QZBrokenNetworkLog::AddNewLog(std::string(input));
    const auto back = Restart();
    if (ParseObject(input).is_object()) {
        PAWLOR_FUZZ_CHECK(back.size() == 1 && back[0] == input, "a queued JSON message did not survive a restart");
    } else {
        PAWLOR_FUZZ_CHECK(back.empty(), "a stored message that is no JSON object was kept");
    }

    QZBrokenNetworkLog::Reset();
    KeyValueStore::Shared().DeleteAll();
}
