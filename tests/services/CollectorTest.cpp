/*
 * Checks the collector from parsing to storage and over HTTP. The parser tests feed it messages
 * made by the same builders the game client uses, together with broken ones. The server tests sign
 * a body or an install target with the test key, pass it to the handler and then read the stored
 * rows back. A request has to pass the signature check before its content is parsed, and a message
 * that was already stored is acknowledged but not stored again.
 */
#include "TrackingTestSupport.h"

#include "services/CollectorParser.h"
#include "services/QZInstallRequest.h"
#include "services/QZMessage.h"

namespace {

// Builds a valid message in which a test varies just the uid and the values. The time is fixed, so
// the same arguments give the same text and therefore the same signature, which the duplicate
// checks rely on.
std::string Body(const std::string& uid = "dev", const std::vector<std::string>& values = {"a", "b"}) {
    QZMessage::Fields f;
    f.app = "1150";
    f.uid = uid;
    f.ver = "0.1.0";
    f.confVersion = "1010";
    f.action = "task";
    f.time = 1700000000;
    f.values = values;
    return QZMessage::Build(f);
}

TEST(CollectorParserTest, ReadsTheTrackingMessage) {
    std::string error;
    // The quote and the plus sign would come back changed if escaping on one side did not match
    // unescaping on the other.
    const auto m = CollectorParser::ParseTrack(Body("dev", {"x\"y", "+"}), &error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->app, "1150");
    // Body sets neither client nor level; the message builder supplies both.
    EXPECT_EQ(m->client, "Android");
    EXPECT_EQ(m->uid, "dev");
    EXPECT_EQ(m->confVersion, "1010");
    ASSERT_EQ(m->events.size(), 1u);
    EXPECT_EQ(m->events[0].action, "task");
    EXPECT_EQ(m->events[0].level, 1);
    EXPECT_EQ(m->events[0].time, 1700000000);
    EXPECT_EQ(m->events[0].values, (std::vector<std::string>{"x\"y", "+"}));
}

TEST(CollectorParserTest, RefusesMalformedBodies) {
    // Most rows break one thing in an otherwise complete message: a field of the wrong type, an
    // empty or missing action or time, or a time that is negative, has a trailing letter or is too
    // large for 64 bits. Others hold a nested value, nine values, or a byte that is not valid
    // UTF-8.
    const std::vector<std::string> bodies = {
        "", "nul", "[]", "\"text\"", "{", "{}",
        R"({"app":"1","uid":"u"})",
        R"({"app":"1","uid":"u","events":[]})",
        R"({"app":"1","uid":"u","events":{}})",
        R"({"app":"1","uid":"u","events":[1]})",
        R"({"app":"1","uid":"u","events":[{"time":"1"}]})",
        R"({"app":"1","uid":"u","events":[{"action":"","time":"1"}]})",
        R"({"app":"1","uid":"u","events":[{"action":"a"}]})",
        R"({"app":"1","uid":"u","events":[{"action":"a","time":"-1"}]})",
        R"({"app":"1","uid":"u","events":[{"action":"a","time":"12x"}]})",
        R"({"app":"1","uid":"u","events":[{"action":"a","time":"99999999999999999999"}]})",
        R"({"app":"1","uid":"u","events":[{"action":"a","time":"1","v1":{"x":1}}]})",
        R"({"app":"1","uid":"u","events":[{"action":"a","time":"1","v1":"1","v2":"2","v3":"3","v4":"4","v5":"5","v6":"6","v7":"7","v8":"8","v9":"9"}]})",
        R"({"app":["1"],"uid":"u","events":[{"action":"a","time":"1"}]})",
        R"({"uid":"u","events":[{"action":"a","time":"1"}]})",
        "{\"app\":\"\xFF\",\"uid\":\"u\",\"events\":[{\"action\":\"a\",\"time\":\"1\"}]}",
    };
    for (const auto& body : bodies) {
        std::string error;
        EXPECT_FALSE(CollectorParser::ParseTrack(body, &error)) << body;
        // A refusal has to give a reason as well; error is new for each body, so an old text
        // cannot satisfy this.
        EXPECT_FALSE(error.empty()) << body;
    }
}

TEST(CollectorParserTest, ReadsTheInstallPing) {
    // The id holds the characters that separate query parameters. Unescaped, id&x=1 would be split
    // into an id and a second parameter x.
    QZInstallRequest::Facts facts{"1150", "id&x=1", "CH AN", "Pixel \"7\"", "Android 13"};
    std::string error;
    const auto in = CollectorParser::ParseInstall(QZInstallRequest::PathAndQuery(facts), &error);
    ASSERT_TRUE(in) << error;
    EXPECT_EQ(in->app, "1150");
    EXPECT_EQ(in->id, "id&x=1");
    EXPECT_EQ(in->network, "CH AN");
    // The facts carry no country; the request builder adds it. The system text is split on
    // reading, so Android 13 becomes android and 13.
    EXPECT_EQ(in->country, "CN");
    EXPECT_EQ(in->deviceName, "Pixel \"7\"");
    EXPECT_EQ(in->osName, "android");
    EXPECT_EQ(in->osVersion, "13");

    // The refused targets have a wrong path, an empty app, no id, a bad or cut-off percent escape,
    // a repeated id, or an escaped slash inside the app part.
    for (const std::string target : {"/other/1150?id=1", "/installs.do/loft/?id=1", "/installs.do/loft/1150",
                                     "/installs.do/loft/1150?id=%zz", "/installs.do/loft/1150?id=1&id=2",
                                     "/installs.do/loft/1150?id=%4", "/installs.do/loft/a%2Fb?id=1"}) {
        EXPECT_FALSE(CollectorParser::ParseInstall(target, &error)) << target;
    }
}

class CollectorTest : public ::testing::Test {
protected:
    CollectorHarness collector;
    std::string answer;
};

TEST_F(CollectorTest, ChecksTheSignatureThenTheBodyAndKeepsEachMessageOnce) {
    CollectorServer& server = collector.Server();
    // The quote and the SQL words in the uid have to come back from the store as plain text,
    // unchanged.
    const std::string body = Body("dev'); DROP TABLE events;--");
    const std::string sign = QZMessage::Sign(body, kTestKey);
    EXPECT_EQ(server.HandleTrack("", body, &answer), 401);
    EXPECT_EQ(server.HandleTrack(QZMessage::Sign(body, "another key"), body, &answer), 401);
    // This signature is right for its body, so the answer is 400 for the content and not 401.
    EXPECT_EQ(server.HandleTrack(QZMessage::Sign("{}", kTestKey), "{}", &answer), 400);
    EXPECT_EQ(server.HandleTrack(sign, body, &answer), 200);
    EXPECT_EQ(answer, "stored");
    EXPECT_EQ(server.HandleTrack(sign, body, &answer), 200);
    EXPECT_EQ(answer, "already stored");
    // It has the right length but the wrong digits, so a length check alone would not refuse it.
    EXPECT_EQ(server.HandleTrack(std::string(sign.size(), 'A'), body, &answer), 401);
    const std::string upper = [&] {
        std::string s = sign;
        // Casting to unsigned char first matters because toupper is undefined for negative char
        // values.
        for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    }();
    EXPECT_EQ(server.HandleTrack(upper, body, &answer), 200) << "hex digits in either case";
    EXPECT_EQ(answer, "already stored");

    const auto events = collector.Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].uid, "dev'); DROP TABLE events;--");
    EXPECT_EQ(events[0].values, (std::vector<std::string>{"a", "b"}));
    // The row keeps the signature as first sent, in lower case. The upper-case copy was still
    // recognised as the same message.
    EXPECT_EQ(events[0].sign, sign);
    EXPECT_EQ(server.Stored(), 1);
    EXPECT_EQ(server.Duplicates(), 2);
    // Four refusals: the empty signature, the other key, the signed but empty object, and the row
    // of A characters. The two repeats are counted as duplicates instead.
    EXPECT_EQ(server.Refused(), 4);
}

