#pragma once
// Plays a video inside the interface: the VideoPlayer on the same node renders the frames,
// and this component shows them in the node's image (Image: each new frame copied into a
// fresh picture set as the image's sprite) or raw image (RawImage: the player's picture
// shown as it is). An optional slider shows the position in whole seconds and seeks.
#include "engine/ui/UiComponent.h"
#include "engine/ui/UiTexture.h"
#include "engine/ui/VideoClip.h"

#include <cstdint>
#include <memory>
#include <string>

class UiImage;
class UiNode;
class UiRawImage;
class UiSlider;
class VideoPlayer;

enum class UIMode { None = 0, Image = 1, RawImage = 2 };

class UIVideoPlayer : public UiComponent {
public:
    UIMode UGUI = UIMode::RawImage;
    float progressValue = 4.0f;  // seconds skipped by ProgressPlus / ProgressSub

    // The optional position slider (set before the component starts).
    void SetSlider(UiSlider* slider);

    void SetVideoClip(std::shared_ptr<const VideoClip> clip, bool play);
    void SetVideoClip(const std::string& url, bool play);
    // `replay` rewinds to the first frame first.
    void Play(bool replay);
    void PlayOrPause();
    void Pause();
    void Stop();
    // Length in whole seconds (frames ÷ frame rate, rounded half up); 0 without a clip.
    int GetTime() const;
    // Jumps to that second (clamped to the clip) and plays.
    void SetTime(int seconds);
    void OnValueChanged(float value);
    // Pause, then jump progressValue seconds forward or back (not before the start).
    void ProgressPlus();
    void ProgressSub();

    const std::shared_ptr<UiTexture>& Movie() const { return movie; }
    VideoPlayer* Player() const { return player; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnFrameReady(long frame);
    void OnEndReached();
    void Jump(double seconds);
    UiSlider* LiveSlider() const;

    std::shared_ptr<UiTexture> movie;
    UiImage* image = nullptr;
    UiRawImage* rawImage = nullptr;
    VideoPlayer* player = nullptr;
    UiSlider* slider = nullptr;
    std::weak_ptr<UiNode> m_sliderNode;
    int m_frameReadyHandle = 0;
    int m_endHandle = 0;
    int m_sliderHandle = 0;
    const UiTexture* m_copiedFrom = nullptr;
    std::uint64_t m_copiedVersion = 0;
};
