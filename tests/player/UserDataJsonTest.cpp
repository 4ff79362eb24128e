/*
 * Pins down the JSON form of the player record and how tolerantly it is read back. Writing is
 * compared with exact text, because key order, number form and escapes are all part of the format.
 * Reading starts from a record of absent values and replaces those it can use; a value of the
 * wrong type is passed over with a warning in the log and an entry in the optional report. Only
 * text that is no JSON object fails as a whole. LogCapture collects the log lines, so it has to be
 * created before the call it watches.
 */
#include "player/JsonTextWriter.h"
#include "player/UserDataJson.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A record with every field away from its default, nested records and awkward texts.
UserData LateRecord() {
    UserData r = UserData::Fresh();
    r.totalCoin = "123456789012345678901234567890";
    r.totalCoin_gain = "98765432109876543210";
    r.totalExp = 12.5f;
    r.gem = 700;
    r.cumulativeTime = 86400.25f;
    r.cumulativeOpenEggNum = 42;
    r.isOpenGuide = false;
    r.lastLeaveDate = DateTimeText::Make(2026, 12, 23, 8, 5, 9);
    r.lastSignInDate = DateTimeText::Make(2025, 2, 28, 23, 59, 59);
    r.signInNum = 3;
    r.welfareWatchAdsNum = 4;
    // Not exact in binary, like several floats here, so the round trip depends on enough digits
    // being written.
    r.welfareCDTime = 0.1f;
    r.babyGameBallCDTime = 1e20f;
    r.isFirstEnterGame = false;
    r.isGetFirstFreeAd = true;
    r.isGetFirstFreeCard = true;
    r.removeAds = true;
    r.isOkGuideStep1 = r.isOkGuideStep2 = r.isOkGuideStep3 = r.isOkGuideStep4 = r.isOkGuideAllOK = true;
    r.isHireManager = true;
    r.hireManagerLv = 30.0f;
    // The largest 32-bit integer, which must pass the range check on reading.
    r.goneCustomerCount = 2147483647;
    r.condition_qiandao_num = -5;
    r.condition_lixian_num = 6;
    r.condition_shipin_num = 7;
    r.curMissionId = 5;
    r.maxMissionId = 5;
    // Each optional text is absent in one entry and present in the other, so null and text both
    // make the round trip.
    r.missionClearDatas = std::vector<MissionClearData>{{1, "100", 3, std::nullopt}, {2, std::nullopt, 0, "1.5"}};
    r.customerCards = std::vector<CardStruct>{{1, 0, 0, true}, {1001, 3, 10, false}};
    r.roomDatas = std::vector<RoomData>{{"1", 100, 5, 20}, {"2", 2500, 6, 7}};
    r.curTasks = std::vector<std::string>{"2001", "quote \" back \\ tab\t 中文 🐾"};
    // Empty but present, which is written as [] and must not come back as absent, written as null.
    r.sentedTaskKeys = std::vector<std::string>{};
    r.babyGameBallNewGrade = -0.5f;
    r.visitorRateId = 2;
    r.visitorBuffTime = 59.9f;
    r.visitorBuffAllTime = 600.0f;
    r.totalGetCoinWithPig = 3.25e9f;
    r.isOpenLannes = true;
    return r;
}

TEST(UserDataJsonTest, FreshRecordIsWrittenInTheFixedForm) {
    // The whole text is compared, so a moved key, a float without its point or an added space
    // fails. Dates are month/day/year. Fresh lists are [], and welfareWatchAdsNum starts at 1
    // where an absent one is 0.
    const std::string expected =
        R"({"totalCoin":"0","totalCoin_gain":"0","totalExp":0.0,"gem":0,"cumulativeTime":0.0,)"
        R"("cumulativeOpenEggNum":0,"isOpenGuide":true,"lastLeaveDate":"01/01/0001 00:00:00",)"
        R"("lastSignInDate":"01/01/0001 00:00:00","signInNum":0,"welfareWatchAdsNum":1,"welfareCDTime":0.0,)"
        R"("babyGameBallCDTime":0.0,"isFirstEnterGame":true,"isGetFirstFreeAd":false,"isGetFirstFreeCard":false,)"
        R"("removeAds":false,"isOkGuideStep1":false,"isOkGuideStep2":false,"isOkGuideStep3":false,)"
        R"("isOkGuideStep4":false,"isOkGuideAllOK":false,"isHireManager":false,"hireManagerLv":-1.0,)"
        R"("goneCustomerCount":0,"condition_qiandao_num":0,"condition_lixian_num":0,"condition_shipin_num":0,)"
        R"("curMissionId":1,"maxMissionId":1,"missionClearDatas":[],"customerCards":[],"roomDatas":[],)"
        R"("curTasks":[],"sentedTaskKeys":[],"babyGameBallNewGrade":0.0,"visitorRateId":0,"visitorBuffTime":0.0,)"
        R"("visitorBuffAllTime":0.0,"totalGetCoinWithPig":0.0,"isOpenLannes":false})";
    EXPECT_EQ(UserDataJson::Write(UserData::Fresh()), expected);
}

