/*
 * Runs one looping background source and a table of effects, each on its own source under a rising
 * id. Starting an effect takes over an idle source from the table or creates one; stopping an
 * effect and the periodic clean-up from Update destroy sources outside the pool, while pooled ones
 * stay for reuse. The volume of a track or effect is the asked one times the player's own. The
 * three mute flags are kept in the key-value store: the overall one is read from there on each
 * query and acts through the master volume, the other two are also cached in members.
 */
#include "platform/KymSound2D.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Debuger.h"
#include "engine/core/Time.h"
#include "engine/store/KeyValueStore.h"
#include "platform/Voice.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kMuteKey = "isSound2DMute";
constexpr const char* kMuteEffectKey = "isSound2DMuteSoundEffect";
constexpr const char* kMuteBackgroundKey = "isSound2DMuteBackground";

}  // namespace

KymSound2D::KymSound2D() {
    s_instance = this;
    // The name is static and outlives an earlier player. Left in place, it would make this player
    // ignore a request for that track although its new source has no clip yet.
    s_lastPlayingBgMusicName.clear();
    auto& store = KeyValueStore::Shared();
    m_muteSoundEffect = store.GetInt(kMuteEffectKey, 0) == 1;
    m_muteBackground = store.GetInt(kMuteBackgroundKey, 0) == 1;
    m_musicVolume = Voice::ClampVolume(Voice::GetMusicVolume());
    m_effectVolume = Voice::ClampVolume(Voice::GetVoiceVolume());
    m_bgAudioSource = AudioSystem::Instance().CreateSource();
    m_bgAudioSource->loop = true;
    m_bgAudioSource->SetMute(m_muteBackground);
    AudioSystem::Instance().SetMasterVolume(Mute() ? 0.0f : 1.0f);
    m_nextCleanUp = Time::unscaledTime + 1.0;
}

KymSound2D::~KymSound2D() {
    for (auto& [id, info] : m_allEffectDict) AudioSystem::Instance().DestroySource(info.Source);
    AudioSystem::Instance().DestroySource(m_bgAudioSource);
    // A newer player may have taken the pointer already, and it must keep it.
    if (s_instance == this) s_instance = nullptr;
}

// Asking for the current track again changes nothing, so it neither restarts nor resumes.
void KymSound2D::PlayBackgroundMusic(const std::string& clipName, float volume) {
    if (clipName == s_lastPlayingBgMusicName) return;
    const std::string path = audioClipPathPrefix + clipName;
    Debuger::Log("PlayBackgroundMusic " + path);
    auto clip = AudioSystem::Instance().LoadClip(path);
    if (!clip) {
        Debuger::Log("KymSound2D: not found audio clip " + clipName);
        return;
    }
    // Set only once the clip is loaded, so a name that failed can be tried again.
    s_lastPlayingBgMusicName = clipName;
    PlayBackgroundMusic(clip, volume);
}

void KymSound2D::PlayBackgroundMusic(std::shared_ptr<AudioClip> clip, float volume) {
    m_bgAudioSource->SetClip(std::move(clip));
    m_bgVolume = volume;
    m_bgAudioSource->volume = BackgroundVolume();
    m_bgAudioSource->Play();
    m_bgAudioSource->SetMute(m_muteBackground);
}

void KymSound2D::SetMusicVolume(float volume) {
    m_musicVolume = Voice::ClampVolume(volume);
    m_bgAudioSource->volume = BackgroundVolume();
    m_bgAudioSource->SetMute(m_bgAudioSource->Mute());  // hands the new level to a playing voice
}

void KymSound2D::SetEffectVolume(float volume) { m_effectVolume = Voice::ClampVolume(volume); }

float KymSound2D::BackgroundVolume() const { return m_bgVolume * m_musicVolume; }

const AudioSource* KymSound2D::EffectSource(int id) const {
    const auto it = m_allEffectDict.find(id);
    return it == m_allEffectDict.end() ? nullptr : it->second.Source;
}

void KymSound2D::PauseBackgroundMusic() { m_bgAudioSource->Pause(); }
void KymSound2D::ResumeBackgroundMusic() { m_bgAudioSource->UnPause(); }
bool KymSound2D::BackgroundPlaying() const { return m_bgAudioSource->IsPlaying(); }
bool KymSound2D::BackgroundPaused() const { return m_bgAudioSource->IsPaused(); }

// A paused effect is not playing but still needs its source, hence the flag. The minimum age
// spares a source that has just started: one begun at 10.0 is free only after 10.1.
bool KymSound2D::Reusable(const PlayingEffectInfo& info) const {
    return !info.Source->IsPlaying() && !info.IsPause && Time::unscaledTime - info.StartTime > EFFECT_MIN_PLAY_TIME;
}

int KymSound2D::PlayEffect(const std::string& clipName, bool loop, float volume, float delay) {
    auto clip = AudioSystem::Instance().LoadClip(audioClipPathPrefix + clipName);
    if (!clip) {
        Debuger::LogWarning("KymSound2D: not found audio clip " + clipName);
        return -1;
    }
    return PlayEffect(std::move(clip), loop, volume, delay);
}

