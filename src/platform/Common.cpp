/*
 * Resolves a sound key to a table row, picks one of its clip names at random, applies the row's
 * exclusion rules and hands the loaded clip to KymSound2D. The id that comes back is remembered
 * per key in s_soundIds, and the key overloads of stop, pause, resume and query look it up there
 * and forward to the id overloads. Background music takes a shorter path with its own on-off
 * switch and no exclusion rules. The banner calls are separate: they build a request string and
 * pass it to KymUtils.
 */
#include "platform/Common.h"

#include "config/SoundTemplate.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debuger.h"
#include "engine/core/Random.h"
#include "platform/KymSound2D.h"
#include "platform/KymUtils.h"
#include "platform/Voice.h"

#include <vector>

namespace {

// Keeps empty parts, so "a,,b" gives three and "" gives one empty part; the result never has zero
// entries.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        auto at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

}  // namespace

// The index is used unchecked, which relies on Range leaving out its upper bound: "a:b" calls
// Range(0, 2) and needs 0 or 1.
std::string Common::PickClipName(const std::string& names) {
    auto parts = Split(names, ':');
    return parts[static_cast<std::size_t>(Random::Range(0, static_cast<int>(parts.size())))];
}

int Common::PlaySoundEffect(const std::string& key) {
    if (!Voice::GetVoice()) return -1;
    const SoundTemplate* row = SoundTemplate::Tem(key);
    if (!row) {
        Debuger::LogWarning("not found SoundEffect key:" + key);
        return -1;
    }
    return PlaySoundEffect(key, row->Delay, row->IsLoop, row->Volume, false, row);
}

// Returns the effect's id, or -1 when nothing was started. A one-shot also returns -1 because it
// has no id to track, and it ignores delay and isLoop.
int Common::PlaySoundEffect(const std::string& key, float delay, bool isLoop, float volume, bool oneShot,
                            const SoundTemplate* row) {
    if (!Voice::GetVoice()) return -1;
    if (!row) row = SoundTemplate::Tem(key);
    if (!row) {
        Debuger::LogWarning("not found SoundEffect key:" + key);
        return -1;
    }
    const std::string name = PickClipName(row->Name);
    // A list with an empty entry, such as "a:", can pick an empty name.
    if (name.empty()) {
        Debuger::LogWarning("没有指定的音效资源-播放失败:" + key);
        return -1;
    }
    // Refusal is decided before anything is stopped, so a sound that is turned away leaves the
    // others playing. The empty check is needed because Split returns one empty key for an empty
    // list.
    if (!row->MutexSoundID.empty()) {
        for (const std::string& other : Split(row->MutexSoundID, ',')) {
            if (IsPlaySoundEffect(other)) {
                Debuger::Log("播放声音失败[被互斥掉了!]: " + other);
                return -1;
            }
        }
    }
    if (!row->MutexAndStopSoundID.empty()) {
        for (const std::string& other : Split(row->MutexAndStopSoundID, ',')) StopSoundEffect(other);
    }
    // For "hit" with the starting language this tries "Audio/english/hit", then "Audio/hit".
    const std::string localized = s_localization_audio_path + name;
    const std::string fallback = s_default_audio_path + name;
    auto clip = AudioSystem::Instance().LoadClip(localized);
    if (!clip) clip = AudioSystem::Instance().LoadClip(fallback);
    if (!clip) {
        Debuger::LogWarning("未找到  Audio Clip :" + localized + " 和 " + fallback);
        return -1;
    }
    KymSound2D* player = KymSound2D::Instance();
    if (!player) return -1;
    if (oneShot) {
        player->PlayEffectOneShot(clip, volume);
        return -1;
    }
    const int id = player->PlayEffect(clip, isLoop, volume, delay);
    if (id == -1) return -1;
    // Only the newest id is kept, so an older sound of the same key that still plays can be
    // reached by its id alone.
    s_soundIds[key] = id;
    return id;
}

void Common::PlaySoundEffectOneShot(const std::string& key) {
    const SoundTemplate* row = SoundTemplate::Tem(key);
    if (!row) {
        if (Voice::GetVoice()) Debuger::LogWarning("not found SoundEffect key:" + key);
        return;
    }
    PlaySoundEffect(key, row->Delay, row->IsLoop, row->Volume, true, row);
}

void Common::StopSoundEffect(const std::string& key) {
    auto it = s_soundIds.find(key);
    if (it != s_soundIds.end()) StopSoundEffect(it->second);
}

void Common::StopSoundEffect(int id) {
    if (KymSound2D* player = KymSound2D::Instance()) player->StopEffect(id);
}

bool Common::IsPlaySoundEffect(const std::string& key) {
    auto it = s_soundIds.find(key);
    return it != s_soundIds.end() && IsPlaySoundEffect(it->second);
}

bool Common::IsPlaySoundEffect(int id) {
    KymSound2D* player = KymSound2D::Instance();
    return player && player->IsPlaying(id);
}

void Common::PauseEffect(const std::string& key) {
    auto it = s_soundIds.find(key);
    if (it != s_soundIds.end()) PauseEffect(it->second);
}

void Common::PauseEffect(int id) {
    if (KymSound2D* player = KymSound2D::Instance()) player->PauseEffect(id);
}

void Common::ResumeEffect(const std::string& key) {
    auto it = s_soundIds.find(key);
    if (it != s_soundIds.end()) ResumeEffect(it->second);
}

void Common::ResumeEffect(int id) {
    if (KymSound2D* player = KymSound2D::Instance()) player->ResumeEffect(id);
}

void Common::PlayBackground(const std::string& key) {
    if (!Voice::GetMusic()) return;
    const SoundTemplate* row = SoundTemplate::Tem(key);
    if (!row) {
        Debuger::LogWarning("not found SoundEffect key:" + key);
        return;
    }
    const std::string name = PickClipName(row->Name);
    if (name.empty()) {
        Debuger::LogWarning("没有指定的音效资源-播放失败:" + key);
        return;
    }
    // Passes the bare name; the player adds its own folder prefix, so the language folder is not
    // tried.
    if (KymSound2D* player = KymSound2D::Instance()) player->PlayBackgroundMusic(name, 1.0f);
}

void Common::SetLocalizationAudioLanguage(const std::string& languageName) {
    s_localization_audio_path = s_default_audio_path + languageName + "/";
}

// Top gives "5,-2,-1,0,0,,0,0".
std::string Common::BannerRequest(BannerPosition position) {
    // Size code 5 (automatic), x -2 (centred), y -1 top or -2 bottom, automatic width and
    // height, no ad id, and the two trailing fields the plugin expects as 0.
    return std::string("5,-2,") + (position == BannerPosition::Top ? "-1" : "-2") + ",0,0,,0,0";
}

void Common::ShowBanner(BannerPosition position) {
    s_lastBannerPosition = position;
    KymUtils::ShowAds(BannerRequest(position));
}

// Playing sounds are not stopped, but their keys no longer lead to them.
void Common::Reset() {
    s_soundIds.clear();
    s_lastBannerPosition = BannerPosition::Bottom;
}
