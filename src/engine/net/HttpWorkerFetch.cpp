// The web edition's HTTP transport: the browser's fetch through emscripten's Fetch API.
// Its callbacks run on the page's one thread between frames, so there is nothing to lock;
// the client delivers what finished at the start of the next frame. The server must allow
// the page's origin (CORS), as for any page.
#include "engine/net/HttpWorker.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>

namespace {

constexpr unsigned kMaxTimeoutMs = 3600 * 1000;

class FetchWorker final : public HttpClient::Worker {
public:
    using RequestId = HttpClient::RequestId;

    ~FetchWorker() override {
        // Transfers under way finish into nothing: each is left to delete itself when its
        // fetch ends, with no worker to report to.
        for (auto& [raw, transfer] : m_transfers) transfer.release()->worker = nullptr;
    }

    void Submit(RequestId id, HttpRequest request) override {
        Job job{id, std::move(request)};
        if (job.request.lane.empty()) {
            Start(std::move(job));
            return;
        }
        Lane& lane = m_lanes[job.request.lane];
        if (lane.stopped) {
            m_finished.emplace_back(job.id, HttpResponse::Skipped());
        } else if (lane.busy) {
            lane.waiting.push_back(std::move(job));
        } else {
            lane.busy = true;
            Start(std::move(job));
        }
    }

    void ResumeLane(const std::string& lane) override { m_lanes[lane].stopped = false; }

    std::vector<std::pair<RequestId, HttpResponse>> TakeFinished() override { return std::exchange(m_finished, {}); }

    // The page cannot block: whatever finished has finished.
    bool WaitFinished(std::chrono::milliseconds) override { return !m_finished.empty(); }

private:
    struct Job {
        RequestId id = 0;
        HttpRequest request;
    };
    struct Lane {
        bool busy = false;
        bool stopped = false;
        std::deque<Job> waiting;
    };
    struct Transfer {
        FetchWorker* worker = nullptr;
        Job job;
        std::vector<std::string> headerTexts;
        std::vector<const char*> headers;  // name, value, ..., nullptr
    };

    void Start(Job job) {
        if (job.request.url.rfind("http://", 0) != 0 && job.request.url.rfind("https://", 0) != 0) {
            Finish(std::move(job), HttpResponse::Failure("only http:// and https:// addresses are fetched"));
            return;
        }
        // The transfer owns the request: the texts handed to fetch live as long as it runs.
        auto transfer = std::make_unique<Transfer>();
        transfer->worker = this;
        transfer->job = std::move(job);
        const HttpRequest& r = transfer->job.request;
        for (const auto& [name, value] : r.headers) {
            transfer->headerTexts.push_back(name);
            transfer->headerTexts.push_back(value);
        }
        for (const std::string& text : transfer->headerTexts) transfer->headers.push_back(text.c_str());
        transfer->headers.push_back(nullptr);

        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, r.method == HttpRequest::Method::Post ? "POST" : "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.onsuccess = &FetchWorker::OnDone;
        attr.onerror = &FetchWorker::OnDone;
        const double ms = r.timeoutSeconds > 0 ? std::min(r.timeoutSeconds * 1000.0, double(kMaxTimeoutMs)) : 1.0;
        attr.timeoutMSecs = static_cast<unsigned>(ms);
        attr.requestHeaders = transfer->headers.data();
        if (r.method == HttpRequest::Method::Post) {
            attr.requestData = r.body.data();
            attr.requestDataSize = r.body.size();
        }
        Transfer* raw = transfer.get();
        attr.userData = raw;
        m_transfers.emplace(raw, std::move(transfer));
        // OnDone may run before this returns (a request refused at once) and erases `raw`.
        if (!emscripten_fetch(&attr, raw->job.request.url.c_str()) && m_transfers.count(raw)) {
            Job failed = std::move(raw->job);
            m_transfers.erase(raw);
            Finish(std::move(failed), HttpResponse::Failure("could not start the transfer"));
        }
    }

    static void OnDone(emscripten_fetch_t* fetch) {
        auto* transfer = static_cast<Transfer*>(fetch->userData);
        FetchWorker* self = transfer->worker;
        if (!self) {  // the worker is gone
            delete transfer;
            emscripten_fetch_close(fetch);
            return;
        }
        HttpResponse r;
        r.status = fetch->status;
        if (fetch->numBytes > HttpClient::kMaxAnswerBytes) {
            r.error = "answer longer than " + std::to_string(HttpClient::kMaxAnswerBytes) + " bytes";
        } else {
            r.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
            if (fetch->status == 0) {
                r.error = "Couldn't connect to server";
            } else if (fetch->status < 200 || fetch->status >= 300) {
                r.error = HttpClient::StatusText(fetch->status);
            }
        }
        Job job = std::move(transfer->job);
        self->m_transfers.erase(transfer);
        emscripten_fetch_close(fetch);
        self->Finish(std::move(job), std::move(r));
    }

    // Posts the outcome, then moves the job's lane on: a failure skips what waits behind it.
    void Finish(Job job, HttpResponse response) {
        const bool failed = !response.Succeeded();
        const std::string laneName = job.request.lane;
        m_finished.emplace_back(job.id, std::move(response));
        if (laneName.empty()) return;
        Lane& lane = m_lanes[laneName];
        if (failed) lane.stopped = true;
        if (lane.stopped) {
            for (Job& waiting : lane.waiting) m_finished.emplace_back(waiting.id, HttpResponse::Skipped());
            lane.waiting.clear();
        }
        if (lane.waiting.empty()) {
            lane.busy = false;
            return;
        }
        Job next = std::move(lane.waiting.front());
        lane.waiting.pop_front();
        Start(std::move(next));
    }

    std::map<Transfer*, std::unique_ptr<Transfer>> m_transfers;
    std::map<std::string, Lane> m_lanes;
    std::vector<std::pair<RequestId, HttpResponse>> m_finished;
};

}  // namespace

std::unique_ptr<HttpClient::Worker> HttpClient::Worker::Create() { return std::make_unique<FetchWorker>(); }
