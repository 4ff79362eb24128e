// A game life on a real data dir: which settings keep it from starting, what its quit
// says about the save, and the sound switches from one life to the next.
#include "engine/core/Settings.h"
#include "player/UserDataManager.h"
#include "shell/GameLife.h"
#include "shell/KymSound2D.h"
#include "shell/Voice.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class GameLifeTest : public testing::Test {
protected:
    void SetUp() override {
        m_dir = (fs::temp_directory_path() / ("pawlor-life-test-" + std::to_string(::getpid()))).string();
        fs::remove_all(m_dir);
    }
    void TearDown() override {
        if (m_life) m_life->Quit();
        m_life.reset();
        UserDataManager::SetSaveCipher(SaveCipher{});
        fs::remove_all(m_dir);
    }

    GameLife::Options Options(Settings::Flags flags = {}) const {
        flags[Settings::kDataDirKey] = m_dir;
        flags["seed"] = "3";
        flags["language"] = "english";
        GameLife::Options o;
        o.settings = Settings::Load(flags, [](const std::string&) { return std::optional<std::string>(); });
        o.clockAt = 1767225600.0;
        return o;
    }

    // Starts a life and runs its first frame (the start-up script).
    void StartLife() {
        m_life = std::make_unique<GameLife>(Options());
        std::string error;
        ASSERT_TRUE(m_life->Start(&error)) << error;
        m_life->RunFrame(m_life->FrameDt());
    }
    void QuitLife() {
        m_life->Quit();
        m_life.reset();
    }

    std::string m_dir;
    std::unique_ptr<GameLife> m_life;
};

TEST_F(GameLifeTest, CipherSettingsOfTheWrongLengthKeepTheGameFromStartingAndTheDataDirUntouched) {
    const struct {
        const char* key;
        const char* value;
        const char* named;
    } cases[] = {
        {"save.key", "quomvabzilwedhoxfungar5", "save.key"},     // one short
        {"save.key", "quomvabzilwedhoxfungar58x", "save.key"},   // one long
        {"save.key", "", "save.key"},
        {"save.iv", "9071352", "save.iv"},
        {"save.iv", "907135246", "save.iv"},
    };
    for (const auto& c : cases) {
        const GameLife::Options options = Options({{c.key, c.value}});
        const auto problem = GameLife::SettingsProblem(options.settings);
        ASSERT_TRUE(problem.has_value()) << c.key << "=" << c.value;
        EXPECT_NE(problem->find(c.named), std::string::npos) << *problem;
        if (*c.value) {
            EXPECT_EQ(problem->find(c.value), std::string::npos) << "the secret is shown: " << *problem;
        }

        GameLife life(options);
        std::string error;
        EXPECT_FALSE(life.Start(&error));
        EXPECT_NE(error.find("left as it is"), std::string::npos) << error;
        EXPECT_FALSE(fs::exists(m_dir)) << "the data dir was touched for " << c.key << "=" << c.value;
    }
    EXPECT_FALSE(GameLife::SettingsProblem(Options().settings).has_value());
}

TEST_F(GameLifeTest, QuitSaysSavedOnlyWhenTheRecordReachedTheStore) {
    StartLife();
    {
        LogCapture log;
        QuitLife();
        EXPECT_TRUE(log.Contains("quit: saved"));
    }
    StartLife();
    // A record that cannot be enciphered never reaches the store, whatever the store says.
    UserDataManager::SetSaveCipher(SaveCipher{"too short", "90713524"});
    LogCapture log;
    QuitLife();
    EXPECT_FALSE(log.Contains("quit: saved"));
    EXPECT_TRUE(log.Contains("quit: not saved"));
}

TEST_F(GameLifeTest, SoundSwitchesStayAsThePlayerLeftThem) {
    StartLife();
    // A first start: both on, and the music plays.
    EXPECT_TRUE(Voice::GetMusic());
    EXPECT_TRUE(Voice::GetVoice());
    EXPECT_TRUE(KymSound2D::Instance()->BackgroundPlaying());
    QuitLife();

    const struct {
        bool music;
        bool effects;
    } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto& c : cases) {
        StartLife();
        Voice::SetMusic(c.music, true);
        Voice::SetVoice(c.effects);
        QuitLife();
        StartLife();
        EXPECT_EQ(Voice::GetMusic(), c.music);
        EXPECT_EQ(Voice::GetVoice(), c.effects);
        EXPECT_EQ(KymSound2D::Instance()->BackgroundPlaying(), c.music) << "music " << c.music;
        QuitLife();
    }
}

}  // namespace
