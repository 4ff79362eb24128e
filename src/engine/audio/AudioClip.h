#pragma once
// A sound in memory: 16-bit stereo samples at the device rate.
#include <cstdint>
#include <string>
#include <vector>

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<int16_t> samples;  // interleaved left/right

    double LengthSeconds() const {
        return sampleRate > 0 ? static_cast<double>(samples.size() / 2) / sampleRate : 0.0;
    }
};
