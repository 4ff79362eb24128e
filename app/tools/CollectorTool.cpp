// pawlor-tools collector: a small tracking collector for developers and operators.
#include "engine/core/Settings.h"
#include "services/CollectorServer.h"
#include "services/CollectorStore.h"
#include "tools/ToolRegistry.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <memory>
#include <thread>

namespace {

// Either serves a tracking collector that stores what it receives in a database, or prints what
// such a database holds. The command line fills one Options object, and the callback gives it to
// List or Serve. Serve opens the store, starts the server on it, then polls until a signal or the
// time limit ends the run. Errors in both go through Fail, which throws the exit code and so
// unwinds the open store and server.
struct Options {
    std::string db;
    std::string host = "127.0.0.1";
    std::string dataDir;
    // -1 means not given. The parser cannot require --port, since --list works without it, so
    // Serve does the check.
    int port = -1;
    bool list = false;
    double stopAfter = 0;  // seconds; 0 runs until interrupted
    int failStatus = 0;
    int delayMs = 0;
};

// The only state shared with the signal handler, which does nothing but set it; the printing and
// shutting down happen in Serve's loop and after it.
std::atomic<bool> g_stop{false};

extern "C" void OnStopSignal(int) { g_stop = true; }

[[noreturn]] void Fail(const std::string& message, int code) {
    std::cerr << "collector: " << message << '\n';
    throw CLI::RuntimeError(code);
}

void List(const Options& o) {
    CollectorStore store;
    std::string error;
    // Opened read-only, so listing leaves the database as it is.
    if (!store.OpenReadOnly(o.db, &error)) Fail("cannot read " + o.db + ": " + error, kToolExitFailure);
    std::vector<CollectorStore::EventRow> events;
    std::vector<CollectorStore::InstallRow> installs;
    // Both tables are read before anything is printed, so a failure in the second does not leave
    // half a listing on stdout.
    if (!store.Events(&events, &error) || !store.Installs(&installs, &error)) Fail(error, kToolExitFailure);
    for (const auto& row : events) std::cout << CollectorStore::ToJsonLine(row) << '\n';
    for (const auto& row : installs) std::cout << CollectorStore::ToJsonLine(row) << '\n';
}

void Serve(const Options& o) {
    if (o.port < 0 || o.port > 65535) Fail("--port P (0 for any free port) is needed to serve", kToolExitBadInput);
    Settings::Flags flags;
    if (!o.dataDir.empty()) flags[Settings::kDataDirKey] = o.dataDir;
    const std::string key = Settings::Load(flags).GetString("tracking.app_key");  // never printed
    CollectorStore store;
    std::string error;
    if (!store.Open(o.db, &error)) Fail("cannot open " + o.db + ": " + error, kToolExitFailure);
    CollectorServer server(key, store);
    server.SetForcedStatus(o.failStatus);
    server.SetDelayMs(o.delayMs);
    // With --port 0 the returned port differs from the requested one, so the line below prints the
    // returned value. It is flushed at once for scripts that wait for the port.
    const int port = server.Start(o.host, o.port, &error);
    if (port < 0) Fail(error, kToolExitFailure);
    std::cout << "collector listening on " << o.host << ":" << port << std::endl;

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    const auto start = std::chrono::steady_clock::now();
    while (!g_stop) {
        // Sets how finely a stop is noticed: with --stop-after 0.12 the checks come after roughly
        // 50, 100 and 150 ms, and the third ends the loop.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (o.stopAfter > 0 && elapsed >= o.stopAfter) break;
    }
    // Stopped before the counters are read, so the summary is taken after serving has ended.
    server.Stop();
    std::cout << "collector stopped: " << server.Stored() << " stored, " << server.Duplicates() << " already stored, "
              << server.Refused() << " refused" << std::endl;
}

const ToolRegistry::Add kCollectorTool(
    "collector", "tracking collector: collector --port P --db FILE serves, collector --db FILE --list prints",
    [](CLI::App& sub) {
        auto o = std::make_shared<Options>();
        sub.add_option("--db", o->db, "SQLite file where received events are kept")->required()->type_name("FILE");
        sub.add_option("--port", o->port, "port to listen on (0: any free port, printed at start)")->type_name("PORT");
        sub.add_flag("--list", o->list, "print the stored events and installs, one JSON object per line");
        sub.add_option("--host", o->host, "address to listen on (default 127.0.0.1)")->type_name("ADDRESS");
        sub.add_option("--data-dir", o->dataDir, "data dir whose pawlor.ini gives tracking.app_key")->type_name("DIR");
        sub.add_option("--stop-after", o->stopAfter, "stop by itself after this many seconds")->type_name("S");
        sub.add_option("--fail-status", o->failStatus, "answer every request with this status and store nothing")->type_name("STATUS");
        sub.add_option("--delay-ms", o->delayMs, "hold every answer back this long")->type_name("MS");
        sub.callback([o] {
            if (o->list) {
                List(*o);
            } else {
                Serve(*o);
            }
        });
    });

}  // namespace
