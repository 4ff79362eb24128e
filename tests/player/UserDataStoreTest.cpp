/*
 * Checks the path of a player record into and out of the store: Save turns it into JSON, enciphers
 * it and writes the text with a flag, and Load undoes that. Other tests cover failures: an
 * unreadable text is moved to a numbered key, a wrong cipher setting leaves everything in place,
 * and a faulty backup is refused. Each test has its own fixture and store, and the UserDataStore
 * objects are mostly short-lived wrappers that pass state on through the KeyValueStore.
 */
#include "engine/store/KeyValueStore.h"
#include "player/SaveCodec.h"
#include "player/UserDataJson.h"
#include "player/UserDataStore.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class UserDataStoreTest : public ::testing::Test {
protected:
    void SetUp() override { m_store.OpenInMemory(); }

    static UserData Played() {
        UserData r = UserData::Fresh();
        r.totalCoin = "123456789012345678901234567890";
        r.gem = 70;
        r.hireManagerLv = 3.0f;
        // The save keeps whole seconds, so the extra 750 milliseconds are lost: 8:15:30.750 comes
        // back as 8:15:30.
        r.lastLeaveDate = DateTimeText::Make(2026, 12, 23, 8, 15, 30) + std::chrono::milliseconds(750);
        r.roomDatas = std::vector<RoomData>{{"1", 30, 4, 5}, {"2", 1, 1, 1}};
        r.customerCards = std::vector<CardStruct>{{1, 0, 0, true}, {101, 2, 3, false}};
        // Task keys come back from an enciphered save but are dropped when a plain one is loaded,
        // so the tests can tell the two paths apart.
        r.curTasks = std::vector<std::string>{"2001", "3005"};
        return r;
    }

    KeyValueStore m_store;
};

TEST_F(UserDataStoreTest, SavedRecordLoadsWithTheSameValuesCutToWholeSeconds) {
    const UserData saved = Played();
    ASSERT_TRUE(UserDataStore(m_store).Save(saved));
    EXPECT_EQ(m_store.GetInt(UserDataStore::kKeyEncrypted, 0), 1);
    // The JSON of a record contains a brace, so its absence shows that the text is not stored in
    // the clear.
    EXPECT_EQ(m_store.GetString(UserDataStore::kKeyUserData).find('{'), std::string::npos);

    UserData loaded = UserData::Fresh();
    EXPECT_EQ(UserDataStore(m_store).Load(loaded), LoadOutcome::Loaded);
    UserData expected = saved;
    expected.lastLeaveDate = std::chrono::floor<std::chrono::seconds>(saved.lastLeaveDate);
    EXPECT_EQ(loaded, expected);
}

TEST_F(UserDataStoreTest, SaveSurvivesReopeningTheDataDir) {
    // The process id keeps test runs going on at the same time out of each other's directory; the
    // removal below clears what an earlier run may have left.
    const fs::path dir = fs::temp_directory_path() / ("pawlor_store_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    {
        KeyValueStore disk;
        std::string error;
        ASSERT_TRUE(disk.Open(dir.string(), &error)) << error;
        ASSERT_TRUE(UserDataStore(disk).Save(Played()));
        // Closed before the second store opens the directory, so the record has to come from the
        // files.
        disk.Close();
    }
    KeyValueStore disk;
    std::string error;
    ASSERT_TRUE(disk.Open(dir.string(), &error)) << error;
    UserData loaded = UserData::Fresh();
    EXPECT_EQ(UserDataStore(disk).Load(loaded), LoadOutcome::Loaded);
    EXPECT_EQ(loaded.gem, 70);
    disk.Close();
    fs::remove_all(dir);
}

TEST_F(UserDataStoreTest, NoSaveLeavesTheFreshRecord) {
    m_store.SetString(UserDataStore::kKeyUserData, "");
    UserData record = UserData::Fresh();
    EXPECT_EQ(UserDataStore(m_store).Load(record), LoadOutcome::NoSave);
    EXPECT_EQ(record, UserData::Fresh());
}