TEST(UserDataJsonTest, AbsentListsAndTextsAreWrittenAsNull) {
    // Not Fresh(): here the lists have no value at all, which is what becomes null. An empty room
    // still gets the id "0" and levels of 1.
    UserData r;
    r.roomDatas = std::vector<RoomData>{RoomData{}};
    r.missionClearDatas = std::vector<MissionClearData>{MissionClearData{}};
    const std::string text = UserDataJson::Write(r);
    EXPECT_NE(text.find(R"("welfareWatchAdsNum":0,)"), std::string::npos);
    EXPECT_NE(text.find(R"("missionClearDatas":[{"id":0,"allIncome":null,"allCustomNum":0,"earningPower":null}],)"),
              std::string::npos);
    EXPECT_NE(text.find(R"("customerCards":null,"roomDatas":[{"id":"0","main_price_lv":1,"main_carrierNum_lv":1,)"
                        R"("main_speed_lv":1}],"curTasks":null,"sentedTaskKeys":null,)"),
              std::string::npos);
}

TEST(UserDataJsonTest, NestedRecordsAreWrittenInFieldOrder) {
    UserData r;
    r.customerCards = std::vector<CardStruct>{{1001, 3, 2, false}, {1, 0, 0, true}};
    // The closing brackets are part of the searched text, so a further field or entry would fail
    // the test.
    EXPECT_NE(UserDataJson::Write(r).find(
                  R"("customerCards":[{"Id":1001,"Exp":3,"Level":2,"IsDefault":false},{"Id":1,"Exp":0,"Level":0,"IsDefault":true}])"),
              std::string::npos);
}

TEST(UserDataJsonTest, FloatsHaveFifteenSignificantDigitsAndAPointOrExponent) {
    // Rows come in pairs around the limits of the plain form: 0.0001 stays plain and 1e-5 takes an
    // exponent, and 999999999999999 stays plain while 1e15 does not. A float is widened to double
    // before it is formatted, so 0.1f shows the digits of its rounding error. Whole numbers in
    // plain form get ".0", which keeps them apart from integers.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0.0"},           {-1.0, "-1.0"},         {0.1f, "0.100000001490116"},  // widened from float
        {1e20, "1E+20"},        {1e20f, "1.00000002004088E+20"}, {1e-5, "1E-05"},
        {0.0001, "0.0001"},     {700.0, "700.0"},        {123456.5, "123456.5"},
        {1e15, "1E+15"},        {999999999999999.0, "999999999999999.0"}, {3.25e9, "3250000000.0"},
        {-0.5, "-0.5"},         {1.0 / 3.0, "0.333333333333333"},
    };
    for (const auto& c : cases) EXPECT_EQ(JsonTextWriter::FormatFloat(c.value), c.text) << c.value;
}

