/*
 * Describes a video whose frames are painted by a function, and keeps a table of clips by url.
 * Register fills the table, Find looks a clip up and PaintFrame draws one of its frames into a
 * texture of the clip's size.
 */
#include "engine/ui/VideoClip.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

std::map<std::string, std::shared_ptr<const VideoClip>>& Clips() {
    static std::map<std::string, std::shared_ptr<const VideoClip>> clips;
    return clips;
}

}  // namespace

VideoClip::VideoClip(std::string name, int width, int height, long frameCount, double frameRate, Painter painter)
    : m_name(std::move(name)), m_width(std::max(1, width)), m_height(std::max(1, height)),
      m_frameCount(std::max(1L, frameCount)),
      m_frameRate(std::isfinite(frameRate) && frameRate > 0.0 ? frameRate : 30.0), m_painter(std::move(painter)) {}

void VideoClip::PaintFrame(long frame, UiTexture& target) const {
    if (!m_painter || target.Width() != m_width || target.Height() != m_height) return;
    // Frames past either end show the nearest one: with 10 frames, frame 12 paints frame 9.
    m_painter(std::clamp(frame, 0L, m_frameCount - 1), target);
    target.MarkChanged();
}

// A second clip for the same url replaces the first, and a null clip removes the entry. Holders of
// a clip found earlier keep it alive.
void VideoClip::Register(const std::string& url, std::shared_ptr<const VideoClip> clip) {
    if (clip) {
        Clips()[url] = std::move(clip);
    } else {
        Clips().erase(url);
    }
}

std::shared_ptr<const VideoClip> VideoClip::Find(const std::string& url) {
    const auto it = Clips().find(url);
    return it == Clips().end() ? nullptr : it->second;
}
