// The sponsor clip's painting per frame, and a frame of the video screen in both modes:
// RawImage shows the clip's own picture, Image copies each new frame at screen size.
#include "engine/core/Time.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiRawImage.h"
#include "engine/ui/VideoPlayer.h"
#include "shell/GeneratedVideo.h"
#include "shell/UIVideoPlayer.h"

#include <benchmark/benchmark.h>

namespace {

void BM_SponsorClipPaintFrame(benchmark::State& state) {
    const auto clip = GeneratedVideo::SponsorBreak();
    UiTexture target(clip->Width(), clip->Height());
    long frame = 0;
    for (auto _ : state) {
        clip->PaintFrame(frame++ % clip->FrameCount(), target);
        benchmark::DoNotOptimize(target.Data());
    }
}
BENCHMARK(BM_SponsorClipPaintFrame);

// One new video frame shown (the player runs at its own frame rate).
void BM_VideoScreenNewFrame(benchmark::State& state) {
    const auto mode = static_cast<UIMode>(state.range(0));
    auto root = UiNode::Create("Video");
    if (mode == UIMode::Image) root->AddComponent<UiImage>();
    if (mode == UIMode::RawImage) root->AddComponent<UiRawImage>();
    root->AddComponent<VideoPlayer>()->isLooping = true;
    auto* video = root->AddComponent<UIVideoPlayer>();
    video->UGUI = mode;
    Time::unscaledDeltaTime = 0.0f;
    root->UpdateTree();
    video->SetVideoClip(GeneratedVideo::SponsorBreak(), true);
    Time::unscaledDeltaTime = static_cast<float>(1.0 / GeneratedVideo::kFrameRate);
    for (auto _ : state) root->UpdateTree();
    Time::unscaledDeltaTime = 0.0f;
}
BENCHMARK(BM_VideoScreenNewFrame)->Arg(static_cast<int>(UIMode::RawImage))->Arg(static_cast<int>(UIMode::Image))->Unit(benchmark::kMicrosecond);

}  // namespace
