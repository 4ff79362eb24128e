#include "engine/native/DesktopPlugin.h"
#include "engine/native/NativeBridge.h"
#include "engine/native/NativeMessage.h"
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <vector>

TEST(NativeMessage, ParsesOnlyThreeFieldsWithDecimalTagAndAction) {
    // In refused rows the tag, value and action are fillers that the loop does not read. A value
    // may be empty, as in the row with tag -1, but the tag and action may not, and a fourth field
    // is refused instead of being folded into the value. 99999999999 is all digits yet does not
    // fit an int.
    struct Case {
        const char* text;
        bool ok;
        int tag;
        const char* value;
        int action;
    } cases[] = {
        {"0#$#GetAdsRewardInOffline#$#53", true, 0, "GetAdsRewardInOffline", 53},
        {"-1#$##$#16", true, -1, "", 16},
        {"3#$#OnAdRevenue,1.5#$#56", true, 3, "OnAdRevenue,1.5", 56},
        {"0#$#a#$#b#$#53", false, 0, "", 0},
        {"0#$#53", false, 0, "", 0},
        {"x#$#v#$#53", false, 0, "", 0},
        {"0#$#v#$#5x", false, 0, "", 0},
        {"0#$#v#$#", false, 0, "", 0},
        {"99999999999#$#v#$#1", false, 0, "", 0},
        {"", false, 0, "", 0},
    };
    for (const auto& c : cases) {
        auto m = NativeMessage::Parse(c.text);
        // Fatal on a mismatch, because the checks below read the parsed message.
        ASSERT_EQ(m.has_value(), c.ok) << c.text;
        if (!m) continue;
        EXPECT_EQ(m->tag, c.tag);
        EXPECT_EQ(m->value, c.value);
        EXPECT_EQ(m->action, c.action);
        EXPECT_EQ(NativeMessage::Parse(m->Format())->value, c.value);
    }
}

class DesktopPluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The store opens first because the plugin is built on it. It is declared before the
        // plugin too, so it is destroyed after it.
        store.OpenInMemory();
        plugin = std::make_shared<DesktopPlugin>(store, DesktopPlugin::Network::Wifi, "GOOGLE_PLAY");
        NativeBridge::Instance().SetPlugin(plugin);
        NativeBridge::Instance().SetReceiver([this](const std::string& m) { answers.push_back(m); });
    }
    void TearDown() override {
        // Empties the queue while the receiver can still take it, so no answer leaks into the next
        // test. The receiver is then removed because it captures this fixture, which is destroyed
        // after the test while the bridge lives on.
        NativeBridge::Instance().DeliverPending();
        NativeBridge::Instance().SetPlugin(nullptr);
        NativeBridge::Instance().SetReceiver(nullptr);
    }
    std::vector<std::string> Deliver() {
        // Cleared first, so the result holds only what this delivery brought.
        answers.clear();
        NativeBridge::Instance().DeliverPending();
        return answers;
    }
    KeyValueStore store;
    std::shared_ptr<DesktopPlugin> plugin;
    std::vector<std::string> answers;
};

TEST_F(DesktopPluginTest, SponsorBreakAnswersStartRewardAndCloseOnTheNextFrame) {
    auto& bridge = NativeBridge::Instance();
    // Action 52 asks whether a break can be shown and 51 shows it for the given placement. The
    // answers then come as 54 for the start, 56 with the impression, 53 for the reward and 55 for
    // the close.
    EXPECT_EQ(bridge.CallActionRetString(52, ""), "1");
    bridge.CallActionVoid(51, "GetAdsRewardInOffline");
    EXPECT_TRUE(answers.empty());  // nothing arrives inside the call
    // The start is followed by the impression report for the revenue tracker.
    EXPECT_EQ(Deliver(), (std::vector<std::string>{
                             "0#$#GetAdsRewardInOffline#$#54",
                             "0#$#TrackPelmoAdEvent,ad_impression###rewardedVideo###0###desktop_sponsor###GetAdsRewardInOffline#$#56",
                             "0#$#GetAdsRewardInOffline#$#53", "0#$#GetAdsRewardInOffline#$#55"}));
    // A break that is not watched to the end loses just the 53: three answers remain, still opened
    // by 54 and closed by 55.
    plugin->SetWatchToEnd(false);
    bridge.CallActionVoid(51, "GetAdsRewardInWelfare");
    const auto closedEarly = Deliver();
    ASSERT_EQ(closedEarly.size(), 3u);
    EXPECT_EQ(closedEarly[0], "0#$#GetAdsRewardInWelfare#$#54");
    EXPECT_EQ(closedEarly[2], "0#$#GetAdsRewardInWelfare#$#55");
}

