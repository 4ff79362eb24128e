/*
 * Synthesizes a clip from its name. Make asks Build for a mono float buffer, and Build picks the
 * recipe for the name, sizes the buffer and adds notes and sweeps into it. Voices are summed, so
 * overlapping ones mix, and whatever reaches past the buffer's end is dropped. Make then clamps
 * the sum and converts it to 16-bit stereo. Calls share no mutable state, so clips can be made on
 * several threads at once.
 */
#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

constexpr double kTau = 2.0 * std::numbers::pi;

// Mono sample buffer in [-1, 1] that is mixed into and then converted.
struct Buffer {
    int rate;
    std::vector<float> data;
    Buffer(int r, double seconds) : rate(r), data(static_cast<std::size_t>(seconds * r), 0.0f) {}

    // A note with an attack/decay envelope and a couple of soft overtones. The partials and
    // the decay run as recurrences (a rotating phasor, a constant decay factor) so the long
    // background tune synthesizes in a few milliseconds at start-up.
    void Note(double start, double freq, double length, double gain, double brightness = 0.3) {
        const std::size_t s0 = static_cast<std::size_t>(start * rate);
        const std::size_t n = static_cast<std::size_t>(length * rate);
        // The attack lasts 10 ms, or a fifth of the length for notes shorter than 50 ms.
        const double attack = std::min(0.01, length * 0.2);
        const double weights[3] = {1.0, brightness * 0.5, brightness * 0.2};
        double re[3], im[3], stepRe[3], stepIm[3];
        for (int h = 0; h < 3; ++h) {
            // Each partial starts at angle 0, where its sine (im) is 0, so a note begins without a
            // click. Multiplying by the step pair turns it by one sample's angle, which avoids a
            // sin call per sample.
            re[h] = 1.0;
            im[h] = 0.0;
            stepRe[h] = std::cos(kTau * (h + 1) * freq / rate);
            stepIm[h] = std::sin(kTau * (h + 1) * freq / rate);
        }
        // Multiplied in once per sample, this brings the gain down to exp(-3.5), about 3 percent,
        // by the end of the note.
        const double decayStep = std::exp(-3.5 / (length * rate));
        // Limits the note to the samples left after s0, or to none if it starts past the end. In
        // sound_eggmachine01 the last note starts at 0.33 s and lasts 0.6 s, so its final 0.03 s
        // is cut by the 0.9 s buffer.
        const std::size_t end = std::min(n, data.size() > s0 ? data.size() - s0 : 0);
        const std::size_t attackEnd = std::min(end, static_cast<std::size_t>(attack * rate));
        double decay = gain;
        float* out = data.data() + s0;
        auto step = [&](std::size_t i, double env) {
            double wave = 0.0;
            for (int h = 0; h < 3; ++h) {
                wave += weights[h] * im[h];
                // The new real part waits in r because the next line still needs the old re[h].
                const double r = re[h] * stepRe[h] - im[h] * stepIm[h];
                im[h] = re[h] * stepIm[h] + im[h] * stepRe[h];
                re[h] = r;
            }
            out[i] += static_cast<float>(env * wave);
        };
        // The attack ramps up linearly; after it only the decay factor changes.
        const double ramp = attackEnd > 0 ? 1.0 / (attack * rate) : 0.0;
        for (std::size_t i = 0; i < attackEnd; ++i) {
            step(i, decay * static_cast<double>(i) * ramp);
            decay *= decayStep;
        }
        for (std::size_t i = attackEnd; i < end; ++i) {
            step(i, decay);
            decay *= decayStep;
        }
    }

    // A pitch sweep (whirrs and pops).
    void Sweep(double start, double f0, double f1, double length, double gain) {
        const std::size_t s0 = static_cast<std::size_t>(start * rate);
        const std::size_t n = static_cast<std::size_t>(length * rate);
        double phase = 0;
        for (std::size_t i = 0; i < n && s0 + i < data.size(); ++i) {
            const double u = static_cast<double>(i) / n;
            const double f = f0 + (f1 - f0) * u;
            // Summing the phase sample by sample keeps the wave continuous while the frequency
            // moves from f0 to f1.
            phase += kTau * f / rate;
            // Half a sine: silent at the start, full gain in the middle and close to silent at the
            // end, so a sweep has no click at either edge.
            const double env = std::sin(std::numbers::pi * u);
            data[s0 + i] += static_cast<float>(gain * env * (std::sin(phase) + 0.3 * std::sin(2 * phase)));
        }
    }
};

// Equal temperament around note 69 at 440 Hz; 12 notes up doubles the frequency, so 81 gives 880
// Hz and 57 gives 220 Hz.
double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

