/*
 * Checks sound playback through its layers: Voice holds the player's switches and levels, Common
 * plays effects by key, and KymSound2D plays them on sources of the AudioSystem. No real time
 * passes; tests move Time::unscaledTime themselves, mostly through Advance. Switches, mutes and
 * levels are written to the KeyValueStore, which the fixture empties first, and some tests read
 * the store directly to prove that a setting was kept.
 */
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/store/KeyValueStore.h"
#include "platform/Common.h"
#include "platform/KymSound2D.h"
#include "platform/Voice.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>

namespace {

class Sound : public ::testing::Test {
protected:
    // The player is made last, because it takes its levels from the store when constructed, as the
    // volume test shows, and so must find it already emptied.
    void SetUp() override {
        KeyValueStore::Shared().DeleteAll();
        Time::unscaledTime = 10.0;
        AudioSystem::Instance().Open(true);
        Common::Reset();
        Voice::Reset();
        player = std::make_unique<KymSound2D>();
    }
    void TearDown() override {
        // The player goes first, while the audio system it plays through is still open.
        player.reset();
        AudioSystem::Instance().Close();
    }
    // Moves the clock before either update, and lets the audio system end finished sounds before
    // the player looks for sources to clean up.
    void Advance(double s) {
        Time::unscaledTime += s;
        AudioSystem::Instance().Update();
        player->Update();
    }
    std::unique_ptr<KymSound2D> player;
};

}  // namespace

TEST_F(Sound, CoinSoundNeverOverlapsItself) {
    LogCapture log;
    const int first = Common::PlaySoundEffect("Common:sound_golden");
    EXPECT_GT(first, 0);
    // The clock has not moved, so the first chime is still sounding and the second is refused with
    // -1 instead of being queued.
    EXPECT_EQ(Common::PlaySoundEffect("Common:sound_golden"), -1);
    EXPECT_TRUE(log.Contains("播放声音失败[被互斥掉了!]: Common:sound_golden"));
    Advance(1.0);  // the chime is over
    const int second = Common::PlaySoundEffect("Common:sound_golden");
    EXPECT_GT(second, first);  // ids never repeat
    EXPECT_EQ(Common::PlaySoundEffect("Common:missing"), -1);
    EXPECT_TRUE(log.Contains("not found SoundEffect key:Common:missing"));
}

TEST_F(Sound, EffectsSwitchOffPlaysNothing) {
    Voice::SetVoice(false);
    EXPECT_FALSE(Voice::GetVoice());
    EXPECT_EQ(Common::PlaySoundEffect("Common:sound_button"), -1);
    EXPECT_EQ(player->TrackedEffectCount(), 0u);
    Voice::SetVoice(true);
    EXPECT_GT(Common::PlaySoundEffect("Common:sound_button"), 0);
}

TEST_F(Sound, SourcesAreReusedOnlyAfterTheMinimumPlayTimeAndExtrasAreCleanedUp) {
    // Three sounds at once: two pool sources and one extra.
    Common::PlaySoundEffect("Common:sound_button");
    Common::PlaySoundEffect("Common:sound_diamonds");
    Common::PlaySoundEffect("Common:sound_level");
    EXPECT_EQ(player->TrackedEffectCount(), 3u);
    const auto sources = AudioSystem::Instance().SourceCount();

    // The button click (0.08 s) has ended but started less than 0.1 s ago: a new source.
    Time::unscaledTime += 0.09;
    // The clock was moved by hand instead of through Advance, so no clean-up ran and only the
    // minimum time decides: at 0.09 s the 0.08 s click is over but has not reached 0.1 s.
    Common::PlaySoundEffect("Common:sound_cultivate");
    EXPECT_EQ(AudioSystem::Instance().SourceCount(), sources + 1);

    // Later a finished source is reused rather than a new one made.
    Advance(2.0);  // the clean-up runs and keeps only the two pool sources
    EXPECT_EQ(player->TrackedEffectCount(), 2u);
    // Counted again after the clean-up, since the earlier figure included the extra sources.
    const auto kept = AudioSystem::Instance().SourceCount();
    Common::PlaySoundEffect("Common:sound_button");
    EXPECT_EQ(AudioSystem::Instance().SourceCount(), kept);
}