TEST(UserDataJsonTest, StringsAreEscapedToPrintableAscii) {
    // Texts with control bytes give their length or count, since a plain literal would end at the
    // zero byte. "a\xff" and "b" are separate literals because the escape would otherwise take the
    // b as another hex digit. The paw, U+1F43E, lies beyond 16 bits and becomes a surrogate pair:
    // less 0x10000 it is 0xF43E, whose upper bits 0x3D give D83D and lower ten bits 0x3E give
    // DC3E. A byte that is not UTF-8 becomes U+FFFD.
    const struct {
        std::string in;
        const char* out;
    } cases[] = {
        {"plain 1-9 ~", R"("plain 1-9 ~")"},
        {"q\"b\\", R"("q\"b\\")"},
        {"\n\r\t\f\b", R"("\n\r\t\f\b")"},
        {std::string("\x01\x1f\x7f", 3), R"("\u0001\u001F\u007F")"},
        {std::string(1, '\0'), R"("\u0000")"},
        {"é中", R"("\u00E9\u4E2D")"},
        {"🐾", R"("\uD83D\uDC3E")"},
        {"a\xff" "b", R"("a\uFFFDb")"},
        {"/<>", R"("/<>")"},
        {"ab\"cd\nef\x01gh中ij\\", R"("ab\"cd\nef\u0001gh\u4E2Dij\\")"},  // plain runs between the others
    };
    for (const auto& c : cases) {
        std::string out;
        // Appends to what the string already holds and adds the enclosing quotes itself.
        JsonTextWriter::AppendEscaped(out, c.in);
        EXPECT_EQ(out, c.out);
    }
}

TEST(UserDataJsonTest, WrittenRecordReadsBackWithTheSameValues) {
    const UserData original = LateRecord();
    const auto read = UserDataJson::Read(UserDataJson::Write(original));
    ASSERT_TRUE(read.Ok()) << read.message;
    EXPECT_EQ(*read.value, original);
    // Comparing the texts as well shows that saving and loading again does not let the numbers
    // drift.
    EXPECT_EQ(UserDataJson::Write(*read.value), UserDataJson::Write(original));
}

TEST(UserDataJsonTest, ManagerLevelMinusOneIsWrittenAsFloatAndReadBack) {
    UserData r;
    r.hireManagerLv = -1.0f;
    const std::string text = UserDataJson::Write(r);
    // The comma belongs to the search, so the value must be exactly -1.0 and not the start of a
    // longer number.
    EXPECT_NE(text.find(R"("hireManagerLv":-1.0,)"), std::string::npos);
    r.hireManagerLv = 5.0f;
    const auto read = UserDataJson::Read(text);
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read.value->hireManagerLv, -1.0f);
}

TEST(UserDataJsonTest, MissingKeysKeepTheAbsentValuesAndUnknownKeysAreSkipped) {
    LogCapture log;
    // The unknown key holds an object with a list inside, so skipping it means passing over the
    // whole nested value and going on with curTasks.
    const auto read = UserDataJson::Read(R"({"gem":5,"fromALaterVersion":{"x":[1,2]},"curTasks":["2001"]})");
    ASSERT_TRUE(read.Ok());
    UserData expected;  // the absent values
    expected.gem = 5;
    expected.curTasks = std::vector<std::string>{"2001"};
    EXPECT_EQ(*read.value, expected);
    EXPECT_EQ(read.value->welfareWatchAdsNum, 0);
    EXPECT_FALSE(read.value->roomDatas.has_value());
    // Missing and unknown keys are both silent in the log; what was missing is told only through
    // the report.
    EXPECT_TRUE(log.Lines().empty());
}

// The report tells an import what the tolerant reader quietly filled in.
TEST(UserDataJsonTest, ReportNamesEveryMissingKeyAndNothingForAWholeRecord) {
    UserData whole = UserData::Fresh();
    // Every list of records gets an entry, because the keys inside an entry are checked only when
    // there is one.
    whole.roomDatas = std::vector<RoomData>{{"1", 3, 2, 1}};
    whole.customerCards = std::vector<CardStruct>{{101, 1, 2, false}};
    whole.missionClearDatas = std::vector<MissionClearData>{{1, "5", 2, "7"}};
    UserDataJson::Report report;
    ASSERT_TRUE(UserDataJson::Read(UserDataJson::Write(whole), &report).Ok());
    EXPECT_TRUE(report.Clean());

    ASSERT_TRUE(UserDataJson::Read(R"({"gem":5,"roomDatas":[{"id":"1","main_price_lv":3}],"later":1})", &report).Ok());
    // The unknown key "later" is no fault, so it does not count as ignored, and the exact count
    // below shows it is not listed as missing either.
    EXPECT_TRUE(report.ignored.empty());
    const auto& missing = report.missing;
    // The sum is 41: the 41 top-level keys less gem and roomDatas, plus the two levels the room
    // lacks. Adding a field to the record changes this number.
    EXPECT_EQ(missing.size(), 41u - 2u + 2u);  // every top-level key but two, and two of the room's
    for (const char* key : {"totalCoin", "isFirstEnterGame", "isOpenLannes", "roomDatas[0].main_carrierNum_lv",
                            "roomDatas[0].main_speed_lv"}) {
        EXPECT_NE(std::find(missing.begin(), missing.end(), key), missing.end()) << key;
    }
    EXPECT_EQ(std::find(missing.begin(), missing.end(), "gem"), missing.end());
}

