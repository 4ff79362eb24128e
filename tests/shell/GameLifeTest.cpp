// A game life on a real data dir: which settings keep it from starting, what its quit
// says about the save, the sound switches from one life to the next, and the part of the
// window the game keeps while the banner strip holds a band of it.
#include "engine/core/Settings.h"
#include "engine/gfx/Renderer.h"
#include "engine/native/DesktopPlugin.h"
#include "engine/ui/PanelManager.h"
#include "engine/ui/UiNode.h"
#include "platform/BannerPosition.h"
#include "platform/Common.h"
#include "platform/KymSound2D.h"
#include "platform/Voice.h"
#include "player/UserDataManager.h"
#include "shell/GameConsole.h"
#include "shell/GameLife.h"
#include "shell/GameRenderer.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Holds at most one running life at a time, on a data dir of its own. StartLife and QuitLife can
// be called in turn on that dir, which is how a test sees what one life leaves for the next.
class GameLifeTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side out of each other's dir.
        m_dir = (fs::temp_directory_path() / ("pawlor-life-test-" + std::to_string(::getpid()))).string();
        fs::remove_all(m_dir);
    }
    void TearDown() override {
        // A test that stopped at a failed assertion may leave a life running. It quits before the
        // dir goes, because quitting writes the save.
        if (m_life) m_life->Quit();
        m_life.reset();
        // The cipher is static, so a test that replaced it would otherwise change the saves of
        // later tests.
        UserDataManager::SetSaveCipher(SaveCipher{});
        fs::remove_all(m_dir);
    }

    GameLife::Options Options(Settings::Flags flags = {}) const {
        // Written after the test's own flags are taken in, so these three win over them.
        flags[Settings::kDataDirKey] = m_dir;
        flags["seed"] = "3";
        flags["language"] = "english";
        GameLife::Options o;
        // The lookup finds nothing, whatever name it is asked for, so no value from the machine
        // running the test gets in that way.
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
        // Quit saves and logs the result before the object is destroyed. The empty pointer then
        // tells TearDown that nothing is left to quit.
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
        // The case's flag is the one difference from the plain options, which the last line of the
        // test shows to be accepted.
        const GameLife::Options options = Options({{c.key, c.value}});
        const auto problem = GameLife::SettingsProblem(options.settings);
        ASSERT_TRUE(problem.has_value()) << c.key << "=" << c.value;
        EXPECT_NE(problem->find(c.named), std::string::npos) << *problem;
        // An empty text is found at position 0 of any string, so this check would fail for it.
        if (*c.value) {
            EXPECT_EQ(problem->find(c.value), std::string::npos) << "the secret is shown: " << *problem;
        }

        GameLife life(options);
        std::string error;
        EXPECT_FALSE(life.Start(&error));
        EXPECT_NE(error.find("left as it is"), std::string::npos) << error;
        // SetUp removed the dir, so if it exists now, the refused start has made it.
        EXPECT_FALSE(fs::exists(m_dir)) << "the data dir was touched for " << c.key << "=" << c.value;
    }
    EXPECT_FALSE(GameLife::SettingsProblem(Options().settings).has_value());
}

TEST_F(GameLifeTest, QuitSaysSavedOnlyWhenTheRecordReachedTheStore) {
    StartLife();
    {
        // The inner block ends this capture before the second life begins, so the two quits do not
        // share a log.
        LogCapture log;
        QuitLife();
        EXPECT_TRUE(log.Contains("quit: saved"));
    }
    StartLife();
    // A record that cannot be enciphered never reaches the store, whatever the store says.
    UserDataManager::SetSaveCipher(SaveCipher{"too short", "90713524"});
    LogCapture log;
    QuitLife();
    // "quit: not saved" does not contain "quit: saved", so the two checks cannot be met by the
    // same line.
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
    // Each case takes two lives: the first sets the switches and quits, the second has only the
    // data dir to learn them from. The dir is kept between cases, so "on" must also replace a
    // saved "off".
    for (const auto& c : cases) {
        StartLife();
        Voice::SetMusic(c.music, true);
        Voice::SetVoice(c.effects);
        QuitLife();
        StartLife();
        EXPECT_EQ(Voice::GetMusic(), c.music);
        EXPECT_EQ(Voice::GetVoice(), c.effects);
        // The switch must have its effect at the start as well, not just be read back: with music
        // off nothing may play.
        EXPECT_EQ(KymSound2D::Instance()->BackgroundPlaying(), c.music) << "music " << c.music;
        QuitLife();
    }
}

