/*
 * Exercises the widgets that sit on UI nodes: atlas sprites, click sounds, link underlines,
 * localised texts, activity changes, tree reports, the debug line, the current font and
 * animations. A typical test builds a small tree, adds components and then either calls them
 * directly or runs UpdateTree as one frame, since some components do their work only there.
 * Loaders, hooks, the text measurer and resolver, the debug string and the frame time are static
 * and outlive a test. The tests that replace the callbacks or the frame time therefore put them
 * back before they end.
 */
#include "engine/ui/ButtonSoundEffect.h"
#include "engine/ui/ExpandMethod.h"
#include "engine/ui/Info.h"
#include "engine/ui/LinkButton.h"
#include "engine/ui/UGUIAtlas.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTreeReport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <map>

TEST(UGUIAtlas, LoadsEachAtlasOnceAndNamesItsSprites) {
    std::vector<std::string> loads;
    UGUIAtlas::SetLoader([&loads](const std::string& path) -> std::optional<UiSpriteAtlas> {
        // One entry per loader call, so two sprites from the same atlas must leave just one path
        // here.
        loads.push_back(path);
        UiSpriteAtlas atlas;
        atlas.path = path;
        // With a closed list of names, a lookup such as card_999 can miss, which gives an empty
        // sprite and a log line.
        atlas.holdsEveryName = false;
        atlas.names = {"card_101", "card_102", "btn_lvse"};
        return atlas;
    });
    const UiSprite a = UGUIAtlas::GetSprite(UGUIAtlas::AtlasType::Card, "card_101");
    const UiSprite b = UGUIAtlas::GetSprite(UGUIAtlas::AtlasType::Card, "card_102");
    EXPECT_EQ(loads, (std::vector<std::string>{"UI/Atlas/Card"}));
    EXPECT_EQ(a.name, "card_101");
    EXPECT_EQ(a.atlas, "Card");
    EXPECT_EQ(b.name, "card_102");

    UGUIAtlas::GetSprite(UGUIAtlas::AtlasType::Game, "btn_lvse");
    EXPECT_EQ(loads.back(), "UI/Atlas/Game");

    // The capture has to exist before the lookup whose message it is asked for.
    LogCapture log;
    EXPECT_TRUE(UGUIAtlas::GetSprite(UGUIAtlas::AtlasType::Card, "card_999").IsEmpty());
    EXPECT_TRUE(log.Contains("no sprite \"card_999\" in UI/Atlas/Card"));

    // The loader refers to the local list of loads, so it must be replaced before this test
    // returns.
    UGUIAtlas::SetLoader(nullptr);  // the procedural atlases hold every name
    EXPECT_EQ(UGUIAtlas::GetSprite(UGUIAtlas::AtlasType::Common, "anything").name, "anything");
}

namespace {

struct SoundFixture {
    bool voiceOn = true;
    std::vector<std::string> played;
    // Members are initialised in the order they are declared, so the node has to stand before the
    // button made from it.
    std::shared_ptr<UiNode> node = UiNode::Create("BtnClose");
    UiButton* button = node->AddComponent<UiButton>();
    SoundFixture() {
        node->AddComponent<ButtonSoundEffect>();
        // The hooks read voiceOn at the time of the call, which lets a test switch effects off
        // between clicks.
        ButtonSoundEffect::SetSoundHooks([this] { return voiceOn; },
                                         [this](const std::string& key) { played.push_back(key); });
        node->UpdateTree();  // Start adds the click listener
    }
    // The hooks hold this fixture's address, so they must not outlive it.
    ~SoundFixture() { ButtonSoundEffect::SetSoundHooks(nullptr, nullptr); }
};

}  // namespace

TEST(ButtonSoundEffect, PlaysTheClickSoundOnlyWhileEffectsAreOn) {
    SoundFixture f;
    f.button->Click();
    EXPECT_EQ(f.played, (std::vector<std::string>{"Common:sound_button"}));
    f.voiceOn = false;
    f.button->Click();
    EXPECT_EQ(f.played.size(), 1u);
    f.node->UpdateTree();  // a second frame adds no second listener
    f.voiceOn = true;
    // The count goes from 1 to 2; a doubled listener would have made it 3.
    f.button->Click();
    EXPECT_EQ(f.played.size(), 2u);
}

