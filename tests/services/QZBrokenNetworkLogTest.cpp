#include "TrackingTestSupport.h"

#include "support/LogCapture.h"

namespace {

using Log = QZBrokenNetworkLog;

std::string Msg(int n) { return R"({"app":"1150","events":[{"action":"e)" + std::to_string(n) + R"(","time":"1"}]})"; }

class QueueTest : public TrackingTest {};

TEST_F(QueueTest, StoredFormSplitsAtTheSeparatorAndDropsEmptyParts) {
    EXPECT_EQ(Log::Join({"a", "b"}), "a+++b+++");
    EXPECT_EQ(Log::Split("a+++b+++"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Log::Split("+++a++++++b"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(Log::Split("").empty());
    EXPECT_TRUE(Log::Split("+++").empty());
}

TEST_F(QueueTest, StoredMessagesFollowWhatIsAlreadyQueuedAndBadOnesAreDropped) {
    KeyValueStore::Shared().SetString(Log::QZKeyName, Msg(1) + "+++not json+++[1,2]+++" + Msg(2) + "+++");
    Log::AddNewLog(Msg(0));
    LogCapture log;
    Log::Init(nullptr);
    EXPECT_EQ(QueuedActions(), (std::vector<std::string>{"e0", "e1", "e2"}));
    EXPECT_TRUE(log.Contains("a stored message that is not a JSON object was dropped"));
    Log::Init(nullptr);  // once per process
    EXPECT_EQ(Log::Count(), 3u);
}

TEST_F(QueueTest, FullQueueDropsTheOldest) {
    for (std::size_t i = 0; i < Log::SaveMaxNum; ++i) Log::AddNewLog(Msg(static_cast<int>(i)));
    EXPECT_EQ(Log::Count(), 2000u);
    Log::AddNewLog(Msg(5000));
    const auto texts = Log::QueuedTexts();
    ASSERT_EQ(texts.size(), 2000u);
    EXPECT_EQ(texts.front(), Msg(1));
    EXPECT_EQ(texts.back(), Msg(5000));
}

TEST_F(QueueTest, MessageWithTheSeparatorSurvivesARestart) {
    // The separator inside a string, a lone "+" in a string and an exponent's "+" outside one.
    const std::string text = R"({"app":"1150","events":[{"action":"e","time":"1","v1":"a+++b","v2":"+"}],"n":1e+5})";
    Log::Init(nullptr);
    Log::AddNewLog(text);
    Log::Save();
    Log::Reset();
    Log::Init(nullptr);
    const auto queued = Queued();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0], nlohmann::json::parse(text));
}

TEST_F(QueueTest, OfflineSavesAtMostOncePerSecond) {
    Log::Init(nullptr);
    Log::AddNewLog(Msg(1));
    Log::Update(0.6f);
    EXPECT_EQ(KeyValueStore::Shared().GetString(Log::QZKeyName), "") << "not yet a second";
    Log::AddNewLog(Msg(2));
    Log::Update(0.5f);
    EXPECT_EQ(KeyValueStore::Shared().GetString(Log::QZKeyName), Msg(1) + "+++" + Msg(2) + "+++");
    EXPECT_FALSE(Log::NeedToSave);
    Log::AddNewLog(Msg(3));
    Log::OnApplicationPause(true);  // a pause saves at once
    EXPECT_EQ(Log::Split(KeyValueStore::Shared().GetString(Log::QZKeyName)).size(), 3u);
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
    for (int i = 2; i < 5; ++i) Log::OnSendFailed(sent[i].seq, true);
    EXPECT_DOUBLE_EQ(Log::RetryWait(), Log::kFirstRetryDelay);
    EXPECT_FALSE(Log::CanSendAtOnce());
    Log::Update(0.5f);
    EXPECT_EQ(sent.size(), 5u) << "waiting after the failure";
    const auto order = QueuedActions();
    EXPECT_EQ(order, (std::vector<std::string>{"e2", "e3", "e4", "e5", "e6", "e7"})) << "failed ones return to their place";

    Log::Update(0.6f);
    ASSERT_EQ(sent.size(), 10u);
    EXPECT_EQ(nlohmann::json::parse(sent[5].text)["events"][0]["action"], "e2");
    // Answer the whole batch: its first one failed, the rest were skipped behind it.
    auto failBatch = [&](std::size_t from) {
        for (std::size_t i = from; i < sent.size(); ++i) Log::OnSendFailed(sent[i].seq, i != from);
    };
    failBatch(5);
    EXPECT_DOUBLE_EQ(Log::RetryWait(), 2.0);
    for (int i = 0; i < 10; ++i) {
        const std::size_t from = sent.size();
        Log::Update(100.0f);
        ASSERT_EQ(sent.size(), from + 5);
        failBatch(from);
    }
    EXPECT_DOUBLE_EQ(Log::RetryWait(), Log::kMaxRetryDelay);
    EXPECT_EQ(Log::Count(), 6u) << "nothing is lost however often it fails";

    // A success ends the growing wait; a refused message is gone for good.
    const std::size_t from = sent.size();
    Log::Update(100.0f);
    ASSERT_EQ(sent.size(), from + 5);
    Log::OnSendRefused(sent[from].seq);
    for (std::size_t i = from + 1; i < sent.size(); ++i) Log::OnSendSucceeded(sent[i].seq);
    EXPECT_EQ(Log::InFlightCount(), 0u);
    EXPECT_EQ(Log::Count(), 1u);
    EXPECT_TRUE(Log::RetryWait() == 0.0);
    Log::Update(0.01f);
    EXPECT_EQ(Log::InFlightCount(), 1u) << "sent again at once";
    Log::OnSendFailed(sent.back().seq, false);
    EXPECT_DOUBLE_EQ(Log::RetryWait(), Log::kFirstRetryDelay) << "the wait starts over";
}

TEST_F(QueueTest, MessagesUnderWayAreSavedUntilAnswered) {
    SetOnline(true);
    std::vector<Log::Entry> sent;
    Log::Init([&](const Log::Entry& e) { sent.push_back(e); });
    Log::AddNewLog(Msg(1));
    const auto direct = Log::BeginSend(Msg(2));
    Log::Update(0.01f);
    Log::Save();
    EXPECT_EQ(Log::Split(KeyValueStore::Shared().GetString(Log::QZKeyName)), (std::vector<std::string>{Msg(1), Msg(2)}));
    Log::OnSendSucceeded(direct.seq);
    Log::Save();
    EXPECT_EQ(Log::Split(KeyValueStore::Shared().GetString(Log::QZKeyName)).size(), 1u);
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
    Log::Init(nullptr);  // tracking.url not set
    Log::AddNewLog(Msg(1));
    Log::Update(0.1f);
    EXPECT_EQ(Log::Count(), 1u);
}

}  // namespace