TEST_F(DesktopPluginTest, WindowBreakClosedEarlyPaysNothingAndFinishesOnce) {
    std::function<void(bool)> finish;
    // With a hook set, the break stays open until the hook's callback is called. The test keeps
    // that callback to hold the break running, and meanwhile action 52 answers 0, so a second
    // break is not offered.
    plugin->SetSponsorBreakHook([&](const std::string&, std::function<void(bool)> f) { finish = std::move(f); });
    NativeBridge::Instance().CallActionVoid(51, "k");
    EXPECT_TRUE(plugin->SponsorBreakRunning());
    EXPECT_EQ(NativeBridge::Instance().CallActionRetString(52, ""), "0");
    finish(false);
    // The second call asks for the reward after the break has closed. It must change nothing: the
    // count stays at three and the last answer is the close.
    finish(true);
    const auto answered = Deliver();
    ASSERT_EQ(answered.size(), 3u);
    EXPECT_EQ(answered.front(), "0#$#k#$#54");
    EXPECT_EQ(answered.back(), "0#$#k#$#55");
}

TEST_F(DesktopPluginTest, NetworkDeviceFactsAndChannel) {
    auto& bridge = NativeBridge::Instance();
    EXPECT_EQ(bridge.CallActionRetString(64, ""), "Y");
    EXPECT_EQ(bridge.CallActionRetString(104, ""), "Y");
    EXPECT_EQ(bridge.CallActionRetString(126, ""), "GOOGLE_PLAY");
    plugin->SetNetwork(DesktopPlugin::Network::Carrier);
    EXPECT_EQ(bridge.CallActionRetString(104, ""), "N");
    plugin->SetNetwork(DesktopPlugin::Network::Offline);
    EXPECT_EQ(bridge.CallActionRetString(64, ""), "N");
    // Being offline also withdraws the sponsor break, not just the network answers.
    EXPECT_EQ(bridge.CallActionRetString(52, ""), "0");
    bridge.CallActionVoid(31, "");
    EXPECT_EQ(Deliver(), std::vector<std::string>{"0#$##$#121"});

    const std::string id = bridge.CallActionRetString(105, "");
    // The form of a random UUID: 36 characters with hyphens, where index 14, just after the second
    // hyphen, holds the version digit 4.
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(id[14], '4');
    EXPECT_EQ(store.GetString(DesktopPlugin::kDeviceIdKey), id);
    DesktopPlugin again(store, DesktopPlugin::Network::Wifi, "");
    EXPECT_EQ(again.DeviceId(), id);  // kept in the store
    EXPECT_EQ(bridge.CallActionRetString(999, ""), "");
}

TEST_F(DesktopPluginTest, StoreAnswersGoToTheBillingObjectInOrderWithTheShellsAnswers) {
    std::vector<std::string> billing;
    auto& bridge = NativeBridge::Instance();
    // Each billing answer also leaves a mark in the shell's list. That way one list shows the
    // order across both receivers, while the texts are kept apart.
    bridge.SetObjectReceiver(DesktopBilling::kAnswerObject, [&](const std::string& m) {
        billing.push_back(m);
        answers.push_back("billing");
    });
    // This local hides the fixture's key-value store of the same name for the rest of the test.
    NativeBilling* store = plugin->GetIabHelper();
    ASSERT_NE(store, nullptr);
    plugin->Billing().SetOutcome(DesktopBilling::Outcome::Cancelled);
    bridge.CallActionVoid(51, "k");
    store->PurchaseItem("gems");
    // A product name that contains the field separator would break the answer apart. It is refused
    // with 400 and an empty product, and without the 12900 that opens a normal purchase, so the
    // two calls give three billing answers.
    store->PurchaseItem("bad##@##name");
    EXPECT_EQ(Deliver(), (std::vector<std::string>{"0#$#k#$#54",
                                                   "0#$#TrackPelmoAdEvent,ad_impression###rewardedVideo###0###desktop_sponsor###k#$#56",
                                                   "0#$#k#$#53", "0#$#k#$#55", "billing", "billing", "billing"}));
    EXPECT_EQ(billing, (std::vector<std::string>{"12900##@##0##@##gems", "12110##@##100##@##gems", "12110##@##400##@##"}));
    EXPECT_FALSE(plugin->Billing().HasBought("gems"));
    EXPECT_FALSE(plugin->Billing().Restore("gems")) << "never sold";

    plugin->Billing().SetOutcome(DesktopBilling::Outcome::Paid);
    store->PurchaseItem("gems");
    Deliver();
    // Three answers from before plus 12900 and the result of this purchase, so the paid answer
    // stands at index 4.
    ASSERT_EQ(billing.size(), 5u);
    const std::string paid = billing[4];
    // After the key follow the receipt data and its signature. The data runs to the next
    // separator, and the signature starts 5 characters later, the length of ##@##.
    const std::string head = "12110##@##0##@##gems##@##" + std::string(DesktopBilling::kPublicKey) + "##@##";
    ASSERT_EQ(paid.rfind(head, 0), 0u) << paid;
    const std::string rest = paid.substr(head.size());
    const std::string data = rest.substr(0, rest.find("##@##"));
    const std::string signature = rest.substr(rest.find("##@##") + 5);
    EXPECT_TRUE(DesktopBilling::CheckReceipt(DesktopBilling::kPublicKey, data, signature).first);
    // One added character must spoil the check, which shows that the signature covers the exact
    // data.
    EXPECT_FALSE(DesktopBilling::CheckReceipt(DesktopBilling::kPublicKey, data + "x", signature).first);
    EXPECT_TRUE(plugin->Billing().HasBought("gems"));
    EXPECT_TRUE(plugin->Billing().Restore("gems"));

    // The receiver refers to locals of this test, so it has to leave the shared bridge before they
    // go out of scope.
    bridge.SetObjectReceiver(DesktopBilling::kAnswerObject, nullptr);
    answers.clear();
    Deliver();  // nobody takes them: dropped
    EXPECT_TRUE(answers.empty());
}

