/*
 * Moves requests from the main thread to one worker thread and their outcomes back. Send stores
 * the callback under a fresh id and submits a job; the worker admits it through its lane, runs it
 * with curl and posts the id with a response, which DeliverCompletions matches to the callback.
 * The incoming list, the finished list and the stop flag cross threads under one mutex. Callbacks
 * stay on the main thread, while lanes and running transfers belong to the worker, so these need
 * no lock.
 */
#include "engine/net/HttpClient.h"

#include "engine/core/Debuger.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr long kConnectTimeoutMs = 5000;
constexpr int kPollMs = 200;

// Curl's global setup has to come before its other calls, and a second client must not repeat it.
void GlobalInitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

long ToMillis(double seconds) {
    // The negated test also catches NaN. The result is 1 because curl takes a timeout of 0 as no
    // limit. Further on, 2.5 s gives 2500, and anything above an hour is held at 3600000, which
    // fits a 32-bit long.
    if (!(seconds > 0)) return 1;
    return static_cast<long>(std::min(seconds, 3600.0) * 1000.0);
}

}  // namespace

struct HttpClient::Worker {
    struct Job {
        RequestId id = 0;
        HttpRequest request;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        std::string answer;
        bool tooLarge = false;
        bool resumesLane = false;  // not a request: lets request.lane carry requests again

        // The transfer goes before its header list, which curl uses without copying.
        ~Job() {
            if (easy) curl_easy_cleanup(easy);
            if (headers) curl_slist_free_all(headers);
        }
    };
    struct Lane {
        bool busy = false;
        bool stopped = false;  // by a failure, until resumed
        std::deque<std::unique_ptr<Job>> waiting;
    };

    Worker() {
        GlobalInitOnce();
        m_multi = curl_multi_init();
        // Started in the constructor body, when the mutex and the lists declared after m_thread
        // are initialised too; the thread uses them at once.
        m_thread = std::thread([this] { Run(); });
    }

    ~Worker() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        curl_multi_wakeup(m_multi);
        m_thread.join();
        // With the thread joined, its maps may be touched here. Transfers leave the multi handle
        // before clearing m_active destroys them, and the multi handle itself goes last.
        for (auto& [easy, job] : m_active) curl_multi_remove_handle(m_multi, easy);
        m_active.clear();
        m_lanes.clear();
        curl_multi_cleanup(m_multi);
    }

    void Submit(std::unique_ptr<Job> job) {
        {
            std::lock_guard lock(m_mutex);
            m_incoming.push_back(std::move(job));
        }
        // Cuts the worker's poll short, so the job need not wait up to 200 ms. A wakeup sent
        // between two polls makes the next one return at once.
        curl_multi_wakeup(m_multi);
    }

    std::vector<std::pair<RequestId, HttpResponse>> TakeFinished() {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_finished, {});
    }

    bool WaitFinished(std::chrono::milliseconds timeout) {
        std::unique_lock lock(m_mutex);
        return m_finishedCv.wait_for(lock, timeout, [this] { return !m_finished.empty(); });
    }