TEST_F(CollectorTest, InstallPingIsSignedOverPathAndQuery) {
    const std::string target = QZInstallRequest::PathAndQuery({"1150", "dev", "CH", "Pixel", "Android 13"});
    // The signature covers the whole target, so one made for a text with a single extra character
    // does not fit.
    EXPECT_EQ(collector.Server().HandleInstall(QZMessage::Sign(target + "x", kTestKey), target, &answer), 401);
    EXPECT_EQ(collector.Server().HandleInstall(QZMessage::Sign(target, kTestKey), target, &answer), 200);
    EXPECT_EQ(collector.Server().HandleInstall(QZMessage::Sign(target, kTestKey), target, &answer), 200);
    EXPECT_EQ(answer, "already stored");
    std::vector<CollectorStore::InstallRow> rows;
    std::string error;
    ASSERT_TRUE(collector.Store().Installs(&rows, &error));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].install.deviceName, "Pixel");
    EXPECT_EQ(nlohmann::json::parse(CollectorStore::ToJsonLine(rows[0]))["kind"], "install");
}

TEST_F(CollectorTest, ListingReadsTheFileWithoutChangingIt) {
    const std::string body = Body("dev", {"中文", "x"});
    ASSERT_EQ(collector.Server().HandleTrack(QZMessage::Sign(body, kTestKey), body, &answer), 200);
    // A second store object opens the file the server has just written, so the rows come from disk
    // and not from the server's memory.
    CollectorStore reader;
    std::string error;
    ASSERT_TRUE(reader.OpenReadOnly(collector.Path(), &error)) << error;
    std::vector<CollectorStore::EventRow> rows;
    ASSERT_TRUE(reader.Events(&rows, &error));
    ASSERT_EQ(rows.size(), 1u);
    const auto line = nlohmann::json::parse(CollectorStore::ToJsonLine(rows[0]));
    EXPECT_EQ(line["action"], "task");
    EXPECT_EQ(line["values"][0], "中文");
    // In the listing the time is a JSON number and the values form an array, unlike the numbered
    // v1, v2 fields of a message.
    EXPECT_EQ(line["time"], 1700000000);

    CollectorStore missing;
    EXPECT_FALSE(missing.OpenReadOnly(collector.Path() + ".nothing", &error));
    // The stream is a temporary that ends with its statement, so the text is flushed and the file
    // closed before it is opened as a store.
    const std::string notDb = collector.Path() + ".txt";
    { std::ofstream(notDb) << "this is not a database, just text that is long enough to be read as one"; }
    EXPECT_FALSE(missing.OpenReadOnly(notDb, &error));
    EXPECT_FALSE(error.empty());
    std::filesystem::remove(notDb);
}