TEST_F(UserDataStoreTest, PlainSaveFromBeforeEncipheringLoadsWithoutItsTasks) {
    const UserData old = Played();
    // Writes the text without the flag; a save with no flag set is read as plain JSON.
    m_store.SetString(UserDataStore::kKeyUserData, UserDataJson::Write(old));
    UserData record = UserData::Fresh();
    EXPECT_EQ(UserDataStore(m_store).Load(record), LoadOutcome::LoadedPlain);
    EXPECT_EQ(record.gem, 70);
    EXPECT_EQ(record.roomDatas, old.roomDatas);
    EXPECT_FALSE(record.curTasks.has_value());
}

TEST_F(UserDataStoreTest, UnreadableSavesAreQuarantinedAndNeverOverwritten) {
    const std::string good = *SaveCodec().Encode(UserDataJson::Write(Played())).value;
    const std::string otherKey = *SaveCodec({"Another-key-of-24-chars!", "90713524"}).Encode("{}").value;
    const std::string notRecord = *SaveCodec().Encode("[1,2,3]").value;
    // Each text fails in its own way: no base64, cut short, enciphered with another key, an array
    // where an object is needed, and plain JSON without its closing brace under flag 0.
    const struct {
        std::string stored;
        int encrypted;
    } broken[] = {
        {"%%% not base64 %%%", 1}, {good.substr(0, good.size() - 8), 1}, {otherKey, 1},
        {notRecord, 1},            {"{\"gem\":70", 0},
    };
    int number = 0;
    for (const auto& b : broken) {
        ++number;
        m_store.SetString(UserDataStore::kKeyUserData, b.stored);
        m_store.SetInt(UserDataStore::kKeyEncrypted, b.encrypted);
        // A new capture in each round, so that exactly one line has to come from this load.
        LogCapture log;
        UserData record = UserData::Fresh();
        EXPECT_EQ(UserDataStore(m_store).Load(record), LoadOutcome::Quarantined) << b.stored;
        EXPECT_EQ(record, UserData::Fresh());
        // Quarantine keys count up from 1, and no round clears the earlier ones, so the third
        // broken text lands in myUserData4_broken_3.
        const std::string key = "myUserData4_broken_" + std::to_string(number);
        EXPECT_EQ(m_store.GetString(key), b.stored);
        // The text is moved, not copied: the main key is gone, so a later Save does not write over
        // the only copy.
        EXPECT_FALSE(m_store.HasKey(UserDataStore::kKeyUserData));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find(key), std::string::npos);
    }
    // Earlier quarantined texts are all still there.
    EXPECT_EQ(m_store.GetString("myUserData4_broken_1"), broken[0].stored);
    EXPECT_EQ(UserDataStore(m_store).QuarantinedText(2), broken[1].stored);
    EXPECT_FALSE(UserDataStore(m_store).QuarantinedText(6).has_value());

    // The next save writes the main key again and leaves the quarantine alone.
    ASSERT_TRUE(UserDataStore(m_store).Save(UserData::Fresh()));
    EXPECT_EQ(m_store.GetString("myUserData4_broken_3"), otherKey);
}

TEST_F(UserDataStoreTest, SaveWithBadCipherSettingsKeepsThePreviousSave) {
    ASSERT_TRUE(UserDataStore(m_store).Save(Played()));
    const std::string before = m_store.GetString(UserDataStore::kKeyUserData);
    LogCapture log;
    // The nine-character key is refused before the stored text is replaced, so the old save
    // survives the failed one.
    EXPECT_FALSE(UserDataStore(m_store, {"too short", "90713524"}).Save(UserData::Fresh()));
    EXPECT_EQ(m_store.GetString(UserDataStore::kKeyUserData), before);
    EXPECT_TRUE(log.Contains("24 characters"));
}