private:
    void Run() {
        for (;;) {
            std::vector<std::unique_ptr<Job>> incoming;
            {
                std::lock_guard lock(m_mutex);
                if (m_stop) return;
                // Swapped out so that Admit runs unlocked: it can reach Post, which takes the same
                // non-recursive mutex.
                incoming.swap(m_incoming);
            }
            for (auto& job : incoming) Admit(std::move(job));
            int running = 0;
            curl_multi_perform(m_multi, &running);
            CollectDone();
            curl_multi_poll(m_multi, nullptr, 0, kPollMs, nullptr);
        }
    }

    // A lane carries one request at a time: the first finds it idle and starts, later ones queue
    // behind it. Resume jobs come through the same incoming list as requests, so they take effect
    // at their place in the sending order. Requests without a lane run side by side.
    void Admit(std::unique_ptr<Job> job) {
        if (!job->request.lane.empty()) {
            Lane& lane = m_lanes[job->request.lane];
            if (job->resumesLane) {
                lane.stopped = false;
                return;
            }
            if (lane.stopped) {
                Post({{job->id, Skipped()}});
                return;
            }
            if (lane.busy) {
                lane.waiting.push_back(std::move(job));
                return;
            }
            lane.busy = true;
        }
        Start(std::move(job));
    }

    static size_t OnData(char* data, size_t size, size_t count, void* user) {
        auto* job = static_cast<Job*>(user);
        const size_t bytes = size * count;
        // Checked before appending, so the answer never exceeds 1048576 bytes: with 1048000 held,
        // a chunk of 1000 is refused and the 1048000 stay.
        if (job->answer.size() + bytes > kMaxAnswerBytes) {
            job->tooLarge = true;
            return 0;  // aborts the transfer
        }
        job->answer.append(data, bytes);
        return bytes;
    }

    // Curl keeps pointers to the job, its body and its header list. They stay valid while
    // ownership moves, because the job itself stays at one heap address. A failure in here also
    // goes through Finish, so the id is still answered and its lane stops.
    void Start(std::unique_ptr<Job> job) {
        job->easy = curl_easy_init();
        if (!job->easy) {
            Finish(std::move(job), Failure("could not create a transfer"));
            return;
        }
        CURL* e = job->easy;
        const HttpRequest& r = job->request;
        curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        // A redirect is an outcome of its own: a 302 ends as the failure "302 Found".
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        const long timeout = ToMillis(r.timeoutSeconds);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeout);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::min(timeout, kConnectTimeoutMs));
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Worker::OnData);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, job.get());
        for (const auto& [name, value] : r.headers) {
            job->headers = curl_slist_append(job->headers, (name + ": " + value).c_str());
        }
        if (r.method == HttpRequest::Method::Post) {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            job->headers = curl_slist_append(job->headers, "Expect:");  // no 100-continue round trip
        } else {
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        }
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, job->headers);
        if (curl_multi_add_handle(m_multi, e) != CURLM_OK) {
            Finish(std::move(job), Failure("could not start the transfer"));
            return;
        }
        m_active.emplace(e, std::move(job));
    }

    void CollectDone() {
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(m_multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = m_active.find(msg->easy_handle);
            if (it == m_active.end()) continue;
            std::unique_ptr<Job> job = std::move(it->second);
            m_active.erase(it);
            curl_multi_remove_handle(m_multi, job->easy);
            HttpResponse response = Outcome(*job, msg->data.result);
            Finish(std::move(job), std::move(response));
        }
    }

    static HttpResponse Failure(std::string error) {
        HttpResponse r;
        r.error = std::move(error);
        return r;
    }

    static HttpResponse Skipped() {
        HttpResponse r = Failure("not sent: an earlier request of its lane failed");
        r.skipped = true;
        return r;
    }

    static HttpResponse Outcome(Job& job, CURLcode result) {
        HttpResponse r;
        curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &r.status);
        // Tested first because the refused chunk also makes curl report a write error, which would
        // hide the actual reason.
        if (job.tooLarge) {
            r.error = "answer longer than " + std::to_string(kMaxAnswerBytes) + " bytes";
        } else if (result != CURLE_OK) {
            r.error = curl_easy_strerror(result);
        } else if (r.status < 200 || r.status >= 300) {
            r.error = StatusText(r.status);
        }
        // Handed over on failure too, so a callback can read what a 400 answer said.
        r.body = std::move(job.answer);
        return r;
    }

    // Posts the outcome, then moves the job's lane on: a failure skips what waits behind it.
    void Finish(std::unique_ptr<Job> job, HttpResponse response) {
        // With A running and B and C waiting, a 500 for A posts A, then B and C as skipped, and
        // leaves the lane idle but stopped. If A succeeds, B is taken out and busy stays true, so
        // a new arrival queues behind C.
        const bool failed = !response.Succeeded();
        std::vector<std::pair<RequestId, HttpResponse>> done;
        done.emplace_back(job->id, std::move(response));
        std::unique_ptr<Job> next;
        if (!job->request.lane.empty()) {
            Lane& lane = m_lanes[job->request.lane];
            if (failed) lane.stopped = true;
            if (lane.stopped) {
                for (auto& waiting : lane.waiting) done.emplace_back(waiting->id, Skipped());
                lane.waiting.clear();
            }
            if (lane.waiting.empty()) {
                lane.busy = false;
            } else {
                next = std::move(lane.waiting.front());
                lane.waiting.pop_front();
            }
        }
        // Posted before the next start, which can fail at once and post its own outcome; the other
        // way round that one would be reported first.
        Post(std::move(done));
        if (next) Start(std::move(next));
    }

    void Post(std::vector<std::pair<RequestId, HttpResponse>> done) {
        {
            std::lock_guard lock(m_mutex);
            for (auto& d : done) m_finished.push_back(std::move(d));
        }
        m_finishedCv.notify_all();
    }

    CURLM* m_multi = nullptr;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_finishedCv;
    bool m_stop = false;
    std::vector<std::unique_ptr<Job>> m_incoming;                 // guarded by m_mutex
    std::vector<std::pair<RequestId, HttpResponse>> m_finished;   // guarded by m_mutex
    std::map<CURL*, std::unique_ptr<Job>> m_active;               // worker thread only
    std::map<std::string, Lane> m_lanes;                          // worker thread only
};

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    // The hook captures this client, so it has to be off the loop before the client is gone.
    if (m_loop && m_hook) m_loop->Remove(m_hook);
    m_worker.reset();
}

