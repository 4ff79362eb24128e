#pragma once
// The game's videos, painted frame by frame instead of decoded from files: the sponsor
// break's short clip of a diamond bouncing over a shifting sunset, with a bar that fills
// as the clip runs.
#include "engine/ui/VideoClip.h"

#include <memory>

class GeneratedVideo {
public:
    static constexpr const char* kSponsorUrl = "video/sponsor_break";
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 180;
    static constexpr long kFrames = 90;
    static constexpr double kFrameRate = 30.0;

    // The same clip object on every call.
    static std::shared_ptr<const VideoClip> SponsorBreak();
    // Makes the clips known under their URLs.
    static void RegisterAll();
};
