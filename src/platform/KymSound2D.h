#pragma once
// The sound player on the shell object: one looping background source and a few effect
// sources. Two effect sources are kept for reuse; extra ones are removed by a clean-up
// that runs every second. Effect ids increase for the whole process and never repeat.
#include "engine/audio/AudioClip.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class AudioSource;

class KymSound2D {
public:
    static constexpr int EFFECT_SOURCE_POOL_SIZE = 2;
    static constexpr float EFFECT_MIN_PLAY_TIME = 0.1f;
    static inline const std::string audioClipPathPrefix = "Audio/";
    static inline std::function<void(bool)> OnMuteCallback;

    struct PlayingEffectInfo {
        AudioSource* Source = nullptr;
        double StartTime = 0;  // unscaled seconds since start
        bool IsInPool = false;
        int KeyEffectId = 0;
        bool IsPause = false;
    };

    KymSound2D();
    ~KymSound2D();
    KymSound2D(const KymSound2D&) = delete;
    KymSound2D& operator=(const KymSound2D&) = delete;

    static KymSound2D* Instance() { return s_instance; }

    void PlayBackgroundMusic(const std::string& clipName, float volume);
    void PlayBackgroundMusic(std::shared_ptr<AudioClip> clip, float volume);
    void PauseBackgroundMusic();
    void ResumeBackgroundMusic();

    int PlayEffect(const std::string& clipName, bool loop, float volume, float delay);
    int PlayEffect(std::shared_ptr<AudioClip> clip, bool loop, float volume, float delay);
    void PlayEffectOneShot(const std::string& clipName, float volume);
    void PlayEffectOneShot(std::shared_ptr<AudioClip> clip, float volume);
    void StopEffect(int id);
    void StopAllEffect();
    bool IsPlaying(int id) const;
    void PauseEffect(int id);
    void ResumeEffect(int id);

    bool Mute() const;
    void SetMute(bool mute);
    bool MuteSoundEffect() const { return m_muteSoundEffect; }
    void SetMuteSoundEffect(bool mute);
    bool MuteBackground() const { return m_muteBackground; }
    void SetMuteBackground(bool mute);

    // The player's volumes (0 … 1), scaling every volume asked for: the music's at once,
    // the effects' from the next one started.
    float MusicVolume() const { return m_musicVolume; }
    void SetMusicVolume(float volume);
    float EffectVolume() const { return m_effectVolume; }
    void SetEffectVolume(float volume);
    // What the background source plays at: the asked volume times the music volume.
    float BackgroundVolume() const;

    // Once per frame: the once-a-second clean-up of extra effect sources.
    void Update();

    // For inspection (console, tests).
    std::size_t TrackedEffectCount() const { return m_allEffectDict.size(); }
    const std::string& LastBackgroundMusic() const { return s_lastPlayingBgMusicName; }
    bool BackgroundPlaying() const;
    bool BackgroundPaused() const;
    int LastEffectId() const { return m_lastEffectId; }
    // The source an effect id plays on, while it is tracked.
    const AudioSource* EffectSource(int id) const;

private:
    void CleanUp();
    bool Reusable(const PlayingEffectInfo& info) const;

    static inline KymSound2D* s_instance = nullptr;
    static inline std::string s_lastPlayingBgMusicName;

    AudioSource* m_bgAudioSource = nullptr;
    int m_lastEffectId = 0;
    std::map<int, PlayingEffectInfo> m_allEffectDict;
    bool m_muteSoundEffect = false;
    bool m_muteBackground = false;
    float m_bgVolume = 1.0f;  // the background volume asked for, before the music volume
    float m_musicVolume = 1.0f;
    float m_effectVolume = 1.0f;
    double m_nextCleanUp = 0;
};
