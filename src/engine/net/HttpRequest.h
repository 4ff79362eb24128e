#pragma once
// One HTTP request as the game hands it to HttpClient.
#include <string>
#include <utility>
#include <vector>

struct HttpRequest {
    enum class Method { Get, Post };

    Method method = Method::Get;
    std::string url;  // http:// or https:// only
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;  // sent with POST
    // Whole transfer, connection included; the connection alone gets at most 5 s of it.
    double timeoutSeconds = 10.0;
    // Requests that share a lane are performed one after another, in the order they were
    // sent. When one of them fails the lane stops: what waits behind it, and whatever is
    // sent to the lane later, is not sent but completed as skipped, until the caller
    // resumes the lane (HttpClient::ResumeLane). A caller that re-sends failures in order
    // thus never has a later request overtake an earlier one.
    std::string lane;
};
