/*
 * Advances a play position in seconds and turns it into a frame number, painting only when that
 * number changes. Play and SetFrame go through Prepare, which finds the clip and a picture of its
 * size, before ShowFrame paints. Update can skip that step, since only Play sets m_playing.
 */
#include "engine/ui/VideoPlayer.h"

#include "engine/core/Debuger.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

void VideoPlayer::SetClip(std::shared_ptr<const VideoClip> clip) {
    Stop();
    m_clip = std::move(clip);
    m_url.clear();
}

void VideoPlayer::SetUrl(std::string url) {
    Stop();
    m_url = std::move(url);
    m_clip = VideoClip::Find(m_url);  // may be registered later: Play looks again
}

bool VideoPlayer::Prepare() {
    // A URL is looked up again until it finds a clip; after that the clip is kept, even if the URL
    // is registered anew.
    if (!m_clip && !m_url.empty()) m_clip = VideoClip::Find(m_url);
    if (!m_clip) {
        const std::string error = m_url.empty() ? "VideoPlayer: no clip to play" : "VideoPlayer: no video at " + m_url;
        Debuger::LogError(error);
        m_errorReceived.Invoke(error);
        return false;
    }
    if (!m_own || m_own->Width() != m_clip->Width() || m_own->Height() != m_clip->Height()) {
        m_own = std::make_shared<UiTexture>(m_clip->Width(), m_clip->Height());
    }
    return true;
}

void VideoPlayer::Play() {
    if (!Prepare()) return;
    // A clip that ran out starts again from its beginning.
    if (m_time >= m_clip->Length()) m_time = 0.0;
    m_playing = true;
    m_paused = false;
    // The 1e-9 absorbs rounding: frame 29 at 100 frames a second is time 0.29, and 0.29 * 100
    // gives 28.999999999999996, which would floor to 28.
    const long frame = std::min(static_cast<long>(std::floor(m_time * m_clip->FrameRate() + 1e-9)), m_clip->FrameCount() - 1);
    if (frame != m_frame) ShowFrame(frame);
}

void VideoPlayer::Pause() {
    if (!m_clip) return;
    m_playing = false;
    m_paused = true;
}

void VideoPlayer::Stop() {
    m_playing = false;
    m_paused = false;
    m_time = 0.0;
    m_frame = -1;
}

void VideoPlayer::SetFrame(long frame) {
    if (!Prepare()) return;
    const long f = std::clamp(frame, 0L, m_clip->FrameCount() - 1);
    m_time = static_cast<double>(f) / m_clip->FrameRate();
    ShowFrame(f);
}

std::shared_ptr<const UiTexture> VideoPlayer::Texture() const {
    if (m_frame < 0) return nullptr;
    if (renderMode == RenderMode::RenderTexture && targetTexture) return targetTexture;
    return m_own;
}

void VideoPlayer::Update() {
    if (!m_playing || !m_clip) return;
    m_time += std::max(0.0f, ::Time::unscaledDeltaTime);
    const double rate = m_clip->FrameRate();
    const long count = m_clip->FrameCount();
    long frame = static_cast<long>(std::floor(m_time * rate + 1e-9));
    if (frame >= count) {
        if (isLooping) {
            // The overshoot carries over: with 10 frames at 10 a second, 1.25 s becomes 0.25 s and
            // frame 2.
            m_time = std::fmod(m_time, m_clip->Length());
            frame = std::min(static_cast<long>(std::floor(m_time * rate + 1e-9)), count - 1);
            m_loopPointReached.Invoke();
        } else {
            // Holding the time at the full length lets a later Play, even one from a
            // loopPointReached handler, see the end and restart at 0.
            m_time = m_clip->Length();
            m_playing = false;
            if (m_frame != count - 1) ShowFrame(count - 1);
            m_loopPointReached.Invoke();
            return;
        }
    }
    if (frame != m_frame) ShowFrame(frame);
}

void VideoPlayer::ShowFrame(long frame) {
    // Set before the event so that a handler reading Frame sees the new number.
    m_frame = frame;
    m_clip->PaintFrame(frame, *m_own);
    if (renderMode == RenderMode::RenderTexture && targetTexture) targetTexture->CopyScaled(*m_own);
    if (sendFrameReadyEvents) m_frameReady.Invoke(frame);
}
