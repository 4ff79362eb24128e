/*
 * Tests sound playback without a device, and the synthesised clips behind it. The fixture opens
 * the shared AudioSystem in silent mode and moves Time::unscaledTime by hand, so a source's state
 * can be checked at exact moments without waiting. The ClipSynth test needs no audio system and
 * looks straight at the samples.
 */
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class SilentAudio : public ::testing::Test {
protected:
    void SetUp() override {
        Time::unscaledTime = 100.0;
        AudioSystem::Instance().Open(true);
    }
    void TearDown() override { AudioSystem::Instance().Close(); }
    // The clock must move before Update, which then sees the new time.
    void Advance(double s) {
        Time::unscaledTime += s;
        AudioSystem::Instance().Update();
    }
};

}  // namespace

TEST_F(SilentAudio, KnowsEveryGameSoundAndNothingElse) {
    auto& audio = AudioSystem::Instance();
    EXPECT_TRUE(audio.IsSilent());
    for (const char* name : {"bg", "sound_golden", "sound_diamonds", "sound_eggmachine", "sound_eggmachine01",
                             "sound_button", "sound_cultivate", "sound_level"}) {
        auto clip = audio.LoadClip(std::string("Audio/") + name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->LengthSeconds(), 0.05) << name;
    }
    // A clip is known only by its full path: neither an extra folder nor a missing "Audio/" prefix
    // is accepted.
    EXPECT_EQ(audio.LoadClip("Audio/chinese/sound_golden"), nullptr);
    EXPECT_EQ(audio.LoadClip("sound_golden"), nullptr);
    EXPECT_EQ(audio.LoadClip("Audio/missing"), nullptr);
}

TEST_F(SilentAudio, SourceStateFollowsTheUnscaledClockDelayPauseAndLoop) {
    auto& audio = AudioSystem::Instance();
    AudioSource* s = audio.CreateSource();
    s->SetClip(audio.LoadClip("Audio/sound_golden"));
    const double len = s->Clip()->LengthSeconds();
    s->Play(0.5);
    EXPECT_FALSE(s->IsPlaying());  // still in its delay
    Advance(0.6);
    EXPECT_TRUE(s->IsPlaying());
    s->Pause();
    // At 100.6 the clip has played 0.1 s after its delay. The 10 s spent paused must not count, or
    // the source would be past its end on UnPause.
    Advance(10);
    EXPECT_FALSE(s->IsPlaying());
    s->UnPause();
    EXPECT_TRUE(s->IsPlaying());  // resumes where it paused
    Advance(len);
    EXPECT_FALSE(s->IsPlaying());

    s->loop = true;
    s->Play();
    Advance(len * 5);
    EXPECT_TRUE(s->IsPlaying());
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    audio.DestroySource(s);
    EXPECT_EQ(audio.SourceCount(), 0u);
}

TEST(ClipSynth, BackgroundTuneLoopsCleanlyAndStaysInRange) {
    auto clip = ClipSynth::Make("bg", 22050);
    ASSERT_GT(clip->LengthSeconds(), 10.0);
    int peak = 0;
    // Widened to int because the magnitude of -32768 does not fit in 16 bits; the upper check
    // below rules out both extremes.
    for (int16_t v : clip->samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_GT(peak, 2000);    // audible
    EXPECT_LT(peak, 32767);   // never clipped
    // The last samples fade out so the loop point does not click.
    EXPECT_LT(std::abs(clip->samples[clip->samples.size() - 2]), 1500);
    EXPECT_NE(ClipSynth::Make("a", 22050)->samples, ClipSynth::Make("sound_button", 22050)->samples);
}
