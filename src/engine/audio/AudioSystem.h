#pragma once
// The audio device: SDL2_mixer when a device opens, otherwise a silent device that keeps
// exactly the same bookkeeping (CI, Xvfb and headless runs never fail for lack of sound).
// Clips are synthesized from their names when the system opens, on workers; a clip asked
// for before it is ready is waited for.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

class AudioSystem {
public:
    static AudioSystem& Instance();

    // Opens the mixer unless `silent`; falls back to silence when no device opens.
    void Open(bool silent);
    void Close();
    bool IsSilent() const { return !m_mixerOpen; }

    // The clip at "Audio/NAME" for the game's sound names; nothing for other paths.
    std::shared_ptr<AudioClip> LoadClip(const std::string& path);

    AudioSource* CreateSource();
    void DestroySource(AudioSource* source);
    std::size_t SourceCount() const { return m_sources.size(); }

    // The listener's master volume (0 silences everything).
    void SetMasterVolume(float volume);
    float MasterVolume() const { return m_masterVolume; }

    // Once per frame: starts delayed voices and releases finished mixer channels.
    void Update();

    // Starts/stops rendering of a source; called by AudioSource.
    void Render(AudioSource& source);
    void Silence(AudioSource& source);
    void RenderOneShot(const AudioClip& clip, float volume, bool mute);

private:
    AudioSystem() = default;
    void Synthesize();
    int VolumeFor(float volume, bool mute) const;

    bool m_mixerOpen = false;
    int m_rate = 44100;
    float m_masterVolume = 1.0f;
    std::map<std::string, std::shared_ptr<AudioClip>> m_clips;
    using Clips = std::map<std::string, std::shared_ptr<AudioClip>>;
    void Collect(std::future<Clips>& pending, bool wait);
    std::future<Clips> m_pendingTune;
    std::future<Clips> m_pendingEffects;
    std::vector<std::unique_ptr<AudioSource>> m_sources;
    struct Chunk;
    std::map<const AudioClip*, std::shared_ptr<Chunk>> m_chunks;
};