int KymSound2D::PlayEffect(std::shared_ptr<AudioClip> clip, bool loop, float volume, float delay) {
    if (m_muteSoundEffect || !clip) return -1;
    PlayingEffectInfo info;
    // The map is ordered by id, so the idle source with the lowest id is taken, and its IsInPool
    // flag travels with the copy.
    for (auto it = m_allEffectDict.begin(); it != m_allEffectDict.end(); ++it) {
        if (Reusable(it->second)) {
            info = it->second;  // leaves the table and comes back under a new id
            m_allEffectDict.erase(it);
            break;
        }
    }
    if (!info.Source) {
        info.Source = AudioSystem::Instance().CreateSource();
        // Counted before insertion: the first two sources see sizes 0 and 1 and join the pool, a
        // third sees 2 and is an extra.
        info.IsInPool = static_cast<int>(m_allEffectDict.size()) < EFFECT_SOURCE_POOL_SIZE;
    }
    info.StartTime = Time::unscaledTime;
    info.IsPause = false;
    // A reused source gets a new id too, so an old id cannot stop the new sound. Ids start at 1,
    // which leaves -1 free for failure.
    info.KeyEffectId = ++m_lastEffectId;
    info.Source->loop = loop;
    info.Source->SetClip(std::move(clip));
    info.Source->volume = volume * m_effectVolume;
    info.Source->Play(delay);
    m_allEffectDict[info.KeyEffectId] = info;
    return info.KeyEffectId;
}

void KymSound2D::PlayEffectOneShot(const std::string& clipName, float volume) {
    PlayEffectOneShot(AudioSystem::Instance().LoadClip(audioClipPathPrefix + clipName), volume);
}

void KymSound2D::PlayEffectOneShot(std::shared_ptr<AudioClip> clip, float volume) {
    if (m_muteSoundEffect || !clip) return;
    // Over the background source, so it follows that source's mute; its level is an
    // effect's, whatever the music's volume is.
    AudioSystem::Instance().RenderOneShot(*clip, volume * m_effectVolume, m_bgAudioSource->Mute());
}

// A pooled source remains in the table under this id, without a clip, until a later effect takes
// it over.
void KymSound2D::StopEffect(int id) {
    if (id < 0) return;
    auto it = m_allEffectDict.find(id);
    if (it == m_allEffectDict.end()) return;
    PlayingEffectInfo& info = it->second;
    info.IsPause = false;
    info.Source->Stop();
    info.Source->SetClip(nullptr);
    if (!info.IsInPool) {
        AudioSystem::Instance().DestroySource(info.Source);
        m_allEffectDict.erase(it);
    }
}

void KymSound2D::StopAllEffect() {
    // StopEffect can erase entries, so the ids are copied before the walk.
    std::vector<int> ids;
    for (auto& [id, info] : m_allEffectDict) ids.push_back(id);
    for (int id : ids) StopEffect(id);
}

bool KymSound2D::IsPlaying(int id) const {
    auto it = m_allEffectDict.find(id);
    return it != m_allEffectDict.end() && it->second.Source->IsPlaying();
}

void KymSound2D::PauseEffect(int id) {
    auto it = m_allEffectDict.find(id);
    if (it == m_allEffectDict.end()) return;
    it->second.IsPause = true;
    it->second.Source->Pause();
}

void KymSound2D::ResumeEffect(int id) {
    auto it = m_allEffectDict.find(id);
    if (it == m_allEffectDict.end()) return;
    it->second.IsPause = false;
    it->second.Source->UnPause();
}

bool KymSound2D::Mute() const { return KeyValueStore::Shared().GetInt(kMuteKey, 0) == 1; }

void KymSound2D::SetMute(bool mute) {
    KeyValueStore::Shared().SetInt(kMuteKey, mute ? 1 : 0);
    KeyValueStore::Shared().Save();
    AudioSystem::Instance().SetMasterVolume(mute ? 0.0f : 1.0f);
    if (OnMuteCallback) OnMuteCallback(mute);
}

void KymSound2D::SetMuteSoundEffect(bool mute) {
    // Only blocks effects started from now on; those already playing run on.
    m_muteSoundEffect = mute;
    KeyValueStore::Shared().SetInt(kMuteEffectKey, mute ? 1 : 0);
    KeyValueStore::Shared().Save();
}

void KymSound2D::SetMuteBackground(bool mute) {
    m_muteBackground = mute;
    KeyValueStore::Shared().SetInt(kMuteBackgroundKey, mute ? 1 : 0);
    KeyValueStore::Shared().Save();
    m_bgAudioSource->SetMute(mute);
}

void KymSound2D::Update() {
    if (Time::unscaledTime < m_nextCleanUp) return;
    m_nextCleanUp = Time::unscaledTime + 1.0;
    CleanUp();
}

void KymSound2D::CleanUp() {
    // The first two sources are pooled and outlive every clean-up, so a table of two or fewer has
    // no extras.
    if (static_cast<int>(m_allEffectDict.size()) <= EFFECT_SOURCE_POOL_SIZE) return;
    for (auto it = m_allEffectDict.begin(); it != m_allEffectDict.end();) {
        if (!it->second.IsInPool && Reusable(it->second)) {
            AudioSystem::Instance().DestroySource(it->second.Source);
            it = m_allEffectDict.erase(it);
        } else {
            ++it;
        }
    }
}