HttpClient::RequestId HttpClient::Send(HttpRequest request, Callback done) {
    if (!m_worker) m_worker = std::make_unique<Worker>();
    auto job = std::make_unique<Worker::Job>();
    job->id = m_nextId++;
    job->request = std::move(request);
    const RequestId id = job->id;
    m_callbacks.emplace(id, std::move(done));
    m_worker->Submit(std::move(job));
    return id;
}

std::size_t HttpClient::DeliverCompletions() {
    // A callback that calls this again gets 0 instead of starting a nested batch.
    if (!m_worker || m_delivering) return 0;
    m_delivering = true;
    std::size_t ran = 0;
    for (auto& [id, response] : m_worker->TakeFinished()) {
        auto it = m_callbacks.find(id);
        if (it == m_callbacks.end()) continue;  // cancelled
        // Taken out of the map before it runs, so the callback can send or cancel without
        // destroying itself. If it calls CancelAll, the rest of this batch finds no entry and is
        // passed over.
        Callback callback = std::move(it->second);
        m_callbacks.erase(it);
        ++ran;
        if (!callback) continue;
        try {
            callback(response);
        } catch (const std::exception& e) {
            Debuger::LogError(std::string("HTTP completion failed: ") + e.what());
        }
    }
    m_delivering = false;
    return ran;
}

bool HttpClient::WaitForCompletion(std::chrono::milliseconds timeout) {
    // Returns at once when nothing was ever sent. Cancelled requests still count as finished, so
    // true does not promise that a callback will run.
    if (!m_worker) return false;
    return m_worker->WaitFinished(timeout);
}

void HttpClient::CancelAll() { m_callbacks.clear(); }

void HttpClient::ResumeLane(const std::string& lane) {
    // Without a worker no lane can have stopped, and an empty name means no lane. The job built
    // below keeps id 0, which is never posted; request ids start at 1.
    if (!m_worker || lane.empty()) return;
    auto job = std::make_unique<Worker::Job>();
    job->request.lane = lane;
    job->resumesLane = true;
    m_worker->Submit(std::move(job));
}

void HttpClient::AttachTo(FrameLoop& loop) {
    if (m_loop && m_hook) m_loop->Remove(m_hook);
    m_loop = &loop;
    m_hook = loop.Add(FramePhase::Input, [this] { DeliverCompletions(); });
}

std::string HttpClient::StatusText(long status) {
    static const std::map<long, const char*> phrases = {
        {200, "OK"}, {201, "Created"}, {202, "Accepted"}, {204, "No Content"},
        {301, "Moved Permanently"}, {302, "Found"}, {304, "Not Modified"},
        {307, "Temporary Redirect"}, {308, "Permanent Redirect"},
        {400, "Bad Request"}, {401, "Unauthorized"}, {403, "Forbidden"}, {404, "Not Found"},
        {405, "Method Not Allowed"}, {408, "Request Timeout"}, {409, "Conflict"},
        {413, "Payload Too Large"}, {415, "Unsupported Media Type"}, {429, "Too Many Requests"},
        {500, "Internal Server Error"}, {501, "Not Implemented"}, {502, "Bad Gateway"},
        {503, "Service Unavailable"}, {504, "Gateway Timeout"},
    };
    auto it = phrases.find(status);
    if (it == phrases.end()) return "HTTP " + std::to_string(status);
    return std::to_string(status) + " " + it->second;
}

HttpClient& HttpClient::Shared() {
    // The loop exists before the client, so the client goes first at exit and can still
    // take its hook off the loop.
    FrameLoop& loop = FrameLoop::Main();
    static HttpClient client;
    // A static initialiser runs once, so later calls do not attach again.
    static const bool attached = (client.AttachTo(loop), true);
    (void)attached;
    return client;
}
