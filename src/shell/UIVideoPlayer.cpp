/*
 * Connects a VideoPlayer with an image on the same node and an optional slider. Start finds the
 * components and adds the listeners; until then the playback methods do nothing, because player is
 * null. Update carries the picture to the image. The slider works both ways: OnFrameReady moves it
 * without a notification, while the player's own moves go through OnValueChanged to SetTime.
 * OnDestroy takes the listeners off again.
 */
#include "shell/UIVideoPlayer.h"

#include "engine/core/Debuger.h"
#include "engine/ui/PanelManager.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiRawImage.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/VideoPlayer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDepthBits = 24;

// The screen in pixels: the window the panel canvas is shown in (a portrait phone's size
// before the window is known).
std::pair<int, int> ScreenSize() {
    const Vector2 window = PanelManager::Instance().Scaler().WindowSize();
    const int w = static_cast<int>(window.x), h = static_cast<int>(window.y);
    // A size of zero would give the movie texture no pixels.
    if (w <= 0 || h <= 0) return {1080, 1920};
    return {w, h};
}

}  // namespace

// The slider may belong to another node with its own lifetime, so a weak reference to that node is
// kept beside the raw pointer.
void UIVideoPlayer::SetSlider(UiSlider* s) {
    slider = s;
    m_sliderNode = s ? s->Node().WeakRef() : std::weak_ptr<UiNode>();
}

// Use this instead of the slider field: it gives null once the slider's node is gone, and also
// when no slider was set.
UiSlider* UIVideoPlayer::LiveSlider() const { return m_sliderNode.expired() ? nullptr : slider; }

void UIVideoPlayer::Start() {
    const auto [w, h] = ScreenSize();
    movie = std::make_shared<UiTexture>(w, h, kDepthBits);
    player = Node().GetComponent<VideoPlayer>();
    if (!player) {
        Debuger::LogError("UIVideoPlayer: no VideoPlayer on " + Node().FullPath());
        return;
    }
    // OnFrameReady, which moves the slider, depends on these events.
    player->sendFrameReadyEvents = true;
    if (UGUI == UIMode::Image) {
        image = Node().GetComponent<UiImage>();
        player->renderMode = VideoPlayer::RenderMode::RenderTexture;
        // The player draws into movie, which stays one texture throughout; Update copies from it.
        player->targetTexture = movie;
    } else if (UGUI == UIMode::RawImage) {
        rawImage = Node().GetComponent<UiRawImage>();
        player->renderMode = VideoPlayer::RenderMode::APIOnly;  // its own picture, shown directly
    }
    m_endHandle = player->loopPointReached().AddListener([this] { OnEndReached(); });
    m_frameReadyHandle = player->frameReady().AddListener([this](long frame) { OnFrameReady(frame); });
    // The range is set before the listener is added, so a value changed by it cannot come back as
    // a seek. Without a clip the maximum is 0 until SetVideoClip sets it again.
    if (UiSlider* s = LiveSlider()) {
        s->SetWholeNumbers(true);
        s->SetMinValue(0.0f);
        s->SetMaxValue(static_cast<float>(GetTime()));
        m_sliderHandle = s->onValueChanged().AddListener([this](float value) { OnValueChanged(value); });
    }
}

// The listeners capture this, so they must be gone before the component is.
void UIVideoPlayer::OnDestroy() {
    if (player) {
        player->loopPointReached().RemoveListener(m_endHandle);
        player->frameReady().RemoveListener(m_frameReadyHandle);
    }
    if (UiSlider* s = LiveSlider()) s->onValueChanged().RemoveListener(m_sliderHandle);
}

