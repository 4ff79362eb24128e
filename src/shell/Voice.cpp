/*
 * Keeps the voice and music switches in GameSetting and starts, pauses and resumes the background
 * music to match. Two flags hold the music's state: IsPlayingBackMusic says that a track was
 * started and stays set during a pause, which IsPauseBackMusic marks.
 */
#include "shell/Voice.h"

#include "shell/Common.h"
#include "shell/GameSetting.h"
#include "shell/KymSound2D.h"

// A setting never stored counts as on; any stored text other than "1" counts as off.
bool Voice::GetVoice() { return GameSetting::GetConfig(voice, "1") == "1"; }
bool Voice::GetMusic() { return GameSetting::GetConfig(music, "1") == "1"; }

void Voice::SetVoice(bool on) { GameSetting::SetConfig(voice, std::string(on ? "1" : "0")); }

void Voice::SetMusic(bool on, bool applyNow) {
    GameSetting::SetConfig(music, std::string(on ? "1" : "0"));
    // Without applyNow only the setting changes, and music already playing goes on.
    if (!applyNow) return;
    if (on) PlayBgMusic();
    else PauseBackMusic();
}

// Starts the track the first time, resumes it after a pause, and does nothing while it plays, so
// repeated calls do not restart it.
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
    BgMusicName = key;
    IsPauseBackMusic = false;
    IsPlayingBackMusic = true;
    Common::PlayBackground(key);
}

void Voice::PauseBackMusic() {
    IsPauseBackMusic = true;
    if (KymSound2D* player = KymSound2D::Instance()) player->PauseBackgroundMusic();
}

// Resets the name and flags without stopping any sound; the next PlayBgMusic starts the track
// afresh if music is on.
void Voice::Reset() {
    BgMusicName = "BGM:music_game";
    IsPlayingBackMusic = false;
    IsPauseBackMusic = false;
}
