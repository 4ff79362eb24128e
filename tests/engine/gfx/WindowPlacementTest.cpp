/*
 * Checks how a window's place is chosen, repaired and kept. Opening picks a first 9:16 rectangle
 * in a usable area, and OnScreen fits a kept rectangle to the displays present now; both run from
 * tables of whole-pixel results. The placement then goes through its key = value text: a round
 * trip in memory, refused texts with their exact fault, and last a real file, whose faults Read
 * returns as a warning.
 */
#include "engine/gfx/WindowPlacement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Rectangles are compared as text, so a failed check prints both in the form 396x704 at 485,16.
std::string Text(const ScreenRect& r) {
    return std::to_string(r.w) + "x" + std::to_string(r.h) + " at " + std::to_string(r.x) + "," + std::to_string(r.y);
}

}  // namespace

TEST(WindowPlacement, OpensAtTheLargestPortraitSizeTheUsableAreaHoldsWithAMargin) {
    const struct {
        const char* display;
        ScreenRect usable;
        // Sizes are whole steps of 9 x 16: 44 steps give 396 x 704 on the laptop. x is centred and
        // rounded down, (1920 - 549) / 2 = 685, with the area's own origin added. y leaves less
        // room above than below, 16 against 48 on the laptop. The smallest window is taller than
        // the 240 pixel area and starts at its top, not at a negative y.
        ScreenRect window;
    } cases[] = {
        {"a 1366 x 768 laptop", {0, 0, 1366, 768}, {485, 16, 396, 704}},
        {"a 1920 x 1080 monitor", {0, 0, 1920, 1080}, {685, 29, 549, 976}},
        {"a second monitor with a top bar", {1920, 27, 1366, 741}, {2414, 45, 378, 672}},
        {"a narrow portrait screen: the width decides", {0, 0, 600, 2000}, {84, 574, 432, 768}},
        {"smaller than the smallest window", {0, 0, 320, 240}, {70, 0, 180, 320}},
    };
    for (const auto& c : cases) {
        const ScreenRect w = WindowPlacement::Opening(c.usable);
        EXPECT_EQ(Text(w), Text(c.window)) << c.display;
        EXPECT_EQ(w.w * 16, w.h * 9) << c.display << ": exactly 9:16";
    }
}

TEST(WindowPlacement, AKeptWindowComesBackAsItWasOrIsBroughtOntoTheDisplaysOfNow) {
    const ScreenRect laptop{0, 0, 1366, 768};
    const ScreenRect right{1366, 0, 1920, 1080};
    const ScreenRect left{-1920, 0, 1920, 1080};
    const struct {
        const char* what;
        ScreenRect kept;
        std::vector<ScreenRect> displays;
        // A window that the display can hold keeps its size: 700 x 760 only moves up by the 24
        // pixels it overhangs. A larger one is scaled to the opening height, so 1600 x 900 becomes
        // 1600 * 704 / 900 = 1251 wide, then is pulled in to the nearest edge: x = 2500 ends at
        // 1366 - 396 = 970. Across two monitors, 234 columns on the right one outweigh 166 on the
        // laptop.
        ScreenRect expected;
    } cases[] = {
        {"wholly on the display: unchanged", {100, 50, 400, 700}, {laptop}, {100, 50, 400, 700}},
        {"on a display left of the primary: unchanged", {-1000, 200, 400, 700}, {laptop, left}, {-1000, 200, 400, 700}},
        {"hanging below the screen: moved up just enough", {485, 32, 700, 760}, {laptop}, {485, 8, 700, 760}},
        {"its monitor unplugged: onto the primary, shrunk to fit in its shape", {2500, 100, 549, 976}, {laptop},
         {970, 64, 396, 704}},
        {"wide and too large: the height runs out first", {0, 0, 1600, 900}, {laptop}, {0, 0, 1251, 704}},
        {"across two monitors: onto the one it mostly covers", {1200, 100, 400, 700}, {laptop, right},
         {1366, 100, 400, 700}},
        {"no display reports its size: unchanged", {5000, 5000, 400, 700}, {}, {5000, 5000, 400, 700}},
    };
    for (const auto& c : cases) EXPECT_EQ(Text(WindowPlacement::OnScreen(c.kept, c.displays)), Text(c.expected)) << c.what;
}