TEST_F(DesktopPluginTest, BannerRequestsAreReadFieldByFieldAndOnlyTopOrBottomShows) {
    struct Case {
        // A request has exactly eight fields split by commas. The third gives the edge, -2 for the
        // bottom and -1 for the top, and the sixth may be empty or hold any text. Number fields
        // are strict: a trailing space or an empty last field refuses the whole request.
        const char* request;
        bool shown;
        bool top;
    } cases[] = {
        {"5,-2,-2,0,0,,0,0", true, false},
        {"5,-2,-1,0,0,,0,0", true, true},
        {"5,-2,-2,0,0,ca-app-pub/123,0,0", true, false},  // the ad id is free text
        {"5,-2,-3,0,0,,0,0", false, false},               // a pixel row is not offered
        {"5,-2,300,0,0,,0,0", false, false},
        {"5,-2,-2,0,0,,0", false, false},  // seven fields
        {"5,-2,-2,0,0,,0,0,0", false, false},
        {"5,x,-2,0,0,,0,0", false, false},
        {"5,-2,-2,0,0,,0,", false, false},
        {"5,-2,-2 ,0,0,,0,0", false, false},
        {"", false, false},
    };
    auto& bridge = NativeBridge::Instance();
    for (const auto& c : cases) {
        // Hides the banner of the row before; otherwise a refused request would still find one
        // showing.
        bridge.CallActionVoid(13, "");
        bridge.CallActionVoid(12, c.request);
        EXPECT_EQ(plugin->BannerVisible(), c.shown) << c.request;
        EXPECT_EQ(bridge.CallActionRetString(36, ""), c.shown ? "Y" : "N") << c.request;
        if (c.shown) {
            EXPECT_EQ(plugin->BannerAtTop(), c.top) << c.request;
        }
    }
    // The strip lies on its edge, the full width, with the button inside it.
    bridge.CallActionVoid(12, "5,-2,-2,0,0,,0,0");
    const auto strip = plugin->BannerStrip(1080, 1920);
    EXPECT_FLOAT_EQ(strip.y + strip.height, 1920.0f);
    EXPECT_FLOAT_EQ(strip.width, 1080.0f);
    EXPECT_GT(strip.height, 60.0f);
    const auto button = plugin->BannerRemoveButton(1080, 1920);
    EXPECT_TRUE(strip.Contains(button.x, button.y) && strip.Contains(button.x + button.width - 1, button.y + button.height - 1));
    // A wide window gets the strip of a portrait screen of its height, not a taller one.
    EXPECT_FLOAT_EQ(plugin->BannerStrip(2000, 1920).height, strip.height);
    bridge.CallActionVoid(12, "5,-2,-1,0,0,,0,0");
    EXPECT_FLOAT_EQ(plugin->BannerStrip(1080, 1920).y, 0.0f);
    // Nothing was delivered earlier in this test, so an empty result covers every request above.
    EXPECT_TRUE(Deliver().empty());
}

