/*
 * Keeps the recorded calls in one process-wide map whose two keys are fixed when it is first used.
 * Record appends to a tracker's array and ignores a name that is not a key, so a misspelt tracker
 * leaves no trace. The readers return copies, which later calls do not change. There is no locking
 * here.
 */
#include "services/OutsideTrackerLog.h"

#include "engine/core/GameClock.h"

#include <chrono>
#include <map>

namespace {

// A long session cannot grow this without bound; the oldest calls go first.
constexpr std::size_t kMaxCallsPerTracker = 5000;

std::map<std::string, nlohmann::ordered_json>& Log() {
    static std::map<std::string, nlohmann::ordered_json> log = {
        {OutsideTrackerLog::kAppsFlyer, nlohmann::ordered_json::array()},
        {OutsideTrackerLog::kFacebook, nlohmann::ordered_json::array()},
    };
    return log;
}

}  // namespace

void OutsideTrackerLog::Record(const std::string& tracker, const std::string& call, nlohmann::ordered_json fields) {
    auto it = Log().find(tracker);
    if (it == Log().end()) return;
    nlohmann::ordered_json entry{{"call", call}};
    if (fields.is_object()) {
        for (auto& [key, value] : fields.items()) entry[key] = value;
    }
    // Written after the caller's fields, so a field named "time" is overwritten, whereas one named
    // "call" replaces the call name set above.
    entry["time"] = std::chrono::duration_cast<std::chrono::seconds>(GameClock::Now().time_since_epoch()).count();
    nlohmann::ordered_json& calls = it->second;
    // Makes room before appending: at 5000 entries the first goes and the size stays 5000.
    if (calls.size() >= kMaxCallsPerTracker) calls.erase(calls.begin());
    calls.push_back(std::move(entry));
}

bool OutsideTrackerLog::IsTracker(const std::string& name) { return Log().count(name) != 0; }

std::vector<std::string> OutsideTrackerLog::Trackers() { return {kAppsFlyer, kFacebook}; }

nlohmann::ordered_json OutsideTrackerLog::Calls(const std::string& tracker) {
    auto it = Log().find(tracker);
    return it == Log().end() ? nlohmann::ordered_json::array() : it->second;
}

std::vector<nlohmann::ordered_json> OutsideTrackerLog::CallsOf(const std::string& tracker, const std::string& call) {
    std::vector<nlohmann::ordered_json> out;
    for (const auto& entry : Calls(tracker)) {
        if (entry.value("call", "") == call) out.push_back(entry);
    }
    return out;
}

void OutsideTrackerLog::Reset() {
    // Empties the arrays but keeps the keys, because Record and IsTracker depend on them.
    for (auto& [name, calls] : Log()) calls = nlohmann::ordered_json::array();
}
