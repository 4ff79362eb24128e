#pragma once
// The outcome of one HttpRequest, as its completion callback sees it.
#include <string>
#include <utility>

struct HttpResponse {
    long status = 0;     // the HTTP status; 0 when no answer came
    std::string body;    // the answer's body (capped, see HttpClient)
    // Empty on a 2xx answer. Otherwise the transport's reason ("Couldn't connect to
    // server", "Timeout was reached") or the status and its reason phrase ("400 Bad Request").
    std::string error;
    // Not sent at all: a request before it in its lane failed.
    bool skipped = false;

    bool Succeeded() const { return error.empty(); }

    // No answer: the transport failed for `reason`.
    static HttpResponse Failure(std::string reason) {
        HttpResponse r;
        r.error = std::move(reason);
        return r;
    }
    // Not sent, since an earlier request of its lane failed.
    static HttpResponse Skipped() {
        HttpResponse r = Failure("not sent: an earlier request of its lane failed");
        r.skipped = true;
        return r;
    }
};