TEST(LinkButton, UnderlineSpansTheText) {
    // Half to even: 2.5 -> 2, 3.5 -> 4.
    EXPECT_EQ(LinkButton::UnderscoreCount(25, 10), 2);
    EXPECT_EQ(LinkButton::UnderscoreCount(35, 10), 4);
    // An underscore of zero width gives no underscores instead of a division by zero.
    EXPECT_EQ(LinkButton::UnderscoreCount(10, 0), 0);

    // Ten units per byte, and these texts are plain ASCII: the 14 characters measure 140, an
    // underscore 10, so 14 underscores are expected.
    UiText::SetTextMeasurer([](const UiText&, const std::string& s) { return 10.0f * static_cast<float>(s.size()); });
    auto root = UiNode::Create("BtnPrivacyPolicy");
    root->CreateChild("Text")->AddComponent<UiText>()->SetText("Privacy Policy");  // 14 characters
    root->AddComponent<LinkButton>();
    root->UpdateTree();
    // The second frame must not build another underline, which the child count of 1 confirms.
    root->UpdateTree();
    UiNode* underline = root->Find("Text/Underline");
    ASSERT_NE(underline, nullptr);
    EXPECT_EQ(underline->GetComponent<UiText>()->Text(), std::string(14, '_'));
    EXPECT_EQ(underline->Rect(), root->Find("Text")->Rect());
    EXPECT_EQ(root->Find("Text")->ChildCount(), 1);

    auto shortLink = UiNode::Create("Link");
    shortLink->CreateChild("Text")->AddComponent<UiText>()->SetText("a");
    shortLink->AddComponent<LinkButton>();
    shortLink->UpdateTree();
    EXPECT_EQ(shortLink->Find("Text/Underline")->GetComponent<UiText>()->Text(), "_");
    // The measurer is shared by all texts, so leaving it set would change widths in later tests.
    UiText::SetTextMeasurer(nullptr);
}

TEST(UiText, LocalisedTextsFollowTheResolver) {
    std::map<std::string, std::string> table = {{"1001", "升级"}};
    // The lambda looks into the local table on each call, so editing the table and refreshing is
    // enough to change the language.
    UiText::SetTextResolver([&table](const std::string& key) {
        auto it = table.find(key);
        return it != table.end() ? it->second : std::string("请配置string-key");
    });
    auto root = UiNode::Create("Panel");
    auto* title = root->CreateChild("TextTop")->AddComponent<UiText>();
    title->SetLocalizeKey("1001");
    UiNode* hidden = root->CreateChild("Hidden");
    hidden->SetActive(false);
    auto* other = hidden->AddComponent<UiText>();
    other->SetLocalizeKey("1001");
    // Without a key this text is outside localisation, and a refresh must leave its literal text
    // alone.
    auto* plain = root->CreateChild("TextPlain")->AddComponent<UiText>();
    plain->SetText("12.5K");
    EXPECT_EQ(title->Text(), "升级");

    table["1001"] = "Upgrade";
    UiText::RefreshLocalisedTexts();
    EXPECT_EQ(title->Text(), "Upgrade");
    EXPECT_EQ(other->Text(), "Upgrade");  // hidden texts do not go stale
    EXPECT_EQ(plain->Text(), "12.5K");

    // The text pointers above dangle from here on. The resolver stays set for one more refresh,
    // which would touch freed memory if a text were still registered.
    root.reset();  // freed texts leave the registry
    UiText::RefreshLocalisedTexts();
    UiText::SetTextResolver(nullptr);
}

