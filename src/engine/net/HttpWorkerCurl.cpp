// The desktop's HTTP transport: one worker thread drives every transfer with libcurl's
// multi interface.
#include "engine/net/HttpWorker.h"

#include <curl/curl.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace {

constexpr long kConnectTimeoutMs = 5000;
// Upper bound on one wait in Run; socket activity or curl_multi_wakeup ends it sooner.
constexpr int kPollMs = 200;

void GlobalInitOnce() {
    // Each client creates its own worker, yet libcurl's global setup should run once and before
    // its other calls.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

long ToMillis(double seconds) {
    // libcurl reads a timeout of 0 as no limit, so zero and negative values become 1 ms. The
    // negated test catches NaN as well. The one-hour cap keeps the result at 3,600,000 or less,
    // which fits a 32-bit long.
    if (!(seconds > 0)) return 1;
    return static_cast<long>(std::min(seconds, 3600.0) * 1000.0);
}

// The main thread and the worker thread meet only in m_incoming, m_finished and m_stop, all under
// m_mutex. Lanes and active transfers belong to the worker thread and need no lock; the destructor
// touches them only after the join.
class CurlWorker final : public HttpClient::Worker {
public:
    using RequestId = HttpClient::RequestId;
    static constexpr std::size_t kMaxAnswerBytes = HttpClient::kMaxAnswerBytes;

    // Owns everything a transfer points to. libcurl keeps raw pointers to the job and its body, so
    // a job stays at one heap address and only its unique_ptr moves.
    struct Job {
        RequestId id = 0;
        HttpRequest request;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        std::string answer;
        bool tooLarge = false;
        bool resumesLane = false;  // not a request: lets request.lane carry requests again

        ~Job() {
            // The easy handle goes first, since it refers to the header list until it is cleaned
            // up.
            if (easy) curl_easy_cleanup(easy);
            if (headers) curl_slist_free_all(headers);
        }
    };
    // `busy` means one request of the lane is under way; `waiting` holds the later ones in the
    // order they were sent. A stopped lane has nothing waiting, as Finish empties the queue and
    // Admit adds nothing to it.
    struct Lane {
        bool busy = false;
        bool stopped = false;  // by a failure, until resumed
        std::deque<std::unique_ptr<Job>> waiting;
    };

    CurlWorker() {
        GlobalInitOnce();
        m_multi = curl_multi_init();
        // Started in the body, when all members exist: m_thread is declared ahead of the mutex and
        // the queues that Run uses.
        m_thread = std::thread([this] { Run(); });
    }

    ~CurlWorker() override {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        // Ends a poll in progress, so the join need not sit out the rest of kPollMs. A wakeup sent
        // just before the poll starts still counts.
        curl_multi_wakeup(m_multi);
        m_thread.join();
        // Handles must leave the multi handle before the jobs clean them up, and the multi handle
        // itself goes last.
        for (auto& [easy, job] : m_active) curl_multi_remove_handle(m_multi, easy);
        m_active.clear();
        m_lanes.clear();
        curl_multi_cleanup(m_multi);
    }

    void Submit(RequestId id, HttpRequest request) override {
        auto job = std::make_unique<Job>();
        job->id = id;
        job->request = std::move(request);
        Push(std::move(job));
    }

    void ResumeLane(const std::string& lane) override {
        auto job = std::make_unique<Job>();
        job->request.lane = lane;
        // The marker travels through the same queue as requests, which gives the resume its place
        // in the order: requests pushed before it still meet the stopped lane, those after it go
        // out.
        job->resumesLane = true;
        Push(std::move(job));
    }

    std::vector<std::pair<RequestId, HttpResponse>> TakeFinished() override {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_finished, {});
    }

    bool WaitFinished(std::chrono::milliseconds timeout) override {
        std::unique_lock lock(m_mutex);
        // Returns at once if something is already waiting, and takes nothing; TakeFinished must
        // still be called. The predicate also covers spurious wakeups.
        return m_finishedCv.wait_for(lock, timeout, [this] { return !m_finished.empty(); });
    }

private:
    void Push(std::unique_ptr<Job> job) {
        {
            std::lock_guard lock(m_mutex);
            m_incoming.push_back(std::move(job));
        }
        curl_multi_wakeup(m_multi);
    }

    void Run() {
        for (;;) {
            std::vector<std::unique_ptr<Job>> incoming;
            {
                std::lock_guard lock(m_mutex);
                if (m_stop) return;
                // Only the swap happens under the lock, so Submit on the main thread never waits
                // for a transfer. Jobs still queued when m_stop is seen are dropped without an
                // outcome.
                incoming.swap(m_incoming);
            }
            for (auto& job : incoming) Admit(std::move(job));
            int running = 0;
            curl_multi_perform(m_multi, &running);
            CollectDone();
            curl_multi_poll(m_multi, nullptr, 0, kPollMs, nullptr);
        }
    }

    void Admit(std::unique_ptr<Job> job) {
        if (!job->request.lane.empty()) {
            Lane& lane = m_lanes[job->request.lane];
            if (job->resumesLane) {
                // Leaves `busy` alone, so resuming a lane whose request is still running does not
                // let a second one start beside it.
                lane.stopped = false;
                return;
            }
            if (lane.stopped) {
                Post({{job->id, HttpResponse::Skipped()}});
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
        // The limit is 1 << 20, or 1,048,576 bytes: an answer of exactly that size passes and one
        // byte more aborts. The flag lets Outcome name the cause, as libcurl itself would report
        // only a write error.
        if (job->answer.size() + bytes > kMaxAnswerBytes) {
            job->tooLarge = true;
            return 0;  // aborts the transfer
        }
        job->answer.append(data, bytes);
        return bytes;
    }

    void Start(std::unique_ptr<Job> job) {
        job->easy = curl_easy_init();
        if (!job->easy) {
            Finish(std::move(job), HttpResponse::Failure("could not create a transfer"));
            return;
        }
        CURL* e = job->easy;
        const HttpRequest& r = job->request;
        curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        // Redirects are not followed, so a 302 reaches Outcome as the failure "302 Found" and
        // stops its lane.
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        const long timeout = ToMillis(r.timeoutSeconds);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeout);
        // With the default 10 s the connection gets 5000 ms; with a total of 2 s it gets 2000.
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::min(timeout, kConnectTimeoutMs));
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &CurlWorker::OnData);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, job.get());
        for (const auto& [name, value] : r.headers) {
            job->headers = curl_slist_append(job->headers, (name + ": " + value).c_str());
        }
        if (r.method == HttpRequest::Method::Post) {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            // libcurl does not copy this body; it reads it from the job during the transfer. The
            // explicit size below lets a body contain zero bytes.
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            job->headers = curl_slist_append(job->headers, "Expect:");  // no 100-continue round trip
        } else {
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        }
        // Set only after the last append, because the first append is what creates the list head.
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, job->headers);
        if (curl_multi_add_handle(m_multi, e) != CURLM_OK) {
            Finish(std::move(job), HttpResponse::Failure("could not start the transfer"));
            return;
        }
        m_active.emplace(e, std::move(job));
    }

    void CollectDone() {
        int left = 0;
        // Finish may start the lane's next request and so add to m_active within this loop; each
        // message therefore looks its job up afresh.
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

    static HttpResponse Outcome(Job& job, CURLcode result) {
        HttpResponse r;
        curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &r.status);
        // Checked first, since the aborted transfer also has a result other than CURLE_OK. A
        // transfer that breaks off midway can carry status 200 and still have an error, which is
        // why success is judged by `error`.
        if (job.tooLarge) {
            r.error = "answer longer than " + std::to_string(kMaxAnswerBytes) + " bytes";
        } else if (result != CURLE_OK) {
            r.error = curl_easy_strerror(result);
        } else if (r.status < 200 || r.status >= 300) {
            r.error = HttpClient::StatusText(r.status);
        }
        r.body = std::move(job.answer);
        return r;
    }

    // Posts the outcome, then moves the job's lane on: a failure skips what waits behind it.
    void Finish(std::unique_ptr<Job> job, HttpResponse response) {
        const bool failed = !response.Succeeded();
        std::vector<std::pair<RequestId, HttpResponse>> done;
        done.emplace_back(job->id, std::move(response));
        std::unique_ptr<Job> next;
        if (!job->request.lane.empty()) {
            Lane& lane = m_lanes[job->request.lane];
            if (failed) lane.stopped = true;
            // Say A ends with B and C waiting. If A fails, all three are posted in one batch, B
            // and C as skipped, and the lane is left stopped and idle. If A succeeds, B is taken
            // out to start, C stays, and `busy` remains true.
            if (lane.stopped) {
                for (auto& waiting : lane.waiting) done.emplace_back(waiting->id, HttpResponse::Skipped());
                lane.waiting.clear();
            }
            if (lane.waiting.empty()) {
                lane.busy = false;
            } else {
                next = std::move(lane.waiting.front());
                lane.waiting.pop_front();
            }
        }
        Post(std::move(done));
        // Started after the post, so this outcome is queued ahead of the next one. If Start fails
        // it calls Finish again, but that failure empties the lane, so the recursion ends there.
        if (next) Start(std::move(next));
    }

    void Post(std::vector<std::pair<RequestId, HttpResponse>> done) {
        {
            std::lock_guard lock(m_mutex);
            // Appending keeps the order of finishing, which is the order in which the client runs
            // the callbacks.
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

}  // namespace

std::unique_ptr<HttpClient::Worker> HttpClient::Worker::Create() { return std::make_unique<CurlWorker>(); }