void UIVideoPlayer::Update() {
    if (!player) return;
    if (UGUI == UIMode::Image && image && player->targetTexture) {
        const UiTexture& frame = *player->targetTexture;
        // A fresh picture for each new frame; the one it replaces is freed with the old sprite.
        if (&frame != m_copiedFrom || frame.Version() != m_copiedVersion) {
            // The sprite gets its own texture because the player goes on drawing into the source.
            auto copy = std::make_shared<UiTexture>(frame.Width(), frame.Height());
            copy->CopyScaled(frame);
            image->SetSprite(UiSprite{"movie", {}, static_cast<float>(frame.Width()), static_cast<float>(frame.Height()),
                                      std::move(copy)});
            // Source and version are remembered together: another texture could happen to have the
            // same version number.
            m_copiedFrom = &frame;
            m_copiedVersion = frame.Version();
        }
    } else if (UGUI == UIMode::RawImage && rawImage) {
        if (auto texture = player->Texture()) rawImage->SetTexture(std::move(texture));
    }
}

void UIVideoPlayer::SetVideoClip(std::shared_ptr<const VideoClip> clip, bool play) {
    if (!player) return;
    player->SetClip(std::move(clip));
    // A new clip can have another length, so the slider's range must follow it.
    if (UiSlider* s = LiveSlider()) s->SetMaxValue(static_cast<float>(GetTime()));
    if (play) Play(false);
}

void UIVideoPlayer::SetVideoClip(const std::string& url, bool play) {
    if (!player) return;
    player->SetUrl(url);
    if (play) Play(false);
    if (UiSlider* s = LiveSlider()) s->SetMaxValue(static_cast<float>(GetTime()));
}

void UIVideoPlayer::Play(bool replay) {
    if (!player) return;
    if (replay) player->SetFrame(0);
    player->Play();
}

void UIVideoPlayer::PlayOrPause() {
    if (!player) return;
    if (player->IsPlaying()) {
        player->Pause();
    } else {
        player->Play();
    }
}

void UIVideoPlayer::Pause() {
    if (player) player->Pause();
}

void UIVideoPlayer::Stop() {
    if (player) player->Stop();
}

int UIVideoPlayer::GetTime() const {
    if (!player || !player->Clip()) return 0;
    // The cast makes the division fractional. 100 frames at 30 per second are 3.33 s and give 3;
    // 105 frames are 3.5 s and give 4.
    return static_cast<int>(std::floor(static_cast<double>(player->FrameCount()) / player->FrameRate() + 0.5));
}

void UIVideoPlayer::SetTime(int seconds) {
    if (!player) return;
    // Rounds to the nearest frame: second 2 at 29.97 frames per second is 59.94, so frame 60.
    // Negative seconds count as 0.
    player->SetFrame(static_cast<long>(std::llround(std::max(0, seconds) * player->FrameRate())));
    player->Play();
}

void UIVideoPlayer::OnValueChanged(float value) {
    // Rounding infinity or NaN to an integer has no defined result, so such values are dropped.
    if (!std::isfinite(value)) return;
    SetTime(static_cast<int>(std::lround(value)));
}

void UIVideoPlayer::ProgressPlus() { Jump(progressValue); }
void UIVideoPlayer::ProgressSub() { Jump(-progressValue); }

// Leaves the video paused at the new place, unlike SetTime, which plays on.
void UIVideoPlayer::Jump(double seconds) {
    if (!player || !player->IsPrepared()) return;
    player->Pause();
    const double to = std::max(0.0, player->Time() + seconds);
    // The small addition keeps a product such as 89.9999999999, meant as 90, from being cut down
    // to the frame before.
    player->SetFrame(static_cast<long>(std::floor(to * player->FrameRate() + 1e-9)));
}

// The slider follows the video without seeking it: only the player's own moves reach it.
void UIVideoPlayer::OnFrameReady(long /*frame*/) {
    if (UiSlider* s = LiveSlider()) s->SetValueWithoutNotify(static_cast<float>(std::floor(player->Time() + 1e-9)));
}

void UIVideoPlayer::OnEndReached() {
    UiSlider* s = LiveSlider();
    if (!s) return;  // without a slider the player ends as it ends by itself
    // Positions during play are rounded down but the length to the nearest second, so a clip of
    // 3.5 s would stop the slider at 3 of 4. This moves it to the end.
    s->SetValueWithoutNotify(static_cast<float>(GetTime()));
    player->Pause();
}