Buffer Tune(int rate) {
    // Eight bars of a gentle I-vi-IV-V progression at 84 bpm; loops without a seam because
    // every note ends before the bar line.
    const double beat = 60.0 / 84.0;
    const int bars = 8;
    // 32 beats of about 0.714 s make a buffer of roughly 22.9 s.
    Buffer b(rate, bars * 4 * beat);
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const int melody[32] = {76, 74, 72, 74, 76, 76, 76, 0, 74, 74, 76, 74, 72, 0, 69, 0,
                            72, 74, 76, 77, 79, 77, 76, 74, 72, 74, 76, 74, 72, 0, 0, 0};
    for (int bar = 0; bar < bars; ++bar) {
        const auto& c = chords[bar % 4];
        for (int beatIdx = 0; beatIdx < 4; ++beatIdx) {
            const double t = (bar * 4 + beatIdx) * beat;
            b.Note(t, Midi(c[0] - 12), beat * 0.95, 0.10, 0.1);
            // On the half beat a quieter chord tone answers the bass; the index runs 1, 2, 0, 1
            // through the chord over the four beats.
            b.Note(t + beat * 0.5, Midi(c[(beatIdx + 1) % 3]), beat * 0.45, 0.05, 0.2);
        }
        for (int k = 0; k < 4; ++k) {
            const int note = melody[(bar * 4 + k) % 32];
            // A 0 in the melody is a rest.
            if (note) b.Note((bar * 4 + k) * beat, Midi(note), beat * 0.9, 0.08, 0.35);
        }
    }
    return b;
}

Buffer Build(const std::string& name, int rate) {
    if (name == "bg") return Tune(rate);
    if (name == "sound_golden") {
        Buffer b(rate, 0.35);
        b.Note(0.0, Midi(88), 0.18, 0.30, 0.5);
        b.Note(0.07, Midi(93), 0.25, 0.25, 0.5);
        return b;
    }
    if (name == "sound_diamonds") {
        Buffer b(rate, 0.6);
        for (int i = 0; i < 5; ++i) b.Note(i * 0.06, Midi(91 + i * 2), 0.3, 0.16, 0.6);
        return b;
    }
    if (name == "sound_eggmachine") {
        Buffer b(rate, 1.9);
        for (int i = 0; i < 6; ++i) b.Sweep(i * 0.3, 220, 330, 0.28, 0.12);
        return b;
    }
    if (name == "sound_eggmachine01") {
        Buffer b(rate, 0.9);
        b.Sweep(0.0, 300, 900, 0.15, 0.2);
        // The start grows with the pitch, giving a quick roll at 0.15, 0.21, 0.255 and 0.33 s.
        for (int n : {72, 76, 79, 84}) b.Note(0.15 + (n - 72) * 0.015, Midi(n), 0.6, 0.12, 0.4);
        return b;
    }
    if (name == "sound_button") {
        Buffer b(rate, 0.08);
        b.Note(0.0, Midi(84), 0.06, 0.22, 0.1);
        return b;
    }
    if (name == "sound_cultivate") {
        Buffer b(rate, 0.7);
        int i = 0;
        for (int n : {67, 71, 74, 79}) b.Note(0.08 * i++, Midi(n), 0.4, 0.16, 0.4);
        return b;
    }
    if (name == "sound_level") {
        Buffer b(rate, 1.2);
        int i = 0;
        for (int n : {72, 76, 79}) b.Note(0.12 * i++, Midi(n), 0.3, 0.16, 0.4);
        // After three rising notes at 0, 0.12 and 0.24 s, the four-note chord starts at 0.4 s and
        // ends with the buffer at 1.2 s.
        for (int n : {72, 76, 79, 84}) b.Note(0.4, Midi(n), 0.8, 0.1, 0.4);
        return b;
    }
    Buffer b(rate, 0.12);
    // The hash picks one of the 12 semitones from 72 to 83. std::hash values depend on the
    // standard library, so the pitch for a name may differ between platforms.
    const int pitch = 72 + static_cast<int>(std::hash<std::string>{}(name) % 12);
    b.Note(0.0, Midi(pitch), 0.1, 0.15, 0.2);
    return b;
}

}  // namespace

namespace ClipSynth {

std::shared_ptr<AudioClip> Make(const std::string& name, int sampleRate) {
    Buffer b = Build(name, sampleRate);
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = sampleRate;
    clip->samples.resize(b.data.size() * 2);
    for (std::size_t i = 0; i < b.data.size(); ++i) {
        // Summed voices can exceed 1, and without the clamp the conversion to int16_t could
        // overflow. Full scale maps to 30000, below the limit of 32767; 0.5 becomes 15000.
        const float v = std::clamp(b.data[i], -1.0f, 1.0f);
        const auto s = static_cast<int16_t>(std::lround(v * 30000.0f));
        clip->samples[2 * i] = s;
        clip->samples[2 * i + 1] = s;
    }
    return clip;
}

}  // namespace ClipSynth
