#pragma once
// The player's two sound switches (effects and music), kept as "1"/"0" through GameSetting;
// a missing switch reads as on. Beside them the two volumes (0 … 1, floats; missing reads
// as full), which the switches leave alone. Also drives the background music.
#include <string>

class Voice {
public:
    static inline const std::string voice = "GameSetting_voice";
    static inline const std::string music = "GameSetting_music";
    static inline const std::string voiceVolume = "GameSetting_voice_volume";
    static inline const std::string musicVolume = "GameSetting_music_volume";
    static inline std::string BgMusicName = "BGM:music_game";
    static inline bool IsPlayingBackMusic = false;
    static inline bool IsPauseBackMusic = false;

    static bool GetVoice();
    static bool GetMusic();
    static void SetVoice(bool on);
    static void SetMusic(bool on, bool applyNow);
    // Kept within 0 … 1 (anything unreadable is full volume) and applied at once.
    static float GetVoiceVolume();
    static float GetMusicVolume();
    static void SetVoiceVolume(float volume);
    static void SetMusicVolume(float volume);
    // A volume kept within 0 … 1; anything unreadable is full volume.
    static float ClampVolume(float volume);
    static void PlayBgMusic();
    static void PlayNewBgMusic(const std::string& key);
    static void PauseBackMusic();

    // Back to the state of a new process (a restart in the same run).
    static void Reset();
};
