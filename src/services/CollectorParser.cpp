/*
 * Builds a tracking message from a JSON body, or an install record from a raw request target, and
 * gives up at the first part that does not fit. ParseTrack checks the outer object and its limits,
 * then hands each array element to ReadEvent, which fetches fields with ReadText and converts
 * digits with ReadWholeNumber. ParseInstall splits the target at its separators before decoding,
 * so an escaped "&" or "=" stays part of a value. On failure the caller gets nullopt, not a partly
 * filled record.
 */
#include "services/CollectorParser.h"

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Returns false so that a reader can set the text and leave in one statement. A null error pointer
// is allowed and discards the text.
bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

// A field that must be a string; `out` untouched when absent and optional.
bool ReadText(const json& object, const char* key, bool required, std::string* out, std::string* error) {
    auto it = object.find(key);
    // An explicit JSON null counts the same as a missing field.
    if (it == object.end() || it->is_null()) {
        return required ? Fail(error, std::string("missing \"") + key + "\"") : true;
    }
    if (it->is_string()) {
        *out = it->get<std::string>();
        return true;
    }
    // Integers are accepted as their decimal text, so 1700000000 and "1700000000" read alike.
    // Fractions, booleans, arrays and objects are refused.
    if (it->is_number_integer()) {
        *out = it->dump();
        return true;
    }
    return Fail(error, std::string("\"") + key + "\" is not a text");
}

bool ReadWholeNumber(const std::string& text, long long* out) {
    // Eighteen digits reach at most 999999999999999999, which fits a signed 64-bit value, so the
    // loop below cannot overflow.
    if (text.empty() || text.size() > 18) return false;
    long long value = 0;
    for (const char c : text) {
        // Signs and spaces are refused too, so a negative number never gets through. For "42" the
        // value goes 0, 4, 42.
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    *out = value;
    return true;
}

bool ReadEvent(const json& e, CollectorParser::Event* out, std::string* error) {
    if (!e.is_object()) return Fail(error, "an event is not an object");
    if (!ReadText(e, "action", true, &out->action, error)) return false;
    if (out->action.empty()) return Fail(error, "an event has an empty \"action\"");
    // The default covers an absent or null level. A level given as "" replaces it and is then
    // refused as not a number.
    std::string level = "0";
    if (!ReadText(e, "level", false, &level, error)) return false;
    if (!ReadWholeNumber(level, &out->level)) return Fail(error, "\"level\" is not a whole number");
    std::string time;
    if (!ReadText(e, "time", true, &time, error)) return false;
    if (!ReadWholeNumber(time, &out->time)) return Fail(error, "\"time\" is not Unix seconds");
    // Values are read as v1, v2 and so on up to the first missing name, so with v1 and v3 alone
    // only v1 is kept.
    for (std::size_t i = 1;; ++i) {
        const std::string key = "v" + std::to_string(i);
        if (!e.contains(key)) break;
        // Tested after the key was found: v8 is accepted, and the presence of v9 refuses the
        // event.
        if (i > CollectorParser::kMaxValues) return Fail(error, "more than 8 values");
        std::string value;
        if (!ReadText(e, key.c_str(), true, &value, error)) return false;
        out->values.push_back(std::move(value));
    }
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<CollectorParser::TrackMessage> CollectorParser::ParseTrack(std::string_view body, std::string* error) {
    // The final false turns off parse exceptions; bad JSON yields a discarded value, tested next.
    const json root = json::parse(body.begin(), body.end(), nullptr, false);
    if (root.is_discarded()) {
        Fail(error, "the body is not JSON");
        return std::nullopt;
    }
    if (!root.is_object()) {
        Fail(error, "the body is not a JSON object");
        return std::nullopt;
    }
    TrackMessage m;
    // The chain stops at the first failing field, so error describes that one. Optional fields
    // that are absent stay empty strings.
    if (!ReadText(root, "app", true, &m.app, error) || !ReadText(root, "client", false, &m.client, error) ||
        !ReadText(root, "uid", true, &m.uid, error) || !ReadText(root, "ver", false, &m.ver, error) ||
        !ReadText(root, "confVersion", false, &m.confVersion, error)) {
        return std::nullopt;
    }
    auto events = root.find("events");
    if (events == root.end() || !events->is_array() || events->empty()) {
        Fail(error, "\"events\" is not a non-empty array");
        return std::nullopt;
    }
    // Checked before any event is converted, so an oversized array costs no further work here.
    if (events->size() > kMaxEvents) {
        Fail(error, "too many events");
        return std::nullopt;
    }
    for (const auto& e : *events) {
        Event event;
        if (!ReadEvent(e, &event, error)) return std::nullopt;
        m.events.push_back(std::move(event));
    }
    return m;
}

std::optional<std::string> CollectorParser::Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // Both hex digits must exist: "%4" has size 2 and fails at i = 0, while "%41" has size 3
        // and passes.
        if (i + 2 >= text.size()) return std::nullopt;
        const int hi = HexDigit(text[i + 1]);
        const int lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // "%2F" gives 2 * 16 + 15 = 47, the slash. Output is not scanned again, so "%2541" becomes
        // "%41" and not "A".
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
    }
    return out;
}

