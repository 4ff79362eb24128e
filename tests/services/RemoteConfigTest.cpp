/*
 * Checks how a setting is looked up and how a device gets its experiment group. RemoteConfig
 * prefers a non-empty fetched value from KeyValueStore and falls back to defaults parsed from a
 * plist. AbTest works in two steps, InstallInit and then LoginInit, and leaves its result in
 * ABTYPE and confVersion. Both keep static state and share one store, so the fixtures clear the
 * store and call Reset before each test.
 */
#include "engine/native/DesktopPlugin.h"
#include "engine/native/NativeBridge.h"
#include "engine/store/KeyValueStore.h"
#include "services/AbTest.h"
#include "services/RemoteConfig.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

std::string Config(const std::string& rows) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><array>" + rows + "</array></plist>";
}

// Id and value are inserted as they are, so they must not contain characters that XML reserves,
// such as < or &.
std::string Row(const std::string& id, const std::string& value) {
    return "<dict><key>ConfigId</key><string>" + id + "</string><key>DefaultValue</key><string>" + value +
           "</string></dict>";
}

class Remote : public ::testing::Test {
protected:
    // The defaults stay loaded in static state. Without the Reset, rows loaded by one test would
    // answer the lookups of the next.
    void SetUp() override {
        KeyValueStore::Shared().DeleteAll();
        RemoteConfig::Reset();
    }
    void TearDown() override { RemoteConfig::Reset(); }
    // Stands in for a finished fetch by writing the value straight to the store under the prefix
    // that the lookup reads.
    static void Fetched(const std::string& key, const std::string& value) {
        KeyValueStore::Shared().SetString(std::string(RemoteConfig::prefPrefix) + key, value);
    }
};

TEST_F(Remote, TheShippedDefaultsHoldTheExperimentGroup) {
    EXPECT_FALSE(RemoteConfig::IsInited());
    LogCapture log;
    // No defaults were loaded by hand, so this first lookup has to bring in the shipped ones by
    // itself.
    EXPECT_EQ(RemoteConfig::GetRemoteConfigFacebookExperimentGroup(), "control");
    EXPECT_TRUE(log.Contains("RemoteConfig Zenthe - Local Value Found : [experiment_group, control]"));
    Fetched("experiment_group", "b");
    // IsInited follows this stored flag and not the loading of the defaults.
    KeyValueStore::Shared().SetInt(RemoteConfig::remoteConfigInitKey, 1);
    EXPECT_TRUE(RemoteConfig::IsInited());
    EXPECT_EQ(RemoteConfig::GetRemoteConfigFacebookExperimentGroup(), "b");
    EXPECT_TRUE(log.Contains("RemoteConfig Zenthe - Remote Value Found : [experiment_group, b]"));
}

TEST_F(Remote, AFetchedValueWinsUnlessItIsEmpty) {
    ASSERT_TRUE(RemoteConfig::LoadDefaults(Config(Row("speed", "2") + Row("rate", "0.5") + Row("name", "x"))));
    Fetched("speed", "7");
    Fetched("rate", "");
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValue("speed"), "7");
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValue("rate"), "0.5") << "an empty fetched value falls back";
    LogCapture log;
    // A missing key gives nullopt, which a caller can tell apart from a value that is present.
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValue("missing"), std::nullopt);
    EXPECT_TRUE(log.Contains("RemoteConfig Zenthe - Value Not Found : missing"));
    EXPECT_EQ(RemoteConfig::GetRemoteConfigFacebookExperimentGroup(), std::nullopt) << "no experiment_group row";
}

TEST_F(Remote, NumbersReadAsZeroWhenMissingOrNotNumbers) {
    // The big value, 99999999999, is above 2147483647, the largest 32-bit int. It has to read as 0
    // instead of wrapping to some other number.
    ASSERT_TRUE(RemoteConfig::LoadDefaults(Config(Row("speed", "2") + Row("rate", "0.5") + Row("name", "x") +
                                                  Row("big", "99999999999"))));
    LogCapture log;
    EXPECT_EQ(RemoteConfig::GetRemoteConfigIntValue("speed"), 2);
    EXPECT_FLOAT_EQ(RemoteConfig::GetRemoteConfigFloatValue("rate"), 0.5f);
    EXPECT_EQ(RemoteConfig::GetRemoteConfigIntValue("missing"), 0);
    EXPECT_EQ(RemoteConfig::GetRemoteConfigIntValue("name"), 0);
    EXPECT_EQ(RemoteConfig::GetRemoteConfigIntValue("rate"), 0) << "not a whole number";
    EXPECT_EQ(RemoteConfig::GetRemoteConfigIntValue("big"), 0) << "out of range";
    EXPECT_EQ(RemoteConfig::GetRemoteConfigFloatValue("name"), 0.0f);
    EXPECT_TRUE(log.Contains("RemoteConfig Zenthe - Get Remote Config Int Value : speed"));
    // The plus sign is part of the logged text.
    EXPECT_TRUE(log.Contains("RemoteConfig Zenthe - Get Remote Config Float Value + rate"));
    EXPECT_TRUE(log.Contains("value of name is not an integer, read as 0: x"));
}