TEST(UserDataJsonTest, NumbersAreTakenByTheirForm) {
    // The values are ones a float holds exactly, such as 2.5E1 for 25, so the checks can compare
    // for equality.
    const auto read = UserDataJson::Read(
        R"({"totalExp":3,"cumulativeTime":2.5E1,"welfareCDTime":1e2,"hireManagerLv":-1,"gem":700,"signInNum":-2})");
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read.value->totalExp, 3.0f);  // float fields take integers too
    EXPECT_EQ(read.value->cumulativeTime, 25.0f);
    EXPECT_EQ(read.value->welfareCDTime, 100.0f);
    EXPECT_EQ(read.value->hireManagerLv, -1.0f);
    EXPECT_EQ(read.value->gem, 700);
    EXPECT_EQ(read.value->signInNum, -2);
}

TEST(UserDataJsonTest, ValuesOfTheWrongTypeKeepTheAbsentValueWithAWarning) {
    // Each case has one bad value, and the key must be named in the warning. 4294967296 is 2 to
    // the 32nd and would become 0 if it were simply cut to 32 bits; -2147483649 is one below the
    // lowest integer. The date 02/30/2024 has the right form but names no real day, and a date may
    // not be null, unlike texts and lists.
    const struct {
        const char* json;
        const char* warnedKey;
    } cases[] = {
        {R"({"gem":"70"})", "\"gem\""},
        {R"({"gem":5.0})", "\"gem\""},                        // integer fields take integers only
        {R"({"gem":4294967296})", "\"gem\""},                 // beyond 32 bits
        {R"({"gem":-2147483649})", "\"gem\""},
        {R"({"totalExp":"1.5"})", "\"totalExp\""},
        {R"({"totalExp":1e300})", "\"totalExp\""},            // no float holds it
        {R"({"isOpenGuide":1})", "\"isOpenGuide\""},
        {R"({"totalCoin":12})", "\"totalCoin\""},
        {R"({"lastLeaveDate":"yesterday"})", "\"lastLeaveDate\""},
        {R"({"lastLeaveDate":"02/30/2024 10:00:00"})", "\"lastLeaveDate\""},
        {R"({"lastLeaveDate":null})", "\"lastLeaveDate\""},
        {R"({"roomDatas":{"id":"1"}})", "\"roomDatas\""},
        {R"({"curTasks":"2001"})", "\"curTasks\""},
    };
    const UserData absent;
    for (const auto& c : cases) {
        // Created anew for each case, so the count below covers this case's lines alone.
        LogCapture log;
        UserDataJson::Report report;
        const auto read = UserDataJson::Read(c.json, &report);
        ASSERT_TRUE(read.Ok()) << c.json;
        EXPECT_EQ(*read.value, absent) << c.json;
        // Exactly one entry here and one line in the log: the same fault goes to both places and
        // is not repeated.
        ASSERT_EQ(report.ignored.size(), 1u) << c.json;
        EXPECT_NE(report.ignored[0].find(c.warnedKey), std::string::npos) << report.ignored[0];
        ASSERT_EQ(log.Lines().size(), 1u) << c.json;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        EXPECT_NE(log.Lines()[0].text.find(c.warnedKey), std::string::npos) << log.Lines()[0].text;
    }
}

TEST(UserDataJsonTest, BadListEntriesAreLeftOutAndTheRestKept) {
    LogCapture log;
    // Five things are wrong: the null and the 7 among the rooms, the text as a speed level, and
    // the null and the 5 among the tasks. The unknown key "extra" and the missing levels add no
    // line. A room with one bad field is kept, with that field at its absent value of 1.
    const auto read = UserDataJson::Read(
        R"({"roomDatas":[{"id":"1","main_price_lv":3},null,7,{"id":"2","main_speed_lv":"x","extra":1}],)"
        R"("curTasks":["2001",null,5,"2002"]})");
    ASSERT_TRUE(read.Ok());
    ASSERT_TRUE(read.value->roomDatas.has_value());
    EXPECT_EQ(*read.value->roomDatas, (std::vector<RoomData>{{"1", 3, 1, 1}, {"2", 1, 1, 1}}));
    EXPECT_EQ(*read.value->curTasks, (std::vector<std::string>{"2001", "2002"}));
    EXPECT_EQ(log.Lines().size(), 5u);
    // The index counts entries in the JSON, not those kept: this room is fourth in the text but
    // second in the result.
    EXPECT_TRUE(log.Contains("\"roomDatas[3].main_speed_lv\""));
    EXPECT_TRUE(log.Contains("\"curTasks[2]\""));
}

