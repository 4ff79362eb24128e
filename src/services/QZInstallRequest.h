#pragma once
// The one-time domestic install ping: GET BASE/installs.do/loft/APPID?id=...&network=...
// signed over its path and query. Every value is percent-encoded, so no device fact or
// channel name can add parameters or change the path.
#include <string>

class QZInstallRequest {
public:
    struct Facts {
        std::string appId;
        std::string deviceId;
        std::string channel;
        std::string deviceName;  // device-type label
        std::string osFullName;  // "Android 13 ..." ("Android " is removed)
    };

    static std::string PathAndQuery(const Facts& facts);
    // `base` with any trailing "/" removed, then the path and query.
    static std::string Url(const std::string& base, const Facts& facts);
};
