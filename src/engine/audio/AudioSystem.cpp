#include "engine/audio/AudioSystem.h"

#include "engine/audio/ClipSynth.h"
#include "engine/core/Debuger.h"
#include "engine/core/Platform.h"
#include "engine/core/Time.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <string_view>

// The mixer plays chunks that point into the clip's samples; the clip outlives the chunk.
struct AudioSystem::Chunk {
    Mix_Chunk* chunk = nullptr;
    ~Chunk() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

namespace {

// Every sound name the game's sound table uses; other names have no clip.
const char* const kClipNames[] = {"bg", "sound_golden", "sound_diamonds", "sound_eggmachine",
                                  "sound_eggmachine01", "sound_button", "sound_cultivate", "sound_level"};
constexpr const char* kPrefix = "Audio/";

}  // namespace

AudioSystem& AudioSystem::Instance() {
    static AudioSystem system;
    return system;
}

void AudioSystem::Open(bool silent) {
    Close();
    if (!silent) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) {
            int freq = 0, channels = 0;
            Uint16 format = 0;
            Mix_QuerySpec(&freq, &format, &channels);
            if (format == AUDIO_S16SYS && channels == 2) {
                m_mixerOpen = true;
                m_rate = freq;
                Mix_AllocateChannels(32);
            } else {
                Mix_CloseAudio();
            }
        }
        if (!m_mixerOpen) Debuger::LogWarning(std::string("no audio device, sound stays silent: ") + SDL_GetError());
    }
    Synthesize();
}

void AudioSystem::Close() {
    for (auto& s : m_sources) Silence(*s);
    m_chunks.clear();
    if (m_mixerOpen) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_mixerOpen = false;
    }
}

void AudioSystem::Synthesize() {
    m_clips.clear();
    // The clips are made on workers while the rest of the game starts (they are a good part
    // of the start-up time); a clip asked for before it is ready is waited for. The long
    // background tune has a worker of its own, so the music the game starts with is not
    // held up by the effects. Workers share nothing with the game: they get the rate and
    // hand back finished clips. Without threads (the page) each batch is made on the main
    // thread when it is first asked for.
    using Clips = std::map<std::string, std::shared_ptr<AudioClip>>;
    auto make = [rate = m_rate](std::vector<std::string> names) {
        Clips clips;
        for (const auto& name : names) clips[name] = ClipSynth::Make(name, rate);
        return clips;
    };
    std::vector<std::string> effects;
    for (const char* name : kClipNames) {
        if (std::string_view(name) != "bg") effects.emplace_back(name);
    }
    constexpr std::launch launch = Platform::kThreads ? std::launch::async : std::launch::deferred;
    m_pendingTune = std::async(launch, make, std::vector<std::string>{"bg"});
    m_pendingEffects = std::async(launch, make, std::move(effects));
}

void AudioSystem::Collect(std::future<std::map<std::string, std::shared_ptr<AudioClip>>>& pending, bool wait) {
    if (!pending.valid()) return;
    if (wait || pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready) m_clips.merge(pending.get());
}

std::shared_ptr<AudioClip> AudioSystem::LoadClip(const std::string& path) {
    if (path.rfind(kPrefix, 0) != 0) return nullptr;
    const std::string name = path.substr(std::char_traits<char>::length(kPrefix));
    Collect(m_pendingTune, name == "bg");
    Collect(m_pendingEffects, name != "bg");
    auto it = m_clips.find(name);
    return it == m_clips.end() ? nullptr : it->second;
}

AudioSource* AudioSystem::CreateSource() {
    m_sources.push_back(std::make_unique<AudioSource>());
    return m_sources.back().get();
}

void AudioSystem::DestroySource(AudioSource* source) {
    auto it = std::find_if(m_sources.begin(), m_sources.end(), [&](const auto& s) { return s.get() == source; });
    if (it == m_sources.end()) return;
    Silence(**it);
    m_sources.erase(it);
}

void AudioSystem::SetMasterVolume(float volume) {
    m_masterVolume = std::clamp(volume, 0.0f, 1.0f);
    for (auto& s : m_sources) {
        if (s->m_onMixer) Render(*s);
    }
}

int AudioSystem::VolumeFor(float volume, bool mute) const {
    if (mute) return 0;
    return static_cast<int>(std::clamp(volume * m_masterVolume, 0.0f, 1.0f) * MIX_MAX_VOLUME);
}

void AudioSystem::Render(AudioSource& source) {
    if (!m_mixerOpen || !source.m_clip) return;
    if (source.m_onMixer) {
        // Already rendered: only the volume changes (a finished voice is not restarted).
        if (source.m_channel >= 0 && Mix_Playing(source.m_channel)) {
            Mix_Volume(source.m_channel, VolumeFor(source.volume, source.m_mute));
        }
        return;
    }
    auto& chunk = m_chunks[source.m_clip.get()];
    if (!chunk) {
        chunk = std::make_shared<Chunk>();
        chunk->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(source.m_clip->samples.data()),
                                         static_cast<Uint32>(source.m_clip->samples.size() * sizeof(int16_t)));
    }
    if (!chunk->chunk) return;
    const int channel = Mix_PlayChannel(-1, chunk->chunk, source.loop ? -1 : 0);
    if (channel < 0) return;  // all channels busy: the bookkeeping still says it plays
    Mix_Volume(channel, VolumeFor(source.volume, source.m_mute));
    source.m_channel = channel;
    source.m_onMixer = true;
}

void AudioSystem::Silence(AudioSource& source) {
    if (source.m_onMixer && m_mixerOpen && source.m_channel >= 0) Mix_HaltChannel(source.m_channel);
    source.m_channel = -1;
    source.m_onMixer = false;
}

void AudioSystem::RenderOneShot(const AudioClip& clip, float volume, bool mute) {
    if (!m_mixerOpen) return;
    auto& chunk = m_chunks[&clip];
    if (!chunk) {
        chunk = std::make_shared<Chunk>();
        chunk->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(clip.samples.data())),
                                         static_cast<Uint32>(clip.samples.size() * sizeof(int16_t)));
    }
    if (!chunk->chunk) return;
    const int channel = Mix_PlayChannel(-1, chunk->chunk, 0);
    if (channel >= 0) Mix_Volume(channel, VolumeFor(volume, mute));
}

void AudioSystem::Update() {
    for (auto& s : m_sources) {
        const bool shouldPlay = s->IsPlaying();
        if (shouldPlay && !s->m_onMixer) Render(*s);
        else if (!shouldPlay && s->m_onMixer) Silence(*s);
    }
}
