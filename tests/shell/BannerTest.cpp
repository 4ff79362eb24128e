/*
 * Checks which numbered actions the banner code sends to the native plugin, and what is stopped
 * when a PBase is destroyed. A recording plugin sits in NativeBridge for each test and turns a
 * call into one "action:parameter" string, so a test compares the whole list, order included. Its
 * answer to action 36 decides whether a banner counts as already up.
 */
#include "engine/core/Time.h"
#include "engine/native/NativeBridge.h"
#include "engine/native/NativePlugin.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/AnimSystem.h"
#include "platform/Common.h"
#include "platform/KymUtils.h"
#include "shell/PBase.h"
#include "support/FreshSound.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records what the game asks of the plugin; answers "Y" to the banner question when told.
class RecordingPlugin : public NativePlugin {
public:
    void CallActionVoid(int action, const std::string& param) override {
        calls.push_back(std::to_string(action) + ":" + param);
    }
    std::string CallActionRetString(int action, const std::string& param) override {
        // Questions are recorded like commands, so the lists also show when the plugin was asked.
        CallActionVoid(action, param);
        return action == 36 && bannerVisible ? "Y" : "";
    }
    // The middle number is left out of the record, and no callback is answered.
    void CallActionVoidCallback(int action, int, const std::string& param) override { CallActionVoid(action, param); }
    std::vector<std::string> calls;
    bool bannerVisible = false;
};

class Banner : public ::testing::Test {
protected:
    void SetUp() override {
        KeyValueStore::Shared().DeleteAll();
        KymUtils::Reset();
        Common::Reset();
        plugin = std::make_shared<RecordingPlugin>();
        NativeBridge::Instance().SetPlugin(plugin);
    }
    void TearDown() override {
        NativeBridge::Instance().SetPlugin(nullptr);
        // Tweens are kept outside the scene, so those a test leaves must not run on into the next
        // one.
        AnimSystem::Clear();
    }
    std::shared_ptr<RecordingPlugin> plugin;
};

}  // namespace

TEST_F(Banner, ShowBannerSendsTheEightFieldsOfItsEdgeAndRemembersIt) {
    // 12 is the action, followed by eight fields parted by commas, the sixth of them empty. The
    // edges differ in the third field: -1 for the top, -2 for the bottom.
    struct Case {
        BannerPosition position;
        const char* sent;
    } cases[] = {
        {BannerPosition::Top, "12:5,-2,-1,0,0,,0,0"},
        {BannerPosition::Bottom, "12:5,-2,-2,0,0,,0,0"},
    };
    for (const auto& c : cases) {
        plugin->calls.clear();
        Common::ShowBanner(c.position);
        EXPECT_EQ(plugin->calls, std::vector<std::string>{c.sent});
        EXPECT_EQ(Common::LastBannerPosition(), c.position);
    }
}

TEST_F(Banner, PBaseShowsTheBannerOnStartOnlyWhenNoneIsUpAndPassesItsOtherCalls) {
    for (bool alreadyUp : {false, true}) {
        plugin->calls.clear();
        plugin->bannerVisible = alreadyUp;
        SceneManager scene;
        PBase* base = scene.CreateNode("GameGate")->AddComponent<PBase>();
        // Must be set before Update, where the component starts and asks for its banner.
        base->m_bannerPosition = BannerPosition::Top;
        scene.Update();
        // The question 36 comes first in both cases; 12 follows only if the answer was not "Y".
        const std::vector<std::string> expected =
            alreadyUp ? std::vector<std::string>{"36:"} : std::vector<std::string>{"36:", "12:5,-2,-1,0,0,,0,0"};
        EXPECT_EQ(plugin->calls, expected) << "banner already up: " << alreadyUp;
        EXPECT_EQ(PBase::Find(scene), base);
    }
    SceneManager scene;
    PBase* base = scene.CreateNode("GameGate")->AddComponent<PBase>();
    // This scene is not updated, so the value is the component's default.
    EXPECT_EQ(base->m_bannerPosition, BannerPosition::Bottom);
    plugin->calls.clear();
    base->HideAds();
    base->RemoveBanner();
    base->OnEscapeReleased();
    // Three plain actions, each with an empty parameter, in the order of the calls above.
    EXPECT_EQ(plugin->calls, (std::vector<std::string>{"13:", "35:", "16:"}));
    SceneManager empty;
    EXPECT_EQ(PBase::Find(empty), nullptr);
}

TEST_F(Banner, DestroyingPBaseStopsEveryTweenAndSoundEffect) {
    auto sound = FreshSound();
    Time::unscaledTime = 10.0;
    SceneManager scene;
    Node* gate = scene.CreateNode("GameGate");
    gate->AddComponent<PBase>();
    Node* mover = scene.CreateNode("Mover");
    // Lets PBase start, so that a running component is destroyed below.
    scene.Update();
    // The tweens run on another node than the one destroyed: the clean-up must reach beyond
    // PBase's own node. One is plain, one loops.
    AnimSystem::Move(*mover, std::nullopt, {5, 0, 0}, 0.0f, 10.0f);
    AnimSystem::Move(*mover, std::nullopt, {0, 0, 5}, 0.0f, 10.0f, true, InterpType::Linear, true, RepeatType::Loop, -1);
    const int coins = Common::PlaySoundEffect("Common:sound_golden");
    const int button = Common::PlaySoundEffect("Common:sound_button");
    // A number above 0 means the effect really began; without this the later "not playing" checks
    // would prove nothing.
    ASSERT_GT(coins, 0);
    ASSERT_GT(button, 0);
    ASSERT_EQ(AnimSystem::RunningCount(), 2);

    scene.Destroy(gate);
    // The effects of Destroy are looked at only after the frame has ended.
    scene.EndOfFrame();
    EXPECT_EQ(AnimSystem::RunningCount(), 0);
    EXPECT_FALSE(sound->IsPlaying(coins));
    EXPECT_FALSE(sound->IsPlaying(button));
    EXPECT_FALSE(Common::IsPlaySoundEffect("Common:sound_golden"));
}
