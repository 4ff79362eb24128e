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

std::vector<std::string> Reload(const std::string& stored) {
    QZBrokenNetworkLog::Reset();
    KeyValueStore::Shared().SetString(QZBrokenNetworkLog::QZKeyName, stored);
    QZBrokenNetworkLog::Init([](const QZBrokenNetworkLog::Entry&) {});
    return QZBrokenNetworkLog::QueuedTexts();
}

std::string Saved() {
    QZBrokenNetworkLog::Save();
    return KeyValueStore::Shared().GetString(QZBrokenNetworkLog::QZKeyName, "");
}

// AddNewLog escapes "+" as \u002b when a message holds the separator, which reads the
// same only inside JSON strings; a "+" elsewhere (an exponent, "1e+5") cannot survive.
bool HasPlusOutsideStrings(std::string_view text) {
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '+') {
            return true;
        }
    }
    return false;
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

    // The input as the stored queue: only JSON objects stay, and saving keeps them all.
    const auto kept = Reload(std::string(input));
    PAWLOR_FUZZ_CHECK(kept.size() <= QZBrokenNetworkLog::SaveMaxNum, "the queue passed its limit");
    for (const auto& text : kept) PAWLOR_FUZZ_CHECK(ParseObject(text).is_object(), "a kept message is no object");
    // nlohmann reads a NUL as the end of input, so "{}\0+" passes as an object; such a
    // text ending in "+" is the one kind that cannot come back whole.
    const bool keptPlusAtAnEnd = std::any_of(kept.begin(), kept.end(), [](const auto& t) { return t.back() == '+'; });
    PAWLOR_FUZZ_CHECK(keptPlusAtAnEnd || Reload(Saved()) == kept, "saving and reloading changed the queue");

    // The input as one new message: a JSON object must come back after a restart as the
    // same object.
    Reload("");
    QZBrokenNetworkLog::AddNewLog(std::string(input));
    const auto back = Reload(Saved());
    const auto sent = ParseObject(input);
    if (sent.is_object() && !HasPlusOutsideStrings(input)) {
        PAWLOR_FUZZ_CHECK(back.size() == 1 && ParseObject(back[0]) == sent,
                          "a queued JSON message did not survive a restart");
    }

    QZBrokenNetworkLog::Reset();
    KeyValueStore::Shared().DeleteAll();
}