TEST_F(UserDataStoreTest, CipherSettingsOfTheWrongLengthNeitherQuarantineNorReplaceTheSave) {
    ASSERT_TRUE(UserDataStore(m_store).Save(Played()));
    const std::string before = m_store.GetString(UserDataStore::kKeyUserData);
    // One character short in each pair: a 23-character key, then a 7-character second part.
    for (const SaveCipher& wrong : {SaveCipher{"quomvabzilwedhoxfungar5", "90713524"},
                                    SaveCipher{"quomvabzilwedhoxfungar58", "9071352"}}) {
        UserDataStore saves(m_store, wrong);
        UserData record = UserData::Fresh();
        // Wrong settings say nothing about the stored text, so Load reports them apart and does
        // not quarantine a save that the right pair can still read.
        EXPECT_EQ(saves.Load(record), LoadOutcome::BadCipher);
        EXPECT_EQ(record, UserData::Fresh());
        SaveError why = SaveError::None;
        EXPECT_FALSE(saves.Save(Played(), &why));
        EXPECT_EQ(why, SaveError::BadCipherSettings);
        EXPECT_EQ(m_store.GetString(UserDataStore::kKeyUserData), before);
        EXPECT_FALSE(saves.QuarantinedText(1).has_value());
    }
    // The right pair still reads the save, which was never moved.
    UserData loaded = UserData::Fresh();
    EXPECT_EQ(UserDataStore(m_store).Load(loaded), LoadOutcome::Loaded);
    EXPECT_EQ(loaded.gem, 70);
    // Starts with an error so that None afterwards proves that Save wrote it.
    SaveError why = SaveError::BadCipherSettings;
    EXPECT_TRUE(UserDataStore(m_store).Save(loaded, &why));
    EXPECT_EQ(why, SaveError::None);
}

TEST_F(UserDataStoreTest, ExportAndImportABackup) {
    UserDataStore saves(m_store);
    EXPECT_EQ(saves.ExportBackup().error, SaveError::NoSave);
    ASSERT_TRUE(saves.Save(Played()));
    const std::string backup = *saves.ExportBackup().value;
    EXPECT_EQ(backup, m_store.GetString(UserDataStore::kKeyUserData));

    ASSERT_TRUE(saves.Save(UserData::Fresh()));
    // A line break at the end, as a text file may have, is cut off: the stored text equals the
    // backup without it.
    const auto imported = saves.ImportBackup(backup + "\n");
    ASSERT_TRUE(imported.Ok()) << imported.message;
    EXPECT_EQ(imported.value->record.gem, 70);
    EXPECT_EQ(m_store.GetString(UserDataStore::kKeyUserData), backup);
    EXPECT_EQ(saves.ReadStored().value->gem, 70);
}

TEST_F(UserDataStoreTest, BadBackupLeavesTheSaveUntouched) {
    UserDataStore saves(m_store);
    ASSERT_TRUE(saves.Save(Played()));
    const std::string before = m_store.GetString(UserDataStore::kKeyUserData);
    // Plain JSON of a good record is refused too, since a backup must be enciphered. The last two
    // decipher well but hold no JSON and a bare number in place of a record.
    for (const std::string& bad : {std::string("garbage"), std::string(""), UserDataJson::Write(Played()),
                                   *SaveCodec().Encode("not json").value, *SaveCodec().Encode("42").value}) {
        EXPECT_FALSE(saves.ImportBackup(bad).Ok()) << bad;
        EXPECT_EQ(m_store.GetString(UserDataStore::kKeyUserData), before);
        EXPECT_EQ(m_store.GetInt(UserDataStore::kKeyEncrypted), 1);
    }
}

TEST_F(UserDataStoreTest, LoadRepairsWhatTheGameCannotWorkWithAndSaysSo) {
    UserData spoiled = Played();
    spoiled.gem = -50;
    spoiled.totalCoin = "abc";
    // Save writes the negative gems and the coin text unchecked. The repair happens in Load, field
    // by field, and the outcome is still Loaded, so the log is what tells of it.
    ASSERT_TRUE(UserDataStore(m_store).Save(spoiled));
    LogCapture log;
    UserData loaded = UserData::Fresh();
    EXPECT_EQ(UserDataStore(m_store).Load(loaded), LoadOutcome::Loaded);
    EXPECT_EQ(loaded.gem, 0);
    EXPECT_EQ(loaded.totalCoin, "0");
    EXPECT_EQ(loaded.roomDatas, Played().roomDatas);
    EXPECT_TRUE(log.Contains("\"gem\" = -50 is negative"));
    EXPECT_TRUE(log.Contains("\"totalCoin\" = \"abc\" is not a number"));
}