TEST_F(DesktopPluginTest, HiddenBannerComesBackButARemovedOneNeverDoesAcrossLaunches) {
    auto& bridge = NativeBridge::Instance();
    bridge.CallActionVoid(12, "5,-2,-2,0,0,,0,0");
    bridge.CallActionVoid(13, "");
    EXPECT_FALSE(plugin->BannerVisible());
    bridge.CallActionVoid(12, "5,-2,-2,0,0,,0,0");
    EXPECT_TRUE(plugin->BannerVisible());
    bridge.CallActionVoid(35, "");
    EXPECT_FALSE(plugin->BannerVisible());
    EXPECT_TRUE(plugin->BannerRemoved());
    bridge.CallActionVoid(12, "5,-2,-2,0,0,,0,0");
    EXPECT_FALSE(plugin->BannerVisible());

    // Called directly, because the bridge still holds the first plugin. The two share just the
    // store, so the removal must have been written there.
    DesktopPlugin next(store, DesktopPlugin::Network::Wifi, "");  // the next launch
    EXPECT_TRUE(next.BannerRemoved());
    next.CallActionVoid(12, "5,-2,-2,0,0,,0,0");
    EXPECT_FALSE(next.BannerVisible());
    EXPECT_EQ(next.CallActionRetString(36, ""), "N");
}

TEST_F(DesktopPluginTest, StripButtonBuysTheRemovalAsTheStoreEndsPurchases) {
    struct Case {
        // Paid answers with 11 and an earlier purchase with 37; the other outcomes stay silent.
        // The strip still takes the touch in the rows after Paid, so buying does not by itself
        // take the strip down.
        DesktopBilling::Outcome outcome;
        std::vector<std::string> answers;
    } cases[] = {
        {DesktopBilling::Outcome::Paid, {"0#$#DesktopRemoveAdsPurchased#$#11"}},
        {DesktopBilling::Outcome::AlreadyOwned, {"0#$#DesktopRemoveAdsPurchased#$#37"}},
        {DesktopBilling::Outcome::Cancelled, {}},
        {DesktopBilling::Outcome::Failed, {}},
        {DesktopBilling::Outcome::ForgedReceipt, {}},
    };
    NativeBridge::Instance().CallActionVoid(12, "5,-2,-2,0,0,,0,0");
    const auto button = plugin->BannerRemoveButton(1080, 1920);
    const float bx = button.x + button.width / 2, by = button.y + button.height / 2;
    for (const auto& c : cases) {
        plugin->Billing().SetOutcome(c.outcome);
        EXPECT_TRUE(plugin->TouchBanner(bx, by, 1080, 1920));
        EXPECT_EQ(Deliver(), c.answers) << DesktopBilling::OutcomeName(c.outcome);
    }
    // The rest of the strip takes the touch and buys nothing; above it the game gets it.
    plugin->Billing().SetOutcome(DesktopBilling::Outcome::Paid);
    // The outcome is Paid again, so a touch wrongly counted as the button would show up as an
    // answer.
    EXPECT_TRUE(plugin->TouchBanner(100, 1900, 1080, 1920));
    EXPECT_FALSE(plugin->TouchBanner(bx, 1000, 1080, 1920));
    EXPECT_TRUE(Deliver().empty());
    // A hidden strip takes nothing.
    NativeBridge::Instance().CallActionVoid(13, "");
    EXPECT_FALSE(plugin->TouchBanner(bx, by, 1080, 1920));
    EXPECT_TRUE(Deliver().empty());
}

// A fresh-process bridge: an answer queued before the reset never reaches a receiver set
// after it, and nothing set before it is kept.
TEST_F(DesktopPluginTest, ResetDropsQueuedAnswersThePluginAndEveryReceiver) {
    auto& bridge = NativeBridge::Instance();
    int billing = 0;
    bridge.SetObjectReceiver(DesktopBilling::kAnswerObject, [&](const std::string&) { ++billing; });
    bridge.PostAnswer("0#$#k#$#54");
    bridge.PostAnswerTo(DesktopBilling::kAnswerObject, "12900##@##0##@##gems");
    // Both kinds of answer are waiting here. Reset must drop them together with the receivers,
    // including the one that refers to the local counter.
    bridge.Reset();
    EXPECT_EQ(bridge.PendingCount(), 0u);
    EXPECT_EQ(bridge.Plugin(), nullptr);
    EXPECT_EQ(bridge.CallActionRetString(1, ""), "") << "no plugin to call";

    // Posted with no receiver set: delivery discards these, and the receiver set further down must
    // not get them late.
    bridge.PostAnswer("0#$#k#$#55");
    bridge.PostAnswerTo(DesktopBilling::kAnswerObject, "12110##@##400##@##");
    bridge.DeliverPending();
    EXPECT_TRUE(answers.empty()) << "the old receiver is gone";
    EXPECT_EQ(billing, 0);

    bridge.SetReceiver([this](const std::string& m) { answers.push_back(m); });
    bridge.DeliverPending();
    EXPECT_TRUE(answers.empty()) << "answers without a receiver are not kept for a later one";
}
