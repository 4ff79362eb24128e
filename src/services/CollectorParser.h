#pragma once
// Reads what the tracking collector receives: the tracking message (POST body) and the
// install ping (GET path and query). Pure functions of their input, so they can be fed
// anything: whatever the bytes, they answer a record or an error text, never more.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CollectorParser {
public:
    static constexpr std::size_t kMaxValues = 8;
    static constexpr std::size_t kMaxEvents = 64;

    struct Event {
        std::string action;
        long long level = 0;
        long long time = 0;  // Unix seconds
        std::vector<std::string> values;  // v1.. in order
    };
    struct TrackMessage {
        std::string app;
        std::string client;
        std::string uid;
        std::string ver;
        std::string confVersion;
        std::vector<Event> events;
    };
    struct Install {
        std::string app;
        std::string id;
        std::string network;
        std::string country;
        std::string deviceName;
        std::string osName;
        std::string osVersion;
    };

    // nullopt with `error` filled when the body is not a tracking message.
    static std::optional<TrackMessage> ParseTrack(std::string_view body, std::string* error);
    // `target` is the raw request target: "/installs.do/loft/APP?id=...&...".
    static std::optional<Install> ParseInstall(std::string_view target, std::string* error);

    // Percent-decoding of one query component ("+" stays "+"); nullopt on a bad escape.
    static std::optional<std::string> Unescape(std::string_view text);
};