TEST(UserDataJsonTest, NullIsAcceptedForTextsAndLists) {
    LogCapture log;
    const auto read = UserDataJson::Read(
        R"({"totalCoin":null,"roomDatas":null,"missionClearDatas":[{"id":3,"allIncome":null,"earningPower":"9"}]})");
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read.value->totalCoin, "0");  // a coin text never becomes absent
    EXPECT_FALSE(read.value->roomDatas.has_value());
    // The entry has no allCustomNum, so that stays 0, while the null income stays absent.
    EXPECT_EQ(*read.value->missionClearDatas, (std::vector<MissionClearData>{{3, std::nullopt, 0, "9"}}));
    EXPECT_TRUE(log.Lines().empty());
    // Quietly, but an import must know: the game's own saves never hold a null coin text.
    UserDataJson::Report report;
    // The result is dropped on purpose, as only the report matters here.
    UserDataJson::Read(R"({"totalCoin":null,"roomDatas":null})", &report);
    // Comparing the whole list also shows that the null roomDatas is not reported, since absence
    // is a proper state for a list.
    EXPECT_EQ(report.ignored, std::vector<std::string>{"\"totalCoin\" is null; it keeps \"0\""});
}

TEST(UserDataJsonTest, TextThatIsNoJsonObjectIsATypedFailure) {
    // The two errors split at the parser: broken text, a cut-off object or a byte that is not
    // UTF-8 is NotJson, while well-formed JSON whose outermost value is a list, null or a string
    // is NotRecord.
    const struct {
        const char* text;
        SaveError error;
    } cases[] = {
        {"", SaveError::NotJson},
        {"not json", SaveError::NotJson},
        {R"({"gem":5)", SaveError::NotJson},
        {"{\"curTasks\":[\"\xff\"]}", SaveError::NotJson},
        {"[1,2]", SaveError::NotRecord},
        {"null", SaveError::NotRecord},
        {"\"text\"", SaveError::NotRecord},
    };
    for (const auto& c : cases) {
        const auto read = UserDataJson::Read(c.text);
        EXPECT_FALSE(read.Ok()) << c.text;
        EXPECT_EQ(read.error, c.error) << c.text;
        EXPECT_FALSE(read.message.empty());
    }
}

// JSON has no way to write NaN or infinity, so a replacement is needed for the save to stay
// readable. It is the field's own absent value, -1.0 for the manager level and 0.0 for the time,
// and each replacement leaves one line in the log.
TEST(UserDataJsonTest, NonFiniteFloatsAreSavedAsTheAbsentValue) {
    LogCapture log;
    UserData r;
    r.hireManagerLv = std::numeric_limits<float>::quiet_NaN();
    r.welfareCDTime = std::numeric_limits<float>::infinity();
    const std::string text = UserDataJson::Write(r);
    EXPECT_NE(text.find(R"("hireManagerLv":-1.0,)"), std::string::npos);
    EXPECT_NE(text.find(R"("welfareCDTime":0.0,)"), std::string::npos);
    EXPECT_TRUE(UserDataJson::Read(text).Ok());
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(UserDataJsonTest, IndentKeepsKeyOrder) {
    const auto indented = UserDataJson::Indent(UserDataJson::Write(UserData::Fresh()));
    ASSERT_TRUE(indented.Ok());
    // rfind with position 0 looks only at the very start, so 0 means the text begins this way. A
    // parser that sorted its keys would put babyGameBallCDTime ahead of totalCoin and fail here.
    EXPECT_EQ(indented.value->rfind("{\n  \"totalCoin\": \"0\",\n  \"totalCoin_gain\": \"0\",", 0), 0u);
    EXPECT_EQ(UserDataJson::Indent("{").error, SaveError::NotJson);
}

}  // namespace
