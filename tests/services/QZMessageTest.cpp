/*
 * Checks the exact text that the tracking services hand to a server: message JSON, its signature,
 * event values, the install request's query and the device facts. The message tests start from
 * SampleFields, change a field or two and then compare the built string or parse it back with
 * nlohmann::json. The other tests feed fixed inputs to a single function and compare finished
 * strings, so a changed key order, escape or separator fails at once.
 */
#include "services/QZDeviceInfo.h"
#include "services/QZInstallRequest.h"
#include "services/QZMessage.h"
#include "services/QZValue.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

QZMessage::Fields SampleFields() {
    QZMessage::Fields f;
    f.app = "1150";
    f.uid = "dev-1";
    f.ver = "0.1.0";
    f.confVersion = "1010";
    f.action = "newGuide";
    f.time = 1700000000;
    f.values = {"guide_3", "0"};
    return f;
}

TEST(QZMessageTest, KeysInTheirOrderWithoutBlanks) {
    EXPECT_EQ(QZMessage::Build(SampleFields()),
              R"({"app":"1150","client":"Android","uid":"dev-1","ver":"0.1.0","confVersion":1010,"fbid":null,)"
              R"("events":[{"action":"newGuide","level":1,"time":"1700000000","v1":"guide_3","v2":"0"}]})");
    // With no values the event must end right after its time. The searched text includes the
    // closing brackets, so a stray comma or an empty v1 would fail.
    QZMessage::Fields none = SampleFields();
    none.values.clear();
    EXPECT_NE(QZMessage::Build(none).find(R"("time":"1700000000"}]})"), std::string::npos);
}

TEST(QZMessageTest, HostileTextsStayInsideTheirStrings) {
    // The text with a NUL passes its length of 5, because a string built from a plain char pointer
    // would stop at the NUL.
    const std::vector<std::string> hostile = {
        "Pixel \"7\" \\ Pro", "line\nbreak\ttab\r", "a+++b", std::string("nul\0x", 5), "\x01\x1f\x7f",
        "中文设备", "bad \xC3( utf8 \xFF", "\xED\xA0\x80 surrogate", "\",\"v9\":\"injected",
    };
    QZMessage::Fields f = SampleFields();
    f.uid = hostile[0];
    f.values = hostile;
    f.values.resize(8);
    const std::string text = QZMessage::Build(f);
    // The value a+++b must still come back unchanged after parsing below, so the plus signs have
    // to be escaped in a way that a JSON parser undoes.
    EXPECT_EQ(text.find("+++"), std::string::npos) << "the queue separator never appears in a message";
    const auto parsed = nlohmann::json::parse(text);  // throws if the message broke
    const auto& event = parsed["events"][0];
    EXPECT_EQ(parsed["uid"], hostile[0]);
    // Three fixed keys, action, level and time, plus v1 to v8.
    EXPECT_EQ(event.size(), 3u + 8u) << "no value added a key";
    for (std::size_t i = 0; i < 7; ++i) {
        const std::string v = event["v" + std::to_string(i + 1)];
        if (i == 6) {
            // C3 announces a two-byte character but a bracket follows, so only C3 is replaced and
            // the bracket survives. FF can never occur in UTF-8.
            EXPECT_EQ(v, "bad \xEF\xBF\xBD( utf8 \xEF\xBF\xBD") << "invalid UTF-8 becomes U+FFFD";
        } else {
            EXPECT_EQ(v, hostile[i]) << i;
        }
    }
}

TEST(QZMessageTest, ConfVersionThatIsNoNumberIsQuoted) {
    QZMessage::Fields f = SampleFields();
    // An all-digit version such as 1010 goes out as a bare JSON number. Written bare, 14a would
    // make the whole message unparsable.
    f.confVersion = "14a";
    EXPECT_TRUE(nlohmann::json::parse(QZMessage::Build(f))["confVersion"] == "14a");
}

