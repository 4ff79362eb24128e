/*
 * Checks scripts of window steps, first as text and then in play. Parsing yields either a script
 * or nothing plus a message naming the line at fault. Playing goes through hooks, which a recorder
 * fills with lambdas that note calls as plain strings, so order and arguments can be compared in
 * one go. The time given to Run is set by hand, so waits, held buttons and drags are tested
 * without real time passing. Steps that fail in play show up in the failure count and the captured
 * log.
 */
#include "shell/WindowScript.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::optional<WindowScript> Parse(const std::string& text, std::string* error) {
    return WindowScript::Parse(text, error);
}

// The hooks capture this recorder's address, so it has to stay in place and outlive every use of
// them.
struct Recorder {
    std::vector<std::string> calls;
    bool fullscreen = false;
    WindowScript::Hooks Hooks() {
        WindowScript::Hooks h;
        h.toWindow = [this](Vector2 p) {
            calls.push_back("point " + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)));
            // The halved point goes back to the script, while the recorded one is as written: a
            // click at 100 200 is noted as "point 100,200" although 50,100 is returned.
            return Vector2{p.x / 2, p.y / 2};
        };
        h.resize = [this](int w, int h2) { calls.push_back("resize " + std::to_string(w) + "x" + std::to_string(h2)); };
        h.screenshot = [this](const std::string& file, std::string* error) {
            calls.push_back("screenshot " + file);
            // One file name stands for a failing capture, and its error text must reappear in the
            // script's log line.
            if (file == "bad.png") {
                *error = "disk full";
                return false;
            }
            return true;
        };
        h.setShown = [this](bool shown) { calls.push_back(shown ? "show" : "hide"); };
        h.quit = [this] { calls.push_back("quit"); };
        h.move = [this](int x, int y) { calls.push_back("move " + std::to_string(x) + "," + std::to_string(y)); };
        // Read at the time of the call, so a change to the field after the hooks are made still
        // counts. It leaves no entry in the calls.
        h.fullscreen = [this] { return fullscreen; };
        return h;
    }
};

}  // namespace

