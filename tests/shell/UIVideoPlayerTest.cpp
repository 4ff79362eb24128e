/*
 * Runs UIVideoPlayer over the engine's VideoPlayer on a small node tree and checks what reaches
 * the image, the raw image and the slider. Time moves only through Frames, so a frame number
 * follows directly from the number of updates. The counting clip paints its frame number into the
 * red channel, which lets a test read from a pixel which frame is shown. Video and slider drive
 * each other, so several tests check that following the video is not mistaken for a seek.
 */
#include "engine/core/Time.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiRawImage.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/VideoPlayer.h"
#include "shell/GeneratedVideo.h"
#include "shell/UIVideoPlayer.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// 100 frames at 30 per second (3.33 s); frame n is a flat picture of red n.
std::shared_ptr<const VideoClip> CountingClip() {
    return std::make_shared<const VideoClip>("count", 4, 2, 100, 30.0, [](long frame, UiTexture& target) {
        for (int y = 0; y < target.Height(); ++y) {
            // Frame numbers stop at 99, so the cast to eight bits loses nothing. Red is the top
            // byte of a pixel, hence the shifts by 24 in the tests.
            for (int x = 0; x < target.Width(); ++x) target.SetPixel(x, y, static_cast<std::uint8_t>(frame), 0, 0);
        }
    });
}

class VideoScreen : public ::testing::Test {
protected:
    void SetUp() override { Time::unscaledDeltaTime = 0.0f; }
    void TearDown() override { Time::unscaledDeltaTime = 0.0f; }

    // A node with the engine's player and the component over it; started with a frame.
    UIVideoPlayer* Make(UIMode mode, bool withSlider) {
        root = UiNode::Create("Video");
        if (mode == UIMode::Image) root->AddComponent<UiImage>();
        if (mode == UIMode::RawImage) root->AddComponent<UiRawImage>();
        player = root->AddComponent<VideoPlayer>();
        auto* video = root->AddComponent<UIVideoPlayer>();
        video->UGUI = mode;
        if (withSlider) {
            slider = root->CreateChild("Slider")->AddComponent<UiSlider>();
            video->SetSlider(slider);
        }
        // Frame time is still zero here, so the components start without the clip moving on.
        root->UpdateTree();
        return video;
    }
    // Real time passes in frames of 1/30 s.
    void Frames(int n) {
        Time::unscaledDeltaTime = 1.0f / 30.0f;
        for (int i = 0; i < n; ++i) root->UpdateTree();
        Time::unscaledDeltaTime = 0.0f;
    }

    // Owns the whole tree; the two raw pointers below are borrowed from it and hold only while it
    // lives.
    std::shared_ptr<UiNode> root;
    VideoPlayer* player = nullptr;
    UiSlider* slider = nullptr;
};

TEST_F(VideoScreen, LengthIsWholeSecondsRoundedHalfUp) {
    UIVideoPlayer* video = Make(UIMode::RawImage, false);
    EXPECT_EQ(video->GetTime(), 0) << "no clip";
    video->SetVideoClip(CountingClip(), false);
    EXPECT_EQ(video->GetTime(), 3);  // 3.33
    // No painter is needed, because the length comes from the frame count and rate alone: 105 / 30
    // = 3.5, which rounds up to 4.
    video->SetVideoClip(std::make_shared<const VideoClip>("half", 1, 1, 105, 30.0, nullptr), false);
    EXPECT_EQ(video->GetTime(), 4);  // 3.5
}

TEST_F(VideoScreen, RawImageShowsThePlayersOwnPictureOfEachFrame) {
    UIVideoPlayer* video = Make(UIMode::RawImage, false);
    video->SetVideoClip(CountingClip(), true);
    Frames(10);
    const auto& shown = root->GetComponent<UiRawImage>()->Texture();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown, player->Texture());
    EXPECT_EQ(shown->Width(), 4);
    EXPECT_EQ(shown->PixelAt(3, 1) >> 24, static_cast<std::uint32_t>(player->Frame()));
    EXPECT_EQ(player->Frame(), 10);
}

TEST_F(VideoScreen, ImageGetsAFreshScreenSizedCopyOfEachNewFrame) {
    UIVideoPlayer* video = Make(UIMode::Image, false);
    ASSERT_NE(video->Movie(), nullptr);
    EXPECT_EQ(video->Movie()->DepthBits(), 24);
    video->SetVideoClip(CountingClip(), true);
    Frames(1);
    auto* image = root->GetComponent<UiImage>();
    // A weak pointer, so the test itself does not keep the first picture alive and can see when
    // the component lets it go.
    std::weak_ptr<const UiTexture> first = image->Sprite().texture;
    ASSERT_FALSE(first.expired());
    EXPECT_EQ(first.lock()->Width(), video->Movie()->Width());
    EXPECT_EQ(first.lock()->Height(), video->Movie()->Height());
    EXPECT_NE(first.lock(), video->Movie()) << "a copy, not the render target itself";
    EXPECT_EQ(first.lock()->PixelAt(0, 0) >> 24, 1u);

    Frames(1);
    EXPECT_TRUE(first.expired()) << "the previous frame's picture is released";
    EXPECT_EQ(image->Sprite().texture->PixelAt(0, 0) >> 24, 2u);
    // Held by a strong pointer, so a new picture could not land at the same address and pass for
    // the old one.
    const auto same = image->Sprite().texture;
    video->Pause();
    Frames(3);
    EXPECT_EQ(image->Sprite().texture, same) << "no new picture while the frame stands";
}