TEST_F(Remote, AnUnreadableDefaultsFileLeavesFetchedValuesWorking) {
    // Covers an unclosed document, empty text, a cut one and a well-formed one of the wrong shape.
    // The first 40 characters of Config reach just past the XML declaration, to the opening
    // bracket of the plist tag. The last document parses as XML but holds a string where the array
    // of rows belongs.
    for (const std::string& bad : {std::string("<plist><array>"), std::string(""), Config("").substr(0, 40),
                                   std::string("<plist version=\"1.0\"><string>x</string></plist>")}) {
        LogCapture log;
        EXPECT_FALSE(RemoteConfig::LoadDefaults(bad)) << bad;
        EXPECT_TRUE(log.Contains("cannot be read")) << bad;
    }
    Fetched("speed", "3");
    EXPECT_EQ(RemoteConfig::GetRemoteConfigIntValue("speed"), 3);
    // The shipped defaults do have this row, so nullopt shows that a failed load still counts as
    // the one load and nothing replaces it.
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValue("experiment_group"), std::nullopt) << "the defaults are read once";
}

TEST_F(Remote, RowsWithoutAKeyAreSkipped) {
    LogCapture log;
    // One bad entry must not cost the others: the load still succeeds, and both the row without an
    // id and the integer are only logged. For a repeated id the first row wins.
    ASSERT_TRUE(RemoteConfig::LoadDefaults(Config("<dict><key>DefaultValue</key><string>1</string></dict>" +
                                                  Row("a", "first") + Row("a", "second") + "<integer>3</integer>")));
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValue("a"), "first");
    EXPECT_TRUE(log.Contains("without ConfigId"));
    EXPECT_TRUE(log.Contains("1 entries are not dictionaries"));
}

class Ab : public ::testing::Test {
protected:
    void SetUp() override {
        KeyValueStore::Shared().DeleteAll();
        AbTest::Reset();
    }
    // The bridge is shared by the whole process, so the plugin is taken out again and does not
    // reach the next test.
    void TearDown() override {
        AbTest::Reset();
        NativeBridge::Instance().SetPlugin(nullptr);
    }
    // Sets the device id through the store and installs a plugin on that store. Call it after
    // DeleteAll, which would wipe the id.
    void Device(const std::string& id) {
        KeyValueStore::Shared().SetString(DesktopPlugin::kDeviceIdKey, id);
        plugin = std::make_shared<DesktopPlugin>(KeyValueStore::Shared(), DesktopPlugin::Network::Wifi, "");
        NativeBridge::Instance().SetPlugin(plugin);
    }
    std::shared_ptr<DesktopPlugin> plugin;
};

// The switch is not touched here, so this also shows that Reset leaves it off. InstallInit then
// writes no sign and LoginInit keeps the standard version.
TEST_F(Ab, WithTheSwitchOffNobodyIsInTheExperiment) {
    Device("00000000-0000-4000-8000-000000000001");
    AbTest::InstallInit();
    AbTest::LoginInit();
    EXPECT_EQ(AbTest::confVersion, "1010");
    EXPECT_EQ(AbTest::ABTYPE, "");
    EXPECT_FALSE(KeyValueStore::Shared().HasKey(AbTest::ABTESTSIGN));
}

TEST_F(Ab, TheDeviceIdTailDecidesTheGroupOnce) {
    struct Case {
        const char* deviceId;
        bool installedInExperiment;
        const char* type;
        const char* version;
    } cases[] = {
        {"5f0c2a1e-77aa-4b1c-9d3e-0000000abc01", true, "a", "1401"},
        {"5f0c2a1e-77aa-4b1c-9d3e-0000000ABC10", true, "b", "1400"},
        {"ffffff", true, "a", "1401"},
        {"5f0c2a1e-77aa-4b1c-9d3e-0000000abc01", false, "c", "1402"},
        {"12345", true, "", "1010"},          // too short: no group
        {"device-xyz-00000g", true, "", "1010"},  // not hexadecimal at its end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deviceId);
        KeyValueStore::Shared().DeleteAll();
        AbTest::Reset();
        Device(c.deviceId);
        AbTest::IsOpenABTest = true;
        // InstallInit must run with the switch on and before LoginInit. A device that skips it was
        // installed outside the experiment and gets c, whatever its id says.
        if (c.installedInExperiment) AbTest::InstallInit();
        AbTest::LoginInit();
        EXPECT_EQ(AbTest::ABTYPE, c.type);
        EXPECT_EQ(AbTest::confVersion, c.version);
    }
    // Decided once per process: a later login keeps the group.
    KeyValueStore::Shared().DeleteAll();
    AbTest::Reset();
    Device("aaaaaa");
    AbTest::IsOpenABTest = true;
    AbTest::LoginInit();
    ASSERT_EQ(AbTest::ABTYPE, "c");
    // The late install mark would put this id into a group by its tail, but the c already decided
    // has to stay.
    AbTest::InstallInit();
    AbTest::LoginInit();
    EXPECT_EQ(AbTest::ABTYPE, "c");
}

}  // namespace
