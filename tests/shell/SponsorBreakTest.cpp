/*
 * Opens the sponsor panel through a PanelManager and steps it with hand-set frame times. The first
 * test follows the finish callback through the three ways a break can end: waiting, the close
 * button and destruction of the panels. The second watches the texture and player on the panel's
 * video node.
 */
#include "engine/core/Time.h"
#include "engine/ui/PanelManager.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRawImage.h"
#include "engine/ui/VideoPlayer.h"
#include "shell/UISponsorBreakPanel.h"

#include <gtest/gtest.h>

#include <optional>

TEST(SponsorBreak, WaitingItOutPaysClosingEarlyDoesNot) {
    PanelManager panels;
    UISponsorBreakPanel::Register(panels);
    std::optional<bool> outcome;
    auto open = [&] {
        auto data = std::make_shared<UISponsorBreakPanelData>();
        data->finish = [&outcome](bool watched) { outcome = watched; };
        panels.Open(UISponsorBreakPanel::kName, UILevel::AlwayTop, data);
    };
    open();
    Time::unscaledDeltaTime = 0.5f;
    Time::timeScale = 0.0f;  // the countdown runs on real time
    // Nine updates of 0.5 s make 4.5 s, with no outcome yet. The two after them reach 5.5 s, by
    // which time the break has paid and closed.
    for (int i = 0; i < 9; ++i) panels.Update();
    EXPECT_FALSE(outcome.has_value());
    panels.Update();
    panels.Update();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_TRUE(*outcome);
    EXPECT_FALSE(panels.IsOpen(UISponsorBreakPanel::kName));

    // Emptied before each round, so a value afterwards can only come from that round's callback.
    outcome.reset();
    open();
    panels.FindNode("UISponsorBreakPanel/Card/BtnClose")->GetComponent<UiButton>()->onClick().Invoke();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_FALSE(*outcome);

    outcome.reset();
    open();
    panels.DestroyAll();  // quitting mid-break ends it without a reward, once
    EXPECT_EQ(outcome, std::optional<bool>(false));
    Time::timeScale = 1.0f;
}

TEST(SponsorBreak, PlaysTheSponsorClipWhileItRuns) {
    PanelManager panels;
    UISponsorBreakPanel::Register(panels);
    panels.Open(UISponsorBreakPanel::kName, UILevel::AlwayTop, std::make_shared<UISponsorBreakPanelData>());
    // A frame of no length gets a first picture on screen without moving the clip on.
    Time::unscaledDeltaTime = 0.0f;
    panels.Update();
    auto* screen = panels.FindNode("UISponsorBreakPanel/Card/Video")->GetComponent<UiRawImage>();
    ASSERT_NE(screen->Texture(), nullptr);
    const std::uint64_t first = screen->Texture()->Version();
    Time::unscaledDeltaTime = 0.1f;
    panels.Update();
    EXPECT_NE(screen->Texture()->Version(), first) << "the picture moves on";
    // With the step above this makes 3.6 s, beyond the clip's end but still under the 4.5 s at
    // which the other test finds the break running.
    for (int i = 0; i < 35; ++i) panels.Update();  // past the clip's three seconds
    EXPECT_TRUE(panels.FindNode("UISponsorBreakPanel/Card/Video")->GetComponent<VideoPlayer>()->IsPlaying())
        << "the clip repeats until the break ends";
    Time::unscaledDeltaTime = 0.0f;
    panels.DestroyAll();
}