std::optional<CollectorParser::Install> CollectorParser::ParseInstall(std::string_view target, std::string* error) {
    static constexpr std::string_view kPrefix = "/installs.do/loft/";
    if (target.substr(0, kPrefix.size()) != kPrefix) {
        Fail(error, "not an install path");
        return std::nullopt;
    }
    const std::size_t question = target.find('?');
    // The prefix has no "?", so question is never smaller than its length and the subtraction
    // cannot wrap. In "/installs.do/loft/abc?id=7" it is 21 - 18 = 3, giving "abc".
    const std::string_view appPart = target.substr(kPrefix.size(), question == std::string_view::npos ? std::string_view::npos : question - kPrefix.size());
    const auto app = Unescape(appPart);
    // The slash is looked for after decoding, so an id containing "%2F" is refused as well.
    if (!app || app->empty() || app->find('/') != std::string::npos) {
        Fail(error, "the application id in the path is missing or malformed");
        return std::nullopt;
    }
    std::map<std::string, std::string> params;
    if (question != std::string_view::npos) {
        std::string_view query = target.substr(question + 1);
        while (!query.empty()) {
            const std::size_t amp = query.find('&');
            const std::string_view pair = query.substr(0, amp);
            // Each pass removes a pair and its "&", so the loop ends. A doubled or trailing "&"
            // leaves an empty pair at most, which is skipped.
            query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
            if (pair.empty()) continue;
            const std::size_t eq = pair.find('=');
            const auto key = Unescape(pair.substr(0, eq));
            // Only the first "=" separates, so "a=b=c" gives the value "b=c". A pair without one
            // is a key with an empty value.
            const auto value = Unescape(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
            if (!key || !value) {
                Fail(error, "a query part has a bad escape");
                return std::nullopt;
            }
            // Names are compared after decoding, so "id" and "%69d" in one query count as the same
            // name.
            if (!params.emplace(*key, *value).second) {
                Fail(error, "the query names \"" + *key + "\" twice");
                return std::nullopt;
            }
        }
    }
    // Absent and empty parameters look the same from here on. Names that are never asked for are
    // ignored.
    auto get = [&params](const char* key) {
        auto it = params.find(key);
        return it == params.end() ? std::string() : it->second;
    };
    Install install;
    install.app = *app;
    install.id = get("id");
    install.network = get("network");
    install.country = get("country");
    install.deviceName = get("deviceName");
    install.osName = get("osName");
    install.osVersion = get("osVersion");
    if (install.id.empty()) {
        Fail(error, "the query has no device id");
        return std::nullopt;
    }
    return install;
}