TEST(WindowPlacement, TheFileRoundTripsAndAnythingElseIsRefusedWithItsFault) {
    WindowPlacement p;
    p.windowed = {-40, 27, 549, 976};
    p.fullscreen = true;
    std::string error;
    const auto back = WindowPlacement::Parse(WindowPlacement::Format(p), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, p);

    const std::string good = "x = 1\ny = 2\nwidth = 400\nheight = 700\n";
    const struct {
        std::string text;
        std::string fault;
    } cases[] = {
        {good, "\"fullscreen\" is missing"},
        {"", "\"x\" is missing"},
        {good + "fullscreen 0\n", "line 5 is not a key = value line"},
        {good + "fullscreen = 2\n", "line 5: fullscreen must be a whole number from 0 to 1"},
        {good + "fullscreen = yes\n", "line 5: fullscreen must be a whole number from 0 to 1"},
        {good + "fullscreen = 0\nwidth = 500\n", "line 6: \"width\" a second time"},
        {good + "fullscreen = 0\ndisplay = 1\n", "line 6: unknown key \"display\""},
        {"x = 1.5\n", "line 1: x must be a whole number from -100000 to 100000"},
        {"x = 99999999999999999999\n", "line 1: x must be a whole number from -100000 to 100000"},
        {"x = 1\ny = 2\nwidth = 100\n", "line 3: width must be a whole number from 180 to 16384"},
        {"x = 1\ny = 2\nwidth = 400\nheight = 0x300\n", "line 4: height must be a whole number from 320 to 16384"},
        {std::string("x = 1\0\n", 7), "line 1: x must be a whole number from -100000 to 100000"},
    };
    for (const auto& c : cases) {
        // Emptied so that the fault of the row before cannot pass for this one's.
        error.clear();
        EXPECT_FALSE(WindowPlacement::Parse(c.text, &error)) << c.text;
        EXPECT_EQ(error, c.fault) << c.text;
    }
    // Comments, blank lines, spaces and Windows line ends are fine.
    ASSERT_TRUE(WindowPlacement::Parse("# kept\r\n\r\n  x=1\r\ny = 2\nwidth = 400 \nheight =700\nfullscreen = 0\n", &error))
        << error;
}

TEST(WindowPlacement, ReadsAndWritesItsFileInTheDataDir) {
    // The process id keeps simultaneous runs apart; clearing comes first because an id can be
    // reused.
    const fs::path dir = fs::temp_directory_path() / ("pawlor-window-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / WindowPlacement::kFileName).string();
    // Filled beforehand to show that Read empties it when there is nothing to report.
    std::string warning = "left over";
    EXPECT_FALSE(WindowPlacement::Read(path, &warning)) << "a first launch has no file";
    EXPECT_EQ(warning, "") << "and nothing to say about it";

    WindowPlacement p;
    p.windowed = {10, 20, 396, 704};
    std::string error;
    ASSERT_TRUE(WindowPlacement::Write(path, p, &error)) << error;
    EXPECT_FALSE(fs::exists(path + ".part"));
    const auto back = WindowPlacement::Read(path, &warning);
    ASSERT_TRUE(back) << warning;
    EXPECT_EQ(*back, p);

    // The temporary stream closes at the end of the statement, so the text is written before Read
    // opens the file.
    std::ofstream(path) << "x = 10\ny = twenty\n";
    EXPECT_FALSE(WindowPlacement::Read(path, &warning));
    EXPECT_EQ(warning, "window: " + path +
                           " is ignored (line 2: y must be a whole number from -100000 to 100000); the window opens at "
                           "its first-launch size");
    std::ofstream(path) << std::string(10000, 'x');
    EXPECT_FALSE(WindowPlacement::Read(path, &warning));
    EXPECT_NE(warning.find("is ignored (too large)"), std::string::npos) << warning;

    // A data dir that cannot take the file: a clear error.
    EXPECT_FALSE(WindowPlacement::Write((dir / "missing" / "window.ini").string(), p, &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
    fs::remove_all(dir);
}
