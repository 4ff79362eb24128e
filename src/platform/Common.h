#pragma once
// Sounds by key from the sound table (with their exclusion rules and clip choice), the
// banner wrapper, and the shell's other small shared helpers.
#include "platform/BannerPosition.h"

#include <map>
#include <string>

struct SoundTemplate;

class Common {
public:
    static int PlaySoundEffect(const std::string& key);
    static int PlaySoundEffect(const std::string& key, float delay, bool isLoop, float volume, bool oneShot,
                               const SoundTemplate* row);
    static void PlaySoundEffectOneShot(const std::string& key);
    static void StopSoundEffect(const std::string& key);
    static void StopSoundEffect(int id);
    static bool IsPlaySoundEffect(const std::string& key);
    static bool IsPlaySoundEffect(int id);
    static void PauseEffect(const std::string& key);
    static void PauseEffect(int id);
    static void ResumeEffect(const std::string& key);
    static void ResumeEffect(int id);
    static void PlayBackground(const std::string& key);

    // The folder of the device language's clips, tried before the default folder.
    static void SetLocalizationAudioLanguage(const std::string& languageName);

    static inline const std::string s_default_audio_path = "Audio/";
    static inline std::string s_localization_audio_path = "Audio/english/";

    // Banner of automatic size, centred on the given edge (the plugin's action 12). The
    // position is remembered as the last one asked for.
    static void ShowBanner(BannerPosition position);
    static BannerPosition LastBannerPosition() { return s_lastBannerPosition; }
    // The plugin's banner request for that edge: eight comma-separated fields.
    static std::string BannerRequest(BannerPosition position);

    // Back to the state of a new process.
    static void Reset();

private:
    static std::string PickClipName(const std::string& names);
    static inline std::map<std::string, int> s_soundIds;
    static inline BannerPosition s_lastBannerPosition = BannerPosition::Bottom;
};