TEST_F(Sound, MusicOffThenOnResumesTheSameTrack) {
    Voice::SetMusic(true, true);
    EXPECT_TRUE(player->BackgroundPlaying());
    EXPECT_EQ(player->LastBackgroundMusic(), "bg");
    Advance(5.0);
    // Switching off pauses the track rather than stopping it, which is what lets the next
    // switch-on carry on.
    Voice::SetMusic(false, true);
    EXPECT_FALSE(player->BackgroundPlaying());
    EXPECT_TRUE(player->BackgroundPaused());
    EXPECT_EQ(KeyValueStore::Shared().GetString(Voice::music), "0");
    Voice::SetMusic(true, true);
    EXPECT_TRUE(player->BackgroundPlaying());
    EXPECT_FALSE(player->BackgroundPaused());
}

TEST_F(Sound, MuteKeysPersistAndSilenceTheMaster) {
    bool reported = false;
    // The callback is static and captures a local, so it has to be cleared before the test
    // returns.
    KymSound2D::OnMuteCallback = [&](bool m) { reported = m; };
    player->SetMute(true);
    EXPECT_TRUE(reported);
    EXPECT_EQ(KeyValueStore::Shared().GetInt("isSound2DMute"), 1);
    EXPECT_EQ(AudioSystem::Instance().MasterVolume(), 0.0f);
    player->SetMute(false);
    EXPECT_EQ(AudioSystem::Instance().MasterVolume(), 1.0f);
    player->SetMuteSoundEffect(true);
    // The effects mute is separate from the master: the volume is back at 1 here and the effect is
    // still refused.
    EXPECT_EQ(player->PlayEffect("sound_button", false, 1, 0), -1);
    KymSound2D::OnMuteCallback = nullptr;
}

TEST_F(Sound, VolumesScaleWhatPlaysAndAreKeptBesideTheSwitches) {
    Voice::SetMusic(true, true);
    Voice::SetMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(player->BackgroundVolume(), 0.5f) << "the music follows at once";
    Voice::SetVoiceVolume(0.25f);
    const int id = Common::PlaySoundEffect("Common:sound_button");
    // These two stop the test on failure because the next line looks up the source by id and
    // dereferences it.
    ASSERT_GE(id, 0);
    ASSERT_NE(player->EffectSource(id), nullptr);
    EXPECT_FLOAT_EQ(player->EffectSource(id)->volume, 0.25f);
    // The default of -1 lies outside the volume range, so a missing key cannot pass for a stored
    // level.
    EXPECT_FLOAT_EQ(KeyValueStore::Shared().GetFloat(Voice::musicVolume, -1.0f), 0.5f);
    EXPECT_FLOAT_EQ(KeyValueStore::Shared().GetFloat(Voice::voiceVolume, -1.0f), 0.25f);
    // The switches neither change nor are changed by the levels.
    EXPECT_TRUE(Voice::GetMusic());
    EXPECT_TRUE(Voice::GetVoice());
    Voice::SetMusic(false, true);
    Voice::SetMusic(true, true);
    EXPECT_FLOAT_EQ(Voice::GetMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(player->BackgroundVolume(), 0.5f);

    // The next launch's player starts at the kept levels.
    player.reset();
    // Only the store links the two players, so the levels found here must have been saved.
    player = std::make_unique<KymSound2D>();
    EXPECT_FLOAT_EQ(player->MusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(player->EffectVolume(), 0.25f);
}

TEST_F(Sound, VolumesOutsideTheRangeAreKeptWithinIt) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Not-a-number becomes full volume. It needs its own handling, because each ordering
    // comparison with it is false and a plain clamp would let it through.
    for (auto [asked, kept] : {std::pair{-0.5f, 0.0f}, std::pair{1.5f, 1.0f}, std::pair{nan, 1.0f}, std::pair{0.3f, 0.3f}}) {
        Voice::SetMusicVolume(asked);
        EXPECT_FLOAT_EQ(Voice::GetMusicVolume(), kept) << asked;
        EXPECT_FLOAT_EQ(player->MusicVolume(), kept) << asked;
    }
    // A store edited by hand reads within the range too; a missing key is full volume.
    KeyValueStore::Shared().SetFloat(Voice::voiceVolume, 7.0f);
    // The limit is applied on reading too, so 7 comes back as 1 although it was written past the
    // setter.
    EXPECT_FLOAT_EQ(Voice::GetVoiceVolume(), 1.0f);
    KeyValueStore::Shared().DeleteAll();
    EXPECT_FLOAT_EQ(Voice::GetVoiceVolume(), 1.0f);
}
