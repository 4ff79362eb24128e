#pragma once
// The tracking message: one JSON object without blanks whose keys come in a fixed order
// ("app", "client", "uid", "ver", "confVersion", "fbid", "events"), holding exactly one
// event. Every text is written as a properly escaped JSON string, so a quote or a
// backslash in a device name cannot break the message, and "+" is written as \u002b so a
// message never contains "+++", the separator of the queue's single stored value in older
// versions; the wire form stays as it was.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QZMessage {
public:
    struct Fields {
        std::string app;
        std::string uid;
        std::string ver;
        std::string confVersion;  // written unquoted when it is a plain number, as the service expects
        std::string action;
        int level = 1;
        std::int64_t time = 0;  // Unix seconds, UTC
        std::vector<std::string> values;  // "v1", "v2", ...
    };

    static std::string Build(const Fields& fields);

    // The "sign" header: lowercase hex MD5 of the UTF-8 bytes of text followed by key.
    static std::string Sign(std::string_view text, std::string_view key);

    // A quoted JSON string. Invalid UTF-8 becomes U+FFFD, so the message always parses.
    static std::string JsonString(std::string_view text);

    // Unix seconds of a moment, rounded to the nearest whole second.
    static std::int64_t RoundedUnixSeconds(double unixSeconds);
};
