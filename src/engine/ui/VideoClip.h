#pragma once
// A video: a number of frames at a frame rate, each painted on request into a picture of
// the clip's size. Clips can be made known under a URL, which is how a player given a URL
// finds its frames (there is no decoder of video files).
#include "engine/ui/UiTexture.h"

#include <functional>
#include <memory>
#include <string>

class VideoClip {
public:
    // Paints frame `frame` (0 .. frameCount-1) into a picture of the clip's size.
    using Painter = std::function<void(long frame, UiTexture& target)>;

    VideoClip(std::string name, int width, int height, long frameCount, double frameRate, Painter painter);

    const std::string& Name() const { return m_name; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    long FrameCount() const { return m_frameCount; }
    double FrameRate() const { return m_frameRate; }
    double Length() const { return static_cast<double>(m_frameCount) / m_frameRate; }

    // `frame` is clamped to the clip; the target must have the clip's size.
    void PaintFrame(long frame, UiTexture& target) const;

    // A later registration of the same URL replaces the earlier one; nullptr removes it.
    static void Register(const std::string& url, std::shared_ptr<const VideoClip> clip);
    static std::shared_ptr<const VideoClip> Find(const std::string& url);

private:
    std::string m_name;
    int m_width;
    int m_height;
    long m_frameCount;
    double m_frameRate;
    Painter m_painter;
};
