/*
 * Builds the ping's address from the device facts. The path with its query is a function of its
 * own because the caller signs that part alone, and Url puts the base in front of the same text.
 */
#include "services/QZInstallRequest.h"

#include "engine/net/UriEscape.h"

namespace {

// `part` must not be empty, or the search would match at the same place forever.
std::string RemoveAll(std::string text, const std::string& part) {
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
    return text;
}

}  // namespace

std::string QZInstallRequest::PathAndQuery(const Facts& f) {
    return "/installs.do/loft/" + UriEscape::Escape(f.appId) + "?id=" + UriEscape::Escape(f.deviceId) +
           "&network=" + UriEscape::Escape(f.channel) + "&country=CN" + "&deviceName=" +
           UriEscape::Escape(f.deviceName) + "&osName=android" + "&osVersion=" +
           UriEscape::Escape(RemoveAll(f.osFullName, "Android "));
}

std::string QZInstallRequest::Url(const std::string& base, const Facts& facts) {
    std::string trimmed = base;
    while (!trimmed.empty() && trimmed.back() == '/') trimmed.pop_back();
    return trimmed + PathAndQuery(facts);
}
