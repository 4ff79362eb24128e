// What the tracking collector receives from the network: the tracking body and the
// install target, through the request checks and into its database as a request would.
#include "fuzz/FuzzEntry.h"

#include "services/CollectorParser.h"
#include "services/CollectorServer.h"
#include "services/CollectorStore.h"
#include "services/QZMessage.h"

#include <memory>
#include <string>

namespace {

// Builds the server and signs the requests, so an untouched signature must be accepted.
constexpr const char* kAppKey = "0123456789abcdef";

// Escapes every byte, even plain letters, so byte 0x2F becomes %2F. The loop variable is unsigned
// because a negative char would give a negative index after the shift.
std::string PercentEncode(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

// A database in memory, started afresh now and then so millions of runs do not fill it.
struct Collector {
    // Declared before server and so destroyed after it.
    CollectorStore store;
    std::unique_ptr<CollectorServer> server;
    int runs = 0;

    CollectorServer& Next() {
        // The first call only opens the database. Counting starts with the second, so a fresh one
        // is made on call 2001 and then every 2000 calls.
        if (!server || ++runs % 2000 == 0) {
            // The old server goes before the store it was built on is opened again.
            server.reset();
            std::string error;
            if (!store.Open(":memory:", &error)) Fuzz::Fail("the collector database cannot open: " + error);
            server = std::make_unique<CollectorServer>(kAppKey, store);
        }
        return *server;
    }
};

// Holds each parser to one of two outcomes: a result within its limits, or a refusal with a
// reason.
void CheckParsers(std::string_view input) {
    std::string error;
    if (auto message = CollectorParser::ParseTrack(input, &error)) {
        PAWLOR_FUZZ_CHECK(!message->events.empty() && message->events.size() <= CollectorParser::kMaxEvents,
                          "a tracking message with a bad number of events");
        for (const auto& e : message->events) {
            PAWLOR_FUZZ_CHECK(!e.action.empty() && e.values.size() <= CollectorParser::kMaxValues,
                              "an event with no action or too many values");
            PAWLOR_FUZZ_CHECK(e.level >= 0 && e.time >= 0, "a negative level or time");
        }
    } else {
        PAWLOR_FUZZ_CHECK(!error.empty(), "a refused tracking body without a reason");
    }

    // Without this, a reason left by ParseTrack could hide a silent refusal by ParseInstall.
    error.clear();
    if (auto install = CollectorParser::ParseInstall(input, &error)) {
        PAWLOR_FUZZ_CHECK(!install->app.empty() && install->app.find('/') == std::string::npos && !install->id.empty(),
                          "an install without application or device id");
    } else {
        PAWLOR_FUZZ_CHECK(!error.empty(), "a refused install target without a reason");
    }

    // Any bytes, including zeros and invalid text, must survive being escaped and decoded.
    auto decoded = CollectorParser::Unescape(PercentEncode(input));
    PAWLOR_FUZZ_CHECK(decoded && *decoded == input, "percent-encoded bytes do not decode to themselves");
    (void)CollectorParser::Unescape(input);
}

void CheckRequests(std::string_view input) {
    // Static, so stored rows carry over from one input to the next until the database is reopened.
    static Collector collector;
    CollectorServer& server = collector.Next();
    const std::string text(input);
    const std::string sign = QZMessage::Sign(text, kAppKey);
    std::string answer;

    const int track = server.HandleTrack(sign, text, &answer);
    // The parser's own verdict gives the expected answer: a body it takes must end in 200, one it
    // refuses in 400, and any other status is a failure.
    const bool isTrack = CollectorParser::ParseTrack(text, nullptr).has_value();
    PAWLOR_FUZZ_CHECK(track == (isTrack ? 200 : 400), "tracking answer " + std::to_string(track) + ": " + answer);
    // The extra character makes the signature longer than the right one, so it cannot match
    // whatever the input, and 401 must come back for good and bad bodies alike.
    PAWLOR_FUZZ_CHECK(server.HandleTrack("0" + sign, text, &answer) == 401, "a bad signature was accepted");

    const int install = server.HandleInstall(sign, text, &answer);
    const bool isInstall = CollectorParser::ParseInstall(text, nullptr).has_value();
    PAWLOR_FUZZ_CHECK(install == (isInstall ? 200 : 400), "install answer " + std::to_string(install) + ": " + answer);
}

}  // namespace

// The parsers are checked on their own first, so a broken parser rule is reported before the same
// text goes through the server and database.
PAWLOR_FUZZ_ENTRY(collector_request, input) {
    CheckParsers(input);
    CheckRequests(input);
}