namespace {

struct ActivityCounter : UiComponent {
    int enables = 0;
    int disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

}  // namespace

TEST(ExpandMethod, SetActiveOptimizeChangesOnlyWhenDifferent) {
    auto root = UiNode::Create("Root");
    UiNode* child = root->CreateChild("Red");
    auto* counter = child->AddComponent<ActivityCounter>();
    ExpandMethod::SetActiveOptimize(child, true);
    // The child was active already, so nothing is called; the zero also shows that adding the
    // component did not count as an enable.
    EXPECT_EQ(counter->enables, 0);
    ExpandMethod::SetActiveOptimize(child, false);
    ExpandMethod::SetActiveOptimize(child, false);
    // The second call finds the child inactive and does nothing, so two calls make one disable.
    EXPECT_EQ(counter->disables, 1);
    // A parent's change reaches the child too, but only when the child is itself active.
    root->SetActive(false);
    EXPECT_EQ(counter->disables, 1);
    // The root is still hidden, so the child's own flag changes without an enable; the single
    // enable counted below comes from showing the root.
    child->SetActive(true);
    root->SetActive(true);
    EXPECT_EQ(counter->enables, 1);
    // A null node is accepted and ignored; the cast gives the null pointer a type to pass.
    ExpandMethod::SetActiveOptimize(static_cast<UiNode*>(nullptr), true);
}

TEST(UiTreeReport, FlatListWithWidgetData) {
    auto root = UiNode::Create("UIMainPanel");
    root->SetPathRoot(true);
    UiNode* skill = root->CreateChild("BtnSkill3_paper");
    auto* icon = skill->AddComponent<UiImage>();
    icon->SetSpriteName("btn_skill");
    auto* schedule = skill->CreateChild("Schedule")->AddComponent<UiImage>();
    schedule->SetType(UiImage::ImageType::Filled);
    schedule->SetFillAmount(0.5f);
    skill->SetActive(false);
    root->CreateChild("TextCoin")->AddComponent<UiText>()->SetText("1.2K");

    const auto records = DescribeUiTree(*root);
    // Parents come before their children and siblings keep their order: panel, skill button, its
    // Schedule, then TextCoin. Hidden nodes are listed too.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].path, "UIMainPanel");
    EXPECT_FALSE(records[0].text.has_value());
    EXPECT_EQ(records[1].path, "UIMainPanel/BtnSkill3_paper");
    EXPECT_EQ(records[1].sprite, "btn_skill");
    // A fill is reported only for an image of the Filled type, so this plain icon has none.
    EXPECT_FALSE(records[1].fill.has_value());
    EXPECT_EQ(records[2].path, "UIMainPanel/BtnSkill3_paper/Schedule");
    EXPECT_FALSE(records[2].active);  // its parent is hidden
    EXPECT_EQ(records[2].fill, 0.5f);
    // An image with no sprite name reports no value rather than an empty string.
    EXPECT_FALSE(records[2].sprite.has_value());
    EXPECT_EQ(records[3].text, "1.2K");
    EXPECT_TRUE(records[3].active);
}

TEST(Info, ShowsTheDebugStringEveryFrame) {
    auto layer = UiNode::Create("AlwayTop");
    UiNode* info = Info::Install(*layer);
    // The string is static and is copied into the text during UpdateTree, so a change shows up
    // with the next frame.
    Info::debugStr = "fps 60";
    layer->UpdateTree();
    EXPECT_EQ(info->GetComponent<UiText>()->Text(), "fps 60");
    Info::debugStr.clear();
    layer->UpdateTree();
    EXPECT_EQ(info->GetComponent<UiText>()->Text(), "");
}

TEST(UIFont, TheLatestHolderIsCurrent) {
    // This holds only while no font component from elsewhere is alive.
    EXPECT_EQ(UIFont::CurrentFont(), "");
    auto node = UiNode::Create("Font");
    auto* font = node->AddComponent<UIFont>();
    font->SetUseFont("WenQuanYi Micro Hei");
    EXPECT_EQ(UIFont::CurrentFont(), "WenQuanYi Micro Hei");
    // Dropping the only owner frees the component, and with no holder left the current font is
    // empty again.
    node.reset();
    EXPECT_EQ(UIFont::CurrentFont(), "");
}

#include "engine/ui/UiAnimator.h"

TEST(UiAnimator, PulseStopsAtRestAndEffectsReplayWhenSwitchedOn) {
    auto root = UiNode::Create("UIMainPanel");
    UiNode* button = root->CreateChild("BtnSkill2_cola");
    auto* pulse = button->AddComponent<UiAnimator>();
    pulse->SetAmplitude(0.2f);
    pulse->SetDuration(1.0f);
    // A quarter of the 1 s cycle reaches the peak, 1 + 0.2 = 1.2.
    pulse->Advance(0.25f);
    EXPECT_NEAR(button->Layout().localScale.x, 1.2f, 1e-5);
    pulse->SetEnabled(false);  // stopping the attention animation leaves the button at rest
    EXPECT_EQ(button->Layout().localScale, Vector2(1, 1));
    // Advancing a disabled animator must not move the scale away from rest.
    pulse->Advance(0.25f);
    EXPECT_EQ(button->Layout().localScale, Vector2(1, 1));

    UiNode* effect = root->CreateChild("Fx_money2_1");
    auto* flash = effect->AddComponent<UiAnimator>();
    flash->SetClip(UiAnimator::Clip::FadeOut);
    flash->SetDuration(0.5f);
    flash->Advance(0.5f);
    EXPECT_FLOAT_EQ(effect->Alpha(), 0.0f);
    effect->SetActive(false);  // off and on again restarts it
    effect->SetActive(true);
    // Both values are back at the start without any Advance: switching the node on restarts the
    // clip by itself.
    EXPECT_FLOAT_EQ(effect->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(flash->Elapsed(), 0.0f);
}

#include "engine/core/Time.h"

// A fade that reached its end holds it without running every frame; whatever plays it again
// (switching its node on, a new duration, enabling it) brings it back to the frame's walk.
TEST(UiAnimator, AFinishedOrDisabledClipSleepsUntilPlayedAgain) {
    const float savedDelta = Time::deltaTime;
    // Each UpdateTree now plays 0.25 s, so the 0.5 s fade needs two frames. Quarters are exact in
    // binary, which keeps the sums exact.
    Time::deltaTime = 0.25f;
    auto root = UiNode::Create("root");
    UiNode* effect = root->CreateChild("Fx");
    auto* fade = effect->AddComponent<UiAnimator>();
    fade->SetClip(UiAnimator::Clip::FadeOut);
    fade->SetDuration(0.5f);
    UiNode* button = root->CreateChild("Btn");
    auto* pulse = button->AddComponent<UiAnimator>();

    root->UpdateTree();
    EXPECT_FLOAT_EQ(effect->Alpha(), 0.5f);
    EXPECT_FALSE(fade->UpdateAsleep());
    root->UpdateTree();
    EXPECT_FLOAT_EQ(effect->Alpha(), 0.0f);
    EXPECT_TRUE(fade->UpdateAsleep());
    root->UpdateTree();
    // Three frames add up to 0.75 s, yet the clip stays at its 0.5 s duration.
    EXPECT_FLOAT_EQ(fade->Elapsed(), 0.5f) << "held at its end";
    EXPECT_FALSE(pulse->UpdateAsleep()) << "a pulse loops for ever";

    fade->SetDuration(1.0f);  // more to show: it plays on from where it stood
    root->UpdateTree();
    // It stood at 0.5 s of what is now 1 s; one frame more makes 0.75, which leaves an alpha of
    // 0.25.
    EXPECT_FLOAT_EQ(effect->Alpha(), 0.25f);
    root->UpdateTree();
    EXPECT_TRUE(fade->UpdateAsleep());
    effect->SetActive(false);  // replayed from the start
    effect->SetActive(true);
    EXPECT_FLOAT_EQ(effect->Alpha(), 1.0f);
    root->UpdateTree();
    EXPECT_FLOAT_EQ(effect->Alpha(), 0.75f);

    pulse->SetEnabled(false);
    root->UpdateTree();
    EXPECT_TRUE(pulse->UpdateAsleep());
    pulse->SetEnabled(true);
    root->UpdateTree();
    EXPECT_FALSE(pulse->UpdateAsleep());
    // Enabling starts the pulse from zero, so only the one frame since then counts, not those it
    // ran before.
    EXPECT_FLOAT_EQ(pulse->Elapsed(), 0.25f);
    // The frame time is global, so later tests need the old value back.
    Time::deltaTime = savedDelta;
}
