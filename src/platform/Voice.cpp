/*
 * Keeps the sound switches and volumes in GameSetting and passes music and volume changes on to
 * the KymSound2D player when there is one. IsPlayingBackMusic stays true through a pause, so
 * together with IsPauseBackMusic it decides whether PlayBgMusic starts the track, resumes it or
 * does nothing.
 */
#include "platform/Voice.h"

#include "platform/Common.h"
#include "platform/GameSetting.h"
#include "platform/KymSound2D.h"

#include <algorithm>
#include <cmath>

bool Voice::GetVoice() { return GameSetting::GetConfig(voice, "1") == "1"; }
bool Voice::GetMusic() { return GameSetting::GetConfig(music, "1") == "1"; }

void Voice::SetVoice(bool on) { GameSetting::SetConfig(voice, std::string(on ? "1" : "0")); }

// The switch is stored before anything plays, because PlayBgMusic reads it back and returns at
// once while it is still off.
void Voice::SetMusic(bool on, bool applyNow) {
    GameSetting::SetConfig(music, std::string(on ? "1" : "0"));
    if (!applyNow) return;
    if (on) PlayBgMusic();
    else PauseBackMusic();
}

// The finite test comes first because std::clamp would hand a NaN straight through. 1.5 becomes 1
// and -0.2 becomes 0, while NaN and both infinities become 1.
float Voice::ClampVolume(float volume) { return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f; }

float Voice::GetVoiceVolume() { return ClampVolume(GameSetting::GetConfig_Float(voiceVolume, 1.0f)); }
float Voice::GetMusicVolume() { return ClampVolume(GameSetting::GetConfig_Float(musicVolume, 1.0f)); }

void Voice::SetVoiceVolume(float volume) {
    GameSetting::SetConfig(voiceVolume, ClampVolume(volume));
    if (KymSound2D* player = KymSound2D::Instance()) player->SetEffectVolume(ClampVolume(volume));
}

void Voice::SetMusicVolume(float volume) {
    GameSetting::SetConfig(musicVolume, ClampVolume(volume));
    if (KymSound2D* player = KymSound2D::Instance()) player->SetMusicVolume(ClampVolume(volume));
}

void Voice::PlayBgMusic() {
    if (!GetMusic()) return;
    if (!IsPlayingBackMusic) {
        Common::PlayBackground(BgMusicName);
        IsPlayingBackMusic = true;
    } else if (IsPauseBackMusic) {
        if (KymSound2D* player = KymSound2D::Instance()) player->ResumeBackgroundMusic();
        IsPauseBackMusic = false;
    }
}

void Voice::PlayNewBgMusic(const std::string& key) {
    if (!GetMusic()) return;
    // Name and flags are set together, so a later PlayBgMusic neither restarts this track nor
    // resumes the one before.
    BgMusicName = key;
    IsPauseBackMusic = false;
    IsPlayingBackMusic = true;
    Common::PlayBackground(key);
}

void Voice::PauseBackMusic() {
    IsPauseBackMusic = true;
    if (KymSound2D* player = KymSound2D::Instance()) player->PauseBackgroundMusic();
}

void Voice::Reset() {
    BgMusicName = "BGM:music_game";
    IsPlayingBackMusic = false;
    IsPauseBackMusic = false;
}