TEST(WindowScript, LinesThatCannotBePlayedAreRefusedWithTheirLineNumber) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"wait", "line 1: usage: wait S"},
        {"# a comment\n\nwait -1", "line 3: wait takes zero or more seconds"},
        {"wait 1\nclick 10", "line 2: usage: click X Y | click PANEL/PATH"},
        {"click 10 abc", "line 1: usage: click X Y | click PANEL/PATH"},
        {"drag 1 2 3 4", "line 1: usage: drag X1 Y1 X2 Y2 S"},
        {"drag 1 2 3 4 nan", "line 1: not a number: nan"},
        {"wheel 1 2 1e9", "line 1: wheel turns at most 100 steps at once"},
        {"key space", "line 1: usage: key esc|f11|f12|m"},
        {"move 10", "line 1: usage: move X Y"},
        {"move 10 -200000", "line 1: move takes places from -100000 to 100000 points"},
        {"expect fullscreen now", "line 1: usage: expect open|closed PANEL | expect muted|unmuted | expect fullscreen|windowed"},
        {"resize 0 960", "line 1: resize takes sizes from 1 to 16384 points"},
        {"screenshot", "line 1: usage: screenshot FILE"},
        {"expect open", "line 1: usage: expect open|closed PANEL | expect muted|unmuted | expect fullscreen|windowed"},
        {"quit now", "line 1: usage: quit"},
        {"minimise 3", "line 1: usage: minimise"},
        {"show window", "line 1: usage: show"},
        {"tap UIMainPanel/BtnCard", "line 1: unknown step 'tap'"},
    };
    for (const auto& c : cases) {
        // Fresh for each row, so a message left by the row before cannot pass for this one.
        std::string error;
        EXPECT_FALSE(Parse(c.text, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    std::string error;
    // A single bad step refuses the whole script; here that is "key ESC". Only the refusal is
    // checked, not its message.
    const auto fine = Parse(
        "  # steps\r\nwait 0.5\r\nclick 768 1363\nclick UIGrowUpPanel/Bottom/Div (1)/Carrier_BtnUp\nclick UIMainPanel\n"
        "drag 1 2 3 4 0\nwheel 1 2 -3\nkey ESC\nkey esc\nresize 540 960\nscreenshot /tmp/a b.png\nexpect closed X\n"
        "expect muted\nquit\n",
        &error);
    EXPECT_FALSE(fine) << "key names are lower case";
    const auto ok = Parse(
        "wait 0.5\nclick 768 1363\nclick UIGrowUpPanel/Bottom/Div (1)/Carrier_BtnUp\nkey esc\nminimise\nrestore\nhide\n"
        "show\nkey f11\nmove -20 40\nexpect fullscreen\nexpect windowed\nquit",
        &error);
    ASSERT_TRUE(ok) << error;
    // Thirteen lines make thirteen steps. The control path with a space and brackets, "Div (1)",
    // is still one argument.
    EXPECT_EQ(ok->StepCount(), 13u);
}

TEST(WindowScript, StepsPlayInTimeAndFailuresAreCountedWithoutStoppingTheSession) {
    std::string error;
    auto script = Parse(
        "wait 1\nclick 100 200\nresize 1080 1920\nscreenshot a.png\nscreenshot bad.png\nclick NoPanel/Btn\n"
        "drag 0 0 400 800 0.5\nquit\n",
        &error);
    ASSERT_TRUE(script) << error;
    Recorder r;
    const auto hooks = r.Hooks();
    LogCapture log;
    // The wait is counted from this first call, so its one second is up at 1.0 and not yet at 0.9.
    script->Run(0.0, hooks);
    script->Run(0.9, hooks);
    EXPECT_TRUE(r.calls.empty()) << "still waiting";
    script->Run(1.0, hooks);  // the wait ends and the press goes out: this frame's share is done
    EXPECT_EQ(r.calls, std::vector<std::string>{"point 100,200"});
    script->Run(1.02, hooks);
    EXPECT_EQ(r.calls.size(), 1u) << "the button is held a few frames";
    script->Run(1.1, hooks);  // release
    // An unchanged count shows that the resize has not run: the frame that releases the button
    // does nothing more.
    EXPECT_EQ(r.calls.size(), 1u);
    // resize and screenshots send no input, so they run on in the same frame up to the
    // click on a control that does not exist, which fails and lets the drag start.
    script->Run(1.2, hooks);
    // Both ends of the drag are converted as it starts, so 400,800 is already noted at 1.2, long
    // before the pointer gets there.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"point 100,200", "resize 1080x1920", "screenshot a.png",
                                                 "screenshot bad.png", "point 0,0", "point 400,800"}));
    // The two are the screenshot to bad.png and the click on the missing control. Neither keeps
    // the later steps from playing.
    EXPECT_EQ(script->Failures(), 2);
    EXPECT_TRUE(log.Contains("input script: line 5: screenshot failed: disk full"));
    EXPECT_TRUE(log.Contains("input script: line 6: no such control: NoPanel/Btn"));
    EXPECT_FALSE(script->Finished());
    // The drag began at 1.2 and takes 0.5 seconds, so it is under way at 1.5 and over by 1.8.
    script->Run(1.5, hooks);
    EXPECT_FALSE(script->Finished()) << "the drag is halfway";
    script->Run(1.8, hooks);  // the drag ends; quit follows in a later frame
    script->Run(1.82, hooks);
    EXPECT_EQ(r.calls.back(), "quit");
    EXPECT_TRUE(script->Finished());
    EXPECT_TRUE(log.Contains("input script: finished, 2 failed step(s)"));
}

// None of these steps sends input or waits, so a single Run plays all three. The recorder reports
// a window that is not fullscreen: the first expectation holds and the second is the one failure.
TEST(WindowScript, MovesTheWindowAndChecksItsFullscreen) {
    std::string error;
    auto script = Parse("move -20 40\nexpect windowed\nexpect fullscreen\n", &error);
    ASSERT_TRUE(script) << error;
    Recorder r;
    LogCapture log;
    script->Run(0.0, r.Hooks());
    EXPECT_EQ(r.calls, std::vector<std::string>{"move -20,40"});
    EXPECT_TRUE(script->Finished());
    EXPECT_EQ(script->Failures(), 1);
    EXPECT_TRUE(log.Contains("input script: line 3: the window is not fullscreen"));
}

TEST(WindowScript, AMissingFileIsAClearError) {
    std::string error;
    EXPECT_FALSE(WindowScript::Load("/nonexistent/session.txt", &error));
    EXPECT_EQ(error, "cannot read input script /nonexistent/session.txt");
}