// The UI's reference rectangle of a node as the window shows it.
UiRect OnWindow(const GameLife& life, const UiRect& reference) {
    // Two opposite corners are converted instead of a size, because the mapping can shift as well
    // as scale; the size is their difference.
    const Vector2 a = life.ReferenceToWindow({reference.x, reference.y});
    const Vector2 b = life.ReferenceToWindow({reference.x + reference.width, reference.y + reference.height});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

bool Overlap(const UiRect& a, const DesktopPlugin::StripRect& b) {
    // Strict comparisons: rectangles that merely touch do not overlap. A part ending at y 100 and
    // a strip beginning there are apart.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

void ForEachShownNode(const UiNode& node, const std::function<void(const UiNode&)>& visit) {
    // A hidden node hides what is below it, so the whole branch is skipped.
    if (!node.ActiveSelf()) return;
    visit(node);
    for (const auto& child : node.Children()) ForEachShownNode(*child, visit);
}

TEST_F(GameLifeTest, TheBannerStripHoldsItsOwnBandAndTheGameTheRestOfTheWindowUntilAdsAreRemoved) {
    StartLife();
    m_life->Advance(2);
    GameConsole(*m_life).GetConsole().Execute("tutorial skip");
    m_life->Advance(1);
    DesktopPlugin& plugin = m_life->Plugin();
    // Needed before the loop, which moves a banner that is already up.
    ASSERT_TRUE(plugin.BannerVisible()) << "the scene start shows the banner";
    PanelManager& panels = PanelManager::Instance();
    const float w = m_life->WindowWidth(), h = m_life->WindowHeight();
    std::string error;
    // As large as the window, so a window position is also the pixel to read from the frame.
    auto renderer = GameRenderer::Headless(static_cast<int>(w), static_cast<int>(h), &error);
    ASSERT_TRUE(renderer) << error;
    const std::string label = "UIMainPanel/BtnTask/LabelBg/Text";

    for (BannerPosition edge : {BannerPosition::Bottom, BannerPosition::Top}) {
        SCOPED_TRACE(edge == BannerPosition::Top ? "top" : "bottom");
        Common::ShowBanner(edge);
        // The new edge is taken into the layout during a frame, so the areas are read after one.
        m_life->RunFrame(m_life->FrameDt());
        ASSERT_TRUE(plugin.BannerVisible());
        const DesktopPlugin::StripRect strip = plugin.BannerStrip(w, h);
        const UiRect area = m_life->GameArea();
        EXPECT_EQ(area.width, w);
        EXPECT_EQ(area.height, m_life->ScreenHeight());
        EXPECT_LE(area.height, h - strip.height);
        // Together with the line above, up to 2 units may be lost between the strip and the game's
        // part, but they never share any.
        EXPECT_GE(area.height, h - strip.height - 2.0f);
        // y grows downwards: with the strip on top the game begins at or below its lower edge,
        // otherwise it ends at or above its upper one.
        if (edge == BannerPosition::Top) EXPECT_GE(area.y, strip.y + strip.height);
        else EXPECT_LE(area.y + area.height, strip.y);
        EXPECT_EQ(panels.Scaler().WindowSize().y, area.height) << "the canvas is laid out in the game's part";

        ForEachShownNode(panels.Canvas(), [&](const UiNode& node) {
            const UiRect r = OnWindow(*m_life, node.Rect());
            // Nodes without a size draw nothing, yet the overlap test could still report one lying
            // inside the strip.
            if (r.width > 0 && r.height > 0) EXPECT_FALSE(Overlap(r, strip)) << node.FullPath() << " lies on the strip";
        });

        // The label is drawn where the touch finds it: the frame shows the label's dark plate
        // at its left end, not the strip's band or the shop.
        const UiRect plate = OnWindow(*m_life, panels.FindNode("UIMainPanel/BtnTask/LabelBg")->Rect());
        renderer->DrawFrame();
        const PixelImage frame = renderer->Output().ReadPixels();
        const Rgba seen = frame.At(static_cast<int>(plate.x + plate.width * 0.06f), static_cast<int>(plate.y + plate.height * 0.5f));
        // The brightest channel is below 120, so the pixel is dark whatever its tint.
        EXPECT_LT(std::max({seen.r, seen.g, seen.b}), 120) << "the label plate is not drawn at its place: "
                                                           << int(seen.r) << "," << int(seen.g) << "," << int(seen.b);
        const Rgba band = frame.At(static_cast<int>(strip.x + strip.width * 0.5f), static_cast<int>(strip.y + strip.height * 0.1f));
        // The darkest channel is above 230, so the pixel is nearly white.
        EXPECT_GT(std::min({band.r, band.g, band.b}), 230) << "the strip's band is not drawn in its place";

        const UiRect text = panels.FindNode(label)->Rect();
        // Tap takes reference coordinates, so the label's rectangle is used as it is, without
        // OnWindow.
        const std::string hit = m_life->Tap({text.x + text.width / 2, text.y + text.height / 2});
        EXPECT_NE(hit.find("UIMainPanel/BtnTask"), std::string::npos) << hit;
        m_life->Advance(0.5);
        EXPECT_TRUE(panels.IsOpen("UITaskPanel"));
        // Closed again so that the round for the other edge starts from the same screen.
        panels.Close("UITaskPanel");
        m_life->Advance(0.5);
    }

    // Ads removed through the strip's own button: the game has the whole window at once.
    plugin.Billing().SetOutcome(DesktopBilling::Outcome::Paid);
    const DesktopPlugin::StripRect button = plugin.BannerRemoveButton(w, h);
    // The button's place is given in window coordinates and must be converted for Tap. The answer
    // is "none" because the strip belongs to the plugin and no node of the UI is hit.
    EXPECT_EQ(m_life->Tap(m_life->WindowToReference({button.x + button.width / 2, button.y + button.height / 2})), "none");
    m_life->RunFrame(m_life->FrameDt());
    ASSERT_TRUE(plugin.BannerRemoved());
    const UiRect area = m_life->GameArea();
    EXPECT_EQ(area.x, 0.0f);
    EXPECT_EQ(area.y, 0.0f);
    EXPECT_EQ(area.width, w);
    EXPECT_EQ(area.height, h);
    // The canvas must follow the larger area too, or it would stay laid out for the part beside
    // the strip.
    EXPECT_EQ(panels.Scaler().WindowSize().y, h);
    const Vector2 topLeft = m_life->ReferenceToWindow({0, 0});
    // The reference canvas is slightly shorter than 16:9: in a 540 by 960 window, scaling by width
    // puts 2726 at about 958.4, hence the wider tolerance for the height.
    const Vector2 bottomRight = m_life->ReferenceToWindow({1536, 2726});
    EXPECT_NEAR(bottomRight.x - topLeft.x, w, 1.0f) << "a 9:16 window is the canvas's again, edge to edge";
    EXPECT_NEAR(bottomRight.y, h, 2.0f);
}

}  // namespace
