#pragma once
// The transport behind HttpClient, one per build: libcurl on a worker thread on the
// desktop, the browser's fetch in the web edition. Requests of one lane go one after
// another and a failure stops the lane (HttpRequest::lane); finished requests wait until
// the client takes them on the main thread.
#include "engine/net/HttpClient.h"

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct HttpClient::Worker {
    static std::unique_ptr<Worker> Create();
    virtual ~Worker() = default;
    virtual void Submit(RequestId id, HttpRequest request) = 0;
    virtual void ResumeLane(const std::string& lane) = 0;
    virtual std::vector<std::pair<RequestId, HttpResponse>> TakeFinished() = 0;
    // Blocks until a finished request waits, or the time is up.
    virtual bool WaitFinished(std::chrono::milliseconds timeout) = 0;
};