TEST(QZMessageTest, SignIsLowercaseMd5OfTextAndKey) {
    // Text and key are joined with nothing between them, so "ab" and "c" hash as "abc".
    EXPECT_EQ(QZMessage::Sign("ab", "c"), "900150983cd24fb0d6963f7d28e17f72");  // MD5("abc")
    EXPECT_EQ(QZMessage::Sign("", ""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(QZMessage::Sign("中", "").size(), 32u);
}

TEST(QZMessageTest, TimeRoundsToTheNearestSecond) {
    EXPECT_EQ(QZMessage::RoundedUnixSeconds(100.4), 100);
    // A half rounds up; rounding halves to the even number would give 100 here.
    EXPECT_EQ(QZMessage::RoundedUnixSeconds(100.5), 101);
    EXPECT_EQ(QZMessage::RoundedUnixSeconds(100.9), 101);
}

TEST(QZValueTest, DefaultTextForms) {
    // A whole float loses its decimal point, and a bool is written with a capital letter. The
    // literal "task_1" guards against a char pointer converting to bool, which C++ prefers over a
    // conversion to std::string.
    const std::vector<std::pair<QZValue, std::string>> cases = {
        {QZValue(150.0f), "150"},  {QZValue(1.5f), "1.5"},     {QZValue(20), "20"},
        {QZValue(-3), "-3"},       {QZValue(12.25), "12.25"},  {QZValue(3.0), "3"},
        {QZValue(true), "True"},   {QZValue("task_1"), "task_1"}, {QZValue(std::string()), ""},
        {QZValue(7LL), "7"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(value.Text(), text);
}

TEST(QZInstallRequestTest, EveryValueIsEscaped) {
    QZInstallRequest::Facts f{"1150", "id-1", "GOOGLE_PLAY", "Pixel 7", "Android 13 (API 33)"};
    // The leading "Android " is cut from the system name, since osName already says it; the rest
    // is percent-encoded.
    EXPECT_EQ(QZInstallRequest::PathAndQuery(f),
              "/installs.do/loft/1150?id=id-1&network=GOOGLE_PLAY&country=CN&deviceName=Pixel%207&osName=android"
              "&osVersion=13%20%28API%2033%29");
    // The base address ends in a slash and the path begins with one; only one may remain.
    EXPECT_EQ(QZInstallRequest::Url("http://h:1/", f), "http://h:1" + QZInstallRequest::PathAndQuery(f));

    // An escaped slash keeps the app id in one path segment, and an escaped ampersand keeps the id
    // from adding a second country.
    QZInstallRequest::Facts evil{"11/../50", "x&country=US", "c#frag", "d?e", "Android a=b&c"};
    const std::string pq = QZInstallRequest::PathAndQuery(evil);
    EXPECT_EQ(pq,
              "/installs.do/loft/11%2F..%2F50?id=x%26country%3DUS&network=c%23frag&country=CN&deviceName=d%3Fe"
              "&osName=android&osVersion=a%3Db%26c");
}

TEST(QZDeviceInfoTest, TextureFormatRuns) {
    // Formats are sorted, freed of duplicates and written in uppercase hex. A run is its start and
    // its length, not its end: 26, 27, 28 gives 1A-3, and 1 to 17 gives 1-11 because 17 is 11 in
    // hex.
    const std::vector<std::pair<std::vector<int>, std::string>> cases = {
        {{}, ""},
        {{4}, "4"},
        {{1, 2, 3, 7, 10}, "1-3|7|A"},
        {{10, 3, 1, 2, 2, 7}, "1-3|7|A"},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, "1-11"},
        {{26, 27, 28, 30}, "1A-3|1E"},
    };
    for (const auto& [formats, text] : cases) EXPECT_EQ(QZDeviceInfo::EncodeTextureFormats(formats), text);
}

TEST(QZDeviceInfoTest, EightValuesInTheEventOrder) {
    QZDeviceInfo info;
    info.deviceModel = "model";
    info.operatingSystem = "os";
    info.systemMemoryMb = 4096;
    info.graphics = {"gpu", 512, "api", 8192, 50, {1, 2}};
    info.processorType = "cpu";
    // The last value joins two graphics numbers and the processor type with bars, which keeps the
    // list within the eight values that Track accepts.
    EXPECT_EQ(info.Values(), (std::vector<std::string>{"model", "os", "4096", "gpu", "512", "api", "1-2", "8192|50|cpu"}));
    EXPECT_EQ(QZDeviceInfo::Collect().Values().size(), 8u);
}

}  // namespace
