#include "TrackingTestSupport.h"

#include "support/LogCapture.h"

#include <unistd.h>

namespace {

using Log = QZBrokenNetworkLog;

// The number ends up in the action, so Msg(3) shows as "e3" in QueuedActions and tests can follow
// the order by number.
std::string Msg(int n) { return R"({"app":"1150","events":[{"action":"e)" + std::to_string(n) + R"(","time":"1"}]})"; }

class QueueTest : public TrackingTest {};

TEST_F(QueueTest, StoredFormSplitsAtTheSeparatorAndDropsEmptyParts) {
    // The separator also follows the last message, so Split has to drop the empty part behind it.
    // In the third case the six plus signs in a row are two separators with an empty part between
    // them.
    EXPECT_EQ(Log::Join({"a", "b"}), "a+++b+++");
    EXPECT_EQ(Log::Split("a+++b+++"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Log::Split("+++a++++++b"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(Log::Split("").empty());
    EXPECT_TRUE(Log::Split("+++").empty());
}

std::vector<std::string> Msgs(std::initializer_list<int> numbers) {
    std::vector<std::string> out;
    for (int n : numbers) out.push_back(Msg(n));
    return out;
}

// A new process on the store as it stands, unsaved writes included (QueueOnFileTest crashes).
void Restart() {
    Log::Reset();
    Log::Init(nullptr);
}

TEST_F(QueueTest, StoredMessagesFollowWhatIsAlreadyQueuedAndBadOnesAreDropped) {
    // Keyed messages (one under the number the message queued first already has, one
    // broken, one under a key this queue does not write), then an older version's value.
    KeyValueStore& store = KeyValueStore::Shared();
    store.SetString(Log::EntryKey(1), Msg(1));
    store.SetString(Log::EntryKey(2), "not json");
    store.SetString(std::string(Log::kEntryKeyPrefix) + "01", Msg(9));
    // Four parts, of which two survive: "not json" does not parse, and [1,2] does but is not an
    // object.
    store.SetString(Log::QZKeyName, Msg(2) + "+++not json+++[1,2]+++" + Msg(3) + "+++");
    // Queued before Init has read the store, so it stays in front and takes a number that a stored
    // message already uses. Both must be kept, the stored one behind it.
    Log::AddNewLog(Msg(0));
    LogCapture log;
    Log::Init(nullptr);
    EXPECT_EQ(QueuedActions(), (std::vector<std::string>{"e0", "e1", "e2", "e3"}));
    EXPECT_TRUE(log.Contains("a stored message that is not a JSON object was dropped"));
    Log::Init(nullptr);  // once per process
    EXPECT_EQ(Log::Count(), 4u);

    EXPECT_EQ(Log::StoredTexts(), Msgs({0, 1, 2, 3})) << "stored as queued, committed at once";
    EXPECT_FALSE(store.HasKey(Log::QZKeyName));
    // Four keys for four messages: the broken entry and the one under "01" were removed from the
    // store as well.
    EXPECT_EQ(store.KeysWithPrefix(Log::kEntryKeyPrefix).size(), 4u);
    EXPECT_FALSE(store.HasUnsavedWrites());
    Restart();
    EXPECT_EQ(QueuedActions(), (std::vector<std::string>{"e0", "e1", "e2", "e3"}));
    Log::AddNewLog(Msg(4));
    Restart();
    EXPECT_EQ(QueuedActions(), (std::vector<std::string>{"e0", "e1", "e2", "e3", "e4"})) << "numbers go on after the stored ones";
}

TEST_F(QueueTest, FullQueueDropsTheOldest) {
    Log::Init(nullptr);
    for (std::size_t i = 0; i < Log::SaveMaxNum; ++i) Log::AddNewLog(Msg(static_cast<int>(i)));
    EXPECT_EQ(Log::Count(), 2000u);
    // The queue holds messages 0 to 1999, so this one pushes out message 0 and message 1 becomes
    // the front.
    Log::AddNewLog(Msg(5000));
    const auto texts = Log::QueuedTexts();
    ASSERT_EQ(texts.size(), 2000u);
    EXPECT_EQ(texts.front(), Msg(1));
    EXPECT_EQ(texts.back(), Msg(5000));
    Log::Save();
    EXPECT_EQ(Log::StoredTexts(), texts) << "the dropped one is gone from the store too";

    // An older version's full value behind keyed messages: the oldest go first.
    Log::Reset();
    std::vector<std::string> old;
    for (int i = 0; i < 10; ++i) old.push_back(Msg(6000 + i));
    KeyValueStore::Shared().SetString(Log::QZKeyName, Log::Join(old));
    // The store holds 2000 keyed messages and the old value adds ten. The ten oldest, 1 to 10,
    // have to go, which leaves 11 in front and 6009 at the end.
    Log::Init(nullptr);
    const auto merged = Log::QueuedTexts();
    ASSERT_EQ(merged.size(), 2000u);
    EXPECT_EQ(merged.front(), Msg(11));
    EXPECT_EQ(merged.back(), Msg(6009));
    EXPECT_EQ(Log::StoredTexts(), merged);
}

TEST_F(QueueTest, MessageWithTheSeparatorSurvivesARestartAsItWasMade) {
    // The separator inside a string, a lone "+" in a string and an exponent's "+" outside one.
    const std::string text = R"({"app":"1150","events":[{"action":"e","time":"1","v1":"a+++b","v2":"+"}],"n":1e+5})";
    Log::Init(nullptr);
    Log::AddNewLog(text);
    // Compared as text, because parsing and writing it again would turn 1e+5 into 100000.0. The
    // message must be kept byte for byte.
    EXPECT_EQ(Log::QueuedTexts(), std::vector<std::string>{text});
    Log::Save();
    Restart();
    EXPECT_EQ(Log::QueuedTexts(), std::vector<std::string>{text});
}

TEST_F(QueueTest, OfflineSavesAtMostOncePerSecond) {
    KeyValueStore& store = KeyValueStore::Shared();
    Log::Init(nullptr);
    Log::AddNewLog(Msg(1));
    Log::Update(0.6f);
    EXPECT_TRUE(store.HasUnsavedWrites()) << "not yet a second";
    Log::AddNewLog(Msg(2));
    // The two steps add up to 1.1 s, so this one saves, and both messages go into the same save.
    Log::Update(0.5f);
    EXPECT_FALSE(store.HasUnsavedWrites());
    EXPECT_EQ(Log::StoredTexts(), Msgs({1, 2}));
    EXPECT_FALSE(Log::NeedToSave);
    Log::AddNewLog(Msg(3));
    Log::OnApplicationPause(true);  // a pause saves at once
    EXPECT_FALSE(store.HasUnsavedWrites());
    EXPECT_EQ(Log::StoredTexts(), Msgs({1, 2, 3}));
}

// The queue on a store file, where a crash loses what was not committed.
class QueueOnFileTest : public QueueTest {
protected:
    void SetUp() override {
        QueueTest::SetUp();
        // The process id and the test name keep test runs at the same time out of each other's
        // directories.
        m_dir = std::filesystem::temp_directory_path() /
                ("pawlor-queue-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        Reopen();
    }
    void TearDown() override {
        // The shared store leaves the file before its directory is removed, and later tests find
        // it in memory again.
        KeyValueStore::Shared().OpenInMemory();
        std::filesystem::remove_all(m_dir);
        QueueTest::TearDown();
    }
    // The process ends without saving and a new one starts on the file.
    void Crash() {
        // Nothing is saved here. Opening the file again brings back only what was committed, and
        // Init loads the queue from that.
        Log::Reset();
        Reopen();
        Log::Init(nullptr);
    }
    void Reopen() {
        std::string error;
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_TRUE(KeyValueStore::Shared().Open(m_dir.string(), &error)) << error;
    }

    std::filesystem::path m_dir;
};

TEST_F(QueueOnFileTest, ACrashLosesOnlyWhatCameAfterTheLastSave) {
    Log::Init(nullptr);
    for (int i = 1; i <= 3; ++i) Log::AddNewLog(Msg(i));
    // A full second has passed, so messages 1 to 3 are committed. Messages 4 and 5 come later and
    // no save follows them before the crash.
    Log::Update(1.0f);
    Log::AddNewLog(Msg(4));
    Log::AddNewLog(Msg(5));
    Crash();
    EXPECT_EQ(Log::QueuedTexts(), Msgs({1, 2, 3}));
    Log::AddNewLog(Msg(6));
    Log::Update(1.0f);
    Crash();
    EXPECT_EQ(Log::QueuedTexts(), Msgs({1, 2, 3, 6}));

    // Sent and answered: gone from the store with the next save, not before.
    SetOnline(true);
    std::vector<Log::Entry> sent;
    Log::Reset();
    Log::Init([&](const Log::Entry& e) { sent.push_back(e); });
    Log::Update(0.01f);
    ASSERT_EQ(sent.size(), 4u);
    // The four entries are messages 1, 2, 3 and 6. The first two are settled and leave the queue,
    // the other two return to it, so 3 and 6 remain.
    Log::OnSendSucceeded(sent[0].seq);
    Log::OnSendRefused(sent[1].seq);
    Log::OnSendFailed(sent[2].seq, false);
    Log::OnSendFailed(sent[3].seq, true);
    Log::Save();
    Log::OnSendSucceeded(sent[2].seq);  // a late answer for one back in the queue changes nothing
    SetOnline(false);
    Crash();
    EXPECT_EQ(Log::QueuedTexts(), Msgs({3, 6}));
    EXPECT_EQ(KeyValueStore::Shared().KeysWithPrefix(Log::kEntryKeyPrefix).size(), 2u);
}

TEST_F(QueueOnFileTest, AnOlderVersionsValueIsMovedOnceAndWhole) {
    KeyValueStore& store = KeyValueStore::Shared();
    store.SetString(Log::QZKeyName, Log::Join(Msgs({1, 2, 3})));
    store.Save();
    Crash();
    EXPECT_EQ(Log::QueuedTexts(), Msgs({1, 2, 3}));
    EXPECT_FALSE(store.HasKey(Log::QZKeyName));
    Crash();  // right after the move: it was committed as one
    EXPECT_EQ(Log::QueuedTexts(), Msgs({1, 2, 3}));
    EXPECT_FALSE(store.HasKey(Log::QZKeyName));
    Log::AddNewLog(Msg(4));
    // No Update has run since message 4 was added, so it survives the crash only because Destroy
    // saves.
    Log::Destroy();
    Crash();
    EXPECT_EQ(Log::QueuedTexts(), Msgs({1, 2, 3, 4}));
}

TEST_F(QueueTest, SendsInBatchesOfFiveAndWaitsLongerAfterEachFailure) {
    SetOnline(true);
    std::vector<Log::Entry> sent;
    Log::Init([&](const Log::Entry& e) { sent.push_back(e); });
    for (int i = 1; i <= 7; ++i) Log::AddNewLog(Msg(i));
    Log::Update(0.01f);
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(Log::InFlightCount(), 5u);
    Log::Update(0.01f);
    EXPECT_EQ(sent.size(), 5u) << "no new batch while one is under way";

    Log::OnSendSucceeded(sent[0].seq);
    Log::OnSendFailed(sent[1].seq, false);
    // The flag true marks an entry skipped behind the failed one. These three do not lengthen the
    // wait, which stays at the first delay.
    for (int i = 2; i < 5; ++i) Log::OnSendFailed(sent[i].seq, true);
    EXPECT_DOUBLE_EQ(Log::RetryWait(), Log::kFirstRetryDelay);
    EXPECT_FALSE(Log::CanSendAtOnce());
    Log::Update(0.5f);
    EXPECT_EQ(sent.size(), 5u) << "waiting after the failure";
    const auto order = QueuedActions();
    EXPECT_EQ(order, (std::vector<std::string>{"e2", "e3", "e4", "e5", "e6", "e7"})) << "failed ones return to their place";

    // Together with the 0.5 s above this makes 1.1 s, enough for the first delay to end. Five of
    // the six waiting messages go out, beginning with the one that failed.
    Log::Update(0.6f);
    ASSERT_EQ(sent.size(), 10u);
    EXPECT_EQ(nlohmann::json::parse(sent[5].text)["events"][0]["action"], "e2");
    // Answer the whole batch: its first one failed, the rest were skipped behind it.
    auto failBatch = [&](std::size_t from) {
        for (std::size_t i = from; i < sent.size(); ++i) Log::OnSendFailed(sent[i].seq, i != from);
    };
    failBatch(5);
    EXPECT_DOUBLE_EQ(Log::RetryWait(), 2.0);
    // Ten more failed batches take the wait up to its limit. Each step of 100 s is longer than the
    // wait before it, so a batch goes out every time.
    for (int i = 0; i < 10; ++i) {
        const std::size_t from = sent.size();
        Log::Update(100.0f);
        ASSERT_EQ(sent.size(), from + 5);
        failBatch(from);
    }
    EXPECT_DOUBLE_EQ(Log::RetryWait(), Log::kMaxRetryDelay);
    // Seven were added and only the first has succeeded.
    EXPECT_EQ(Log::Count(), 6u) << "nothing is lost however often it fails";

    // A success ends the growing wait; a refused message is gone for good.
    const std::size_t from = sent.size();
    Log::Update(100.0f);
    ASSERT_EQ(sent.size(), from + 5);
    Log::OnSendRefused(sent[from].seq);
    // One refused and four succeeded, so one of the six is left and the wait is back to zero.
    for (std::size_t i = from + 1; i < sent.size(); ++i) Log::OnSendSucceeded(sent[i].seq);
    EXPECT_EQ(Log::InFlightCount(), 0u);
    EXPECT_EQ(Log::Count(), 1u);
    EXPECT_TRUE(Log::RetryWait() == 0.0);
    Log::Update(0.01f);
    EXPECT_EQ(Log::InFlightCount(), 1u) << "sent again at once";
    Log::OnSendFailed(sent.back().seq, false);
    EXPECT_DOUBLE_EQ(Log::RetryWait(), Log::kFirstRetryDelay) << "the wait starts over";
}

// What the next launch finds: everything queued, and what is under way from the queue
// (it was never known to arrive); a message sent at once only once its send failed.
TEST_F(QueueTest, OnlyQueuedOrFailedMessagesAreKeptForTheNextLaunch) {
    SetOnline(true);
    std::vector<Log::Entry> sent;
    Log::Init([&](const Log::Entry& e) { sent.push_back(e); });
    Log::AddNewLog(Msg(1));
    Log::Update(0.01f);
    ASSERT_EQ(sent.size(), 1u);
    std::vector<Log::Entry> direct;
    for (int n = 2; n <= 5; ++n) direct.push_back(Log::BeginSend(Msg(n)));
    Log::Save();
    EXPECT_EQ(Log::StoredTexts(), Msgs({1}));
    EXPECT_EQ(Log::QueuedTexts(), Msgs({1, 2, 3, 4, 5}));

    Log::OnSendSucceeded(direct[0].seq);
    Log::OnSendRefused(direct[1].seq);
    Log::OnSendFailed(direct[2].seq, false);
    Log::OnSendFailed(direct[3].seq, true);
    Log::Save();
    EXPECT_EQ(Log::StoredTexts(), Msgs({1, 4, 5}));
    Log::OnSendSucceeded(sent[0].seq);
    Log::Save();
    EXPECT_EQ(Log::StoredTexts(), Msgs({4, 5}));
    Restart();
    EXPECT_EQ(Log::QueuedTexts(), Msgs({4, 5}));
}

TEST_F(QueueTest, NothingIsSentWhileOfflineOrWithoutAnEndpoint) {
    int sent = 0;
    Log::Init([&](const Log::Entry&) { ++sent; });
    Log::AddNewLog(Msg(1));
    Log::Update(0.1f);
    EXPECT_EQ(sent, 0);
    SetOnline(true);
    Log::Update(0.1f);
    EXPECT_EQ(sent, 1);

    Log::Reset();
    // The message sent above was never answered and is still in the store. Without this, Init
    // would load it and the count would be 2.
    KeyValueStore::Shared().DeleteAll();
    Log::Init(nullptr);  // tracking.url not set
    Log::AddNewLog(Msg(1));
    Log::Update(0.1f);
    // With no sender the message stays queued, even though the network was switched on above.
    EXPECT_EQ(Log::Count(), 1u);
}

}  // namespace