TEST_F(UserDataStoreTest, ImportRefusesWhatTheGameWouldRepairOrFillIn) {
    UserDataStore saves(m_store);
    ASSERT_TRUE(saves.Save(Played()));
    const std::string before = m_store.GetString(UserDataStore::kKeyUserData);
    UserData negative = Played();
    negative.gem = -50;
    std::string wrongType = UserDataJson::Write(Played());
    // Replaces the 8 characters of "gem":70 with "gem":"70", which turns the number into a string.
    wrongType.replace(wrongType.find("\"gem\":70"), 8, "\"gem\":\"70\"");
    // Each JSON is enciphered with the right pair below, so the refusal comes from its content:
    // missing fields, a negative count and a wrong type.
    const struct {
        std::string json;
        const char* says;
    } cases[] = {
        {R"({"gem":5})", "it has no totalCoin, totalCoin_gain, totalExp"},
        {UserDataJson::Write(negative), "\"gem\" = -50 is negative"},
        {wrongType, "\"gem\" holds string"},
    };
    for (const auto& c : cases) {
        const auto imported = saves.ImportBackup(*SaveCodec().Encode(c.json).value);
        ASSERT_FALSE(imported.Ok()) << c.json;
        EXPECT_EQ(imported.error, SaveError::NeedsRepair);
        EXPECT_NE(imported.message.find(c.says), std::string::npos) << imported.message;
        EXPECT_EQ(m_store.GetString(UserDataStore::kKeyUserData), before);
        EXPECT_EQ(saves.ReplacedCount(), 0);
    }
}

TEST_F(UserDataStoreTest, ImportKeepsEveryReplacedSaveAndGivesTheLatestBack) {
    UserDataStore saves(m_store);
    EXPECT_EQ(saves.PreviousBackup().error, SaveError::NoSave);
    const std::string backup = *SaveCodec().Encode(UserDataJson::Write(UserData::Fresh())).value;
    // Over nothing: nothing to keep.
    auto imported = saves.ImportBackup(backup);
    ASSERT_TRUE(imported.Ok()) << imported.message;
    EXPECT_EQ(imported.value->replacedKey, "");
    // Over a plain save from before enciphering: it comes back as the game would load it.
    m_store.SetString(UserDataStore::kKeyUserData, UserDataJson::Write(Played()));
    m_store.SetInt(UserDataStore::kKeyEncrypted, 0);
    imported = saves.ImportBackup(backup);
    ASSERT_TRUE(imported.Ok()) << imported.message;
    EXPECT_EQ(imported.value->replacedKey, "myUserData4_replaced_1");
    // The kept text is plain, but PreviousBackup hands it back enciphered and without its task
    // keys, so it can be decoded like an exported backup.
    const auto previous = saves.PreviousBackup();
    ASSERT_TRUE(previous.Ok()) << previous.message;
    const auto record = UserDataJson::Read(*SaveCodec().Decode(*previous.value).value);
    EXPECT_EQ(record.value->gem, 70);
    EXPECT_FALSE(record.value->curTasks.has_value());
    // Over an enciphered save: kept as it was stored, and the older one stays.
    ASSERT_TRUE(saves.Save(Played()));
    const std::string game = m_store.GetString(UserDataStore::kKeyUserData);
    imported = saves.ImportBackup(backup);
    ASSERT_TRUE(imported.Ok()) << imported.message;
    EXPECT_EQ(imported.value->replacedKey, "myUserData4_replaced_2");
    // Replaced saves are numbered, and the latest one is handed back; an enciphered one comes back
    // unchanged.
    EXPECT_EQ(*saves.PreviousBackup().value, game);
    EXPECT_EQ(saves.ReplacedCount(), 2);
    // The conversion in PreviousBackup did not touch the stored copy, which is still the plain
    // text with its tasks.
    EXPECT_EQ(m_store.GetString("myUserData4_replaced_1"), UserDataJson::Write(Played()));
    EXPECT_EQ(m_store.GetString(UserDataStore::kKeyUserData), backup);
}

TEST_F(UserDataStoreTest, ExportOfAPlainSaveIsEncipheredAsTheGameWouldLoadIt) {
    m_store.SetString(UserDataStore::kKeyUserData, UserDataJson::Write(Played()));
    const auto backup = UserDataStore(m_store).ExportBackup();
    ASSERT_TRUE(backup.Ok());
    // Decoding with the default codec shows that the export was enciphered, though the stored text
    // was plain.
    const auto record = UserDataJson::Read(*SaveCodec().Decode(*backup.value).value);
    EXPECT_EQ(record.value->gem, 70);
    EXPECT_FALSE(record.value->curTasks.has_value());
}

}  // namespace
