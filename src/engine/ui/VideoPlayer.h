#pragma once
// Plays a VideoClip on a UI node, in real (unscaled) time. Each new frame is painted into
// the player's own picture and, in RenderTexture mode, copied into the target texture.
// The source is a clip or a URL under which a clip was registered; a URL that names no
// clip logs an error, raises errorReceived and plays nothing.
//
// At the end a looping player starts over; one that does not loop stops on its last frame
// (neither playing nor paused). loopPointReached runs in both cases.
#include "engine/ui/UiComponent.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiTexture.h"
#include "engine/ui/VideoClip.h"

#include <memory>
#include <string>

class VideoPlayer : public UiComponent {
public:
    enum class RenderMode { RenderTexture, APIOnly };

    RenderMode renderMode = RenderMode::APIOnly;
    std::shared_ptr<UiTexture> targetTexture;
    bool isLooping = false;
    bool sendFrameReadyEvents = false;

    // A new source stops the player.
    void SetClip(std::shared_ptr<const VideoClip> clip);
    void SetUrl(std::string url);
    // The clip in use (after a URL was resolved by Play), or nullptr.
    const std::shared_ptr<const VideoClip>& Clip() const { return m_clip; }
    const std::string& Url() const { return m_url; }

    void Play();
    void Pause();
    // Back to the start; the last picture stays until the next frame is shown.
    void Stop();
    bool IsPlaying() const { return m_playing; }
    bool IsPaused() const { return m_paused; }
    bool IsPrepared() const { return m_clip != nullptr; }

    // The frame shown (-1 before the first). Setting it shows that frame (clamped) and
    // keeps playing or not as before.
    long Frame() const { return m_frame; }
    void SetFrame(long frame);
    long FrameCount() const { return m_clip ? m_clip->FrameCount() : 0; }
    double FrameRate() const { return m_clip ? m_clip->FrameRate() : 0.0; }
    double Time() const { return m_time; }

    // The picture of the current frame: the target texture in RenderTexture mode (when
    // set), the player's own one otherwise; nullptr before the first frame.
    std::shared_ptr<const UiTexture> Texture() const;

    UiEvent<long>& frameReady() { return m_frameReady; }
    UiEvent<>& loopPointReached() { return m_loopPointReached; }
    UiEvent<const std::string&>& errorReceived() { return m_errorReceived; }

    void Update() override;

private:
    bool Prepare();
    void ShowFrame(long frame);

    std::shared_ptr<const VideoClip> m_clip;
    std::string m_url;
    std::shared_ptr<UiTexture> m_own;
    bool m_playing = false;
    bool m_paused = false;
    long m_frame = -1;
    double m_time = 0.0;
    UiEvent<long> m_frameReady;
    UiEvent<> m_loopPointReached;
    UiEvent<const std::string&> m_errorReceived;
};