TEST_F(CollectorTest, OverHttpAnswersWithTheStatus) {
    const int port = collector.Start();
    HttpClient client;
    const std::string body = Body();
    struct Case {
        std::string sign;
        std::string body;
        long status;
    };
    // The last body is one byte over the limit and correctly signed, so its size is the sole
    // reason for the 413.
    const std::vector<Case> cases = {
        {QZMessage::Sign(body, kTestKey), body, 200},
        {"bad", body, 401},
        {QZMessage::Sign("[]", kTestKey), "[]", 400},
        {QZMessage::Sign(std::string(CollectorServer::kMaxBodyBytes + 1, 'x'), kTestKey),
         std::string(CollectorServer::kMaxBodyBytes + 1, 'x'), 413},
    };
    // Starting at -1, which is no HTTP status, makes an unanswered request show up as a mismatch.
    std::vector<long> got(cases.size(), -1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        HttpRequest r;
        r.method = HttpRequest::Method::Post;
        r.url = collector.BaseUrl(port) + "/track.do";
        r.body = cases[i].body;
        r.headers = {{"Content-Type", "application/json"}, {"sign", cases[i].sign}};
        // The index is captured by value because answers can arrive after the loop has moved on,
        // and in another order.
        client.Send(r, [&got, i](const HttpResponse& resp) { got[i] = resp.status; });
    }
    // At most 200 rounds of up to 20 ms, about 4 seconds of waiting, so a lost answer fails the
    // test instead of hanging it.
    for (int i = 0; i < 200 && client.OutstandingCount() > 0; ++i) {
        client.WaitForCompletion(std::chrono::milliseconds(20));
        client.DeliverCompletions();
    }
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(got[i], cases[i].status) << i;
    EXPECT_EQ(collector.Events().size(), 1u);
}

}  // namespace