TEST_F(VideoScreen, WithoutASliderTheEndLeavesThePlayerAsItEnds) {
    UIVideoPlayer* video = Make(UIMode::RawImage, false);
    video->SetVideoClip(CountingClip(), true);
    // 120 frames are 4 s, more than the clip's 3.33 s. Frames count from 0, so it comes to rest on
    // 99.
    Frames(120);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(player->IsPaused()) << "no pause is forced";
    EXPECT_EQ(player->Frame(), 99);
}

TEST_F(VideoScreen, SliderFollowsInWholeSecondsAndIsSetToTheLengthAtTheEnd) {
    UIVideoPlayer* video = Make(UIMode::RawImage, true);
    video->SetVideoClip(CountingClip(), true);
    EXPECT_EQ(slider->MaxValue(), 3.0f);
    Frames(44);  // 1.47 s
    EXPECT_EQ(slider->Value(), 1.0f);
    // Setting the slider to 1 also changes its value. Were that taken for a user's move, the video
    // would jump back to second 1, which is frame 30.
    EXPECT_EQ(player->Frame(), 44) << "following the video does not seek it";
    // 124 frames in all, past the clip's 100.
    Frames(80);
    EXPECT_EQ(slider->Value(), 3.0f);
    EXPECT_TRUE(player->IsPaused());
    EXPECT_FALSE(player->IsPlaying());
    // The length is 3 whole seconds, so a seek to the slider's final value would go back to frame
    // 90 and play on from there.
    EXPECT_EQ(player->Frame(), 99) << "the end does not start the video again";
}

TEST_F(VideoScreen, MovingTheSliderSeeksThatSecondAndPlays) {
    UIVideoPlayer* video = Make(UIMode::RawImage, true);
    video->SetVideoClip(CountingClip(), false);
    // The clip was set without playing, so it is the slider's move that starts it. Second 2 at 30
    // frames per second is frame 60.
    slider->SetValue(2.0f);
    EXPECT_EQ(player->Frame(), 60);
    EXPECT_TRUE(player->IsPlaying());
    // Times outside the clip are held to its ends: -5 gives the first frame, and 60 s, which would
    // be frame 1800, gives the last.
    video->SetTime(-5);
    EXPECT_EQ(player->Frame(), 0);
    video->SetTime(60);
    EXPECT_EQ(player->Frame(), 99);
}

TEST_F(VideoScreen, StepButtonsPauseAndJumpFourSecondsNotBeforeTheStart) {
    UIVideoPlayer* video = Make(UIMode::RawImage, false);
    video->SetVideoClip(std::make_shared<const VideoClip>("long", 2, 2, 300, 30.0, nullptr), true);
    Frames(30);  // 1 s
    // Four seconds are 120 frames: 30 goes to 150 and back to 30, and the next step back would be
    // -90, so it stops at 0.
    video->ProgressPlus();
    EXPECT_TRUE(player->IsPaused());
    EXPECT_EQ(player->Frame(), 150);
    video->ProgressSub();
    EXPECT_EQ(player->Frame(), 30);
    video->ProgressSub();
    EXPECT_EQ(player->Frame(), 0);
    video->PlayOrPause();
    EXPECT_TRUE(player->IsPlaying());
    video->PlayOrPause();
    EXPECT_TRUE(player->IsPaused());
    video->Play(true);
    EXPECT_EQ(player->Frame(), 0);
    EXPECT_TRUE(player->IsPlaying());
}

TEST_F(VideoScreen, UrlsPlayRegisteredClipsAndUnknownOnesLogAndPlayNothing) {
    // Clips must be registered before a URL can find them.
    GeneratedVideo::RegisterAll();
    UIVideoPlayer* video = Make(UIMode::RawImage, false);
    video->SetVideoClip(GeneratedVideo::kSponsorUrl, true);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(video->GetTime(), 3);

    LogCapture log;
    // An unknown URL also drops the clip that was playing, so the length falls back to 0 below.
    video->SetVideoClip("video/nothing_here", true);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(log.Contains("no video at video/nothing_here"));
    // Runs updates with no clip set, to show that the component copes with having nothing to play.
    Frames(5);
    EXPECT_EQ(video->GetTime(), 0);
}

TEST(GeneratedVideo, SponsorClipMovesFromFrameToFrame) {
    const auto clip = GeneratedVideo::SponsorBreak();
    // Repeated calls hand out the same shared clip rather than building another.
    EXPECT_EQ(clip, GeneratedVideo::SponsorBreak());
    UiTexture a(clip->Width(), clip->Height()), b(clip->Width(), clip->Height());
    // Frames are painted straight into textures by number, so no player or clock is involved.
    clip->PaintFrame(0, a);
    clip->PaintFrame(45, b);
    int differing = 0;
    for (int y = 0; y < a.Height(); y += 4) {
        // Samples every fourth pixel in both directions; the comparison adds 1 for each sampled
        // pixel that differs.
        for (int x = 0; x < a.Width(); x += 4) differing += a.PixelAt(x, y) != b.PixelAt(x, y);
    }
    EXPECT_GT(differing, 100);
    EXPECT_EQ(a.PixelAt(10, 10) & 0xFF, 255u) << "opaque";
}

}  // namespace
