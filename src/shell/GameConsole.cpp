/*
 * Binds command words to the handlers that answer them for one game life. Three process-wide
 * stores (state fillers, one screenshot taker, extra commands) are filled through the static
 * setters before a console exists. The constructor then hands the first two to a session and
 * registers the built-in table followed by the extras. Anything that must act on a console's
 * commands has to be added before that console is built.
 */
#include "shell/GameConsole.h"

#include "engine/gfx/Renderer.h"
#include "engine/ui/PanelManager.h"
#include "shell/CoinLedger.h"
#include "shell/ConsoleCommands.h"
#include "shell/GameRenderer.h"
#include "shell/UIQuitDialogPanel.h"
#include "shell/UISponsorBreakPanel.h"

#include <map>

namespace {

// A function-local static is created on first use, so a caller may add fillers however early it
// runs, whatever the order in which source files are initialised.
std::vector<GameConsole::StateFiller>& StateFillers() {
    static std::vector<GameConsole::StateFiller> fillers;
    return fillers;
}

GameConsole::Screenshot& ScreenshotSlot() {
    static GameConsole::Screenshot taker;
    return taker;
}

std::map<std::string, GameConsole::Command>& ExtraCommands() {
    static std::map<std::string, GameConsole::Command> commands;
    return commands;
}

struct CommandEntry {
    const char* name;
    ConsoleCommand handler;
};

// Every command of the console and the handler that answers it.
constexpr CommandEntry kCommands[] = {
    {"advance", ConsoleCommands::Advance},
    {"tap", ConsoleCommands::Tap},
    {"tapscreen", ConsoleCommands::TapScreen},
    {"tapnode", ConsoleCommands::TapNode},
    {"hold", ConsoleCommands::Hold},
    {"drag", ConsoleCommands::Drag},
    {"state", ConsoleCommands::State},
    {"stats", ConsoleCommands::Stats},
    {"tutorial", ConsoleCommands::Tutorial},
    {"grant", ConsoleCommands::Grant},
    {"crowd", ConsoleCommands::Crowd},
    {"panels", ConsoleCommands::Panels},
    {"panel", ConsoleCommands::Panel},
    {"ui", ConsoleCommands::Ui},
    {"scene", ConsoleCommands::Scene},
    {"screenshot", ConsoleCommands::Screenshot},
    {"textfit", ConsoleCommands::TextFit},
    {"clock", ConsoleCommands::Clock},
    {"focus", ConsoleCommands::Focus},
    {"pause", ConsoleCommands::Pause},
    {"key", ConsoleCommands::Key},
    {"lang", ConsoleCommands::Lang},
    {"sound", ConsoleCommands::Sound},
    {"ads", ConsoleCommands::Ads},
    {"banner", ConsoleCommands::Banner},
    {"purchase", ConsoleCommands::Purchase},
    {"log", ConsoleCommands::Log},
    {"trackers", ConsoleCommands::Trackers},
    {"quit", ConsoleCommands::Quit},
};

}  // namespace

ConsoleSession::ConsoleSession(GameLife& life, Console& console, const std::vector<StateFiller>& stateFillers,
                               const Screenshot& screenshotTaker)
    : life(life), console(console), stateFillers(stateFillers), screenshotTaker(screenshotTaker) {}

ConsoleSession::~ConsoleSession() = default;

// Fillers are appended with no check for duplicates and are never removed, so a caller that may
// run twice in a process keeps its own "added" flag.
void GameConsole::AddStateFiller(StateFiller filler) { StateFillers().push_back(std::move(filler)); }
void GameConsole::SetScreenshotTaker(Screenshot taker) { ScreenshotSlot() = std::move(taker); }
// A second handler of the same name replaces the first. Consoles already built keep what they
// registered.
void GameConsole::AddCommand(const std::string& name, Command handler) { ExtraCommands()[name] = std::move(handler); }

// The session is given m_console, which is declared before m_session and so is already constructed
// here.
GameConsole::GameConsole(GameLife& life)
    : m_session(std::make_unique<ConsoleSession>(life, m_console, StateFillers(), ScreenshotSlot())) {
    RegisterCommands();
    // The window's own panels, so that `panel open` reaches them without a window.
    PanelManager& panels = PanelManager::Instance();
    // The panel registry is shared by the process, so a panel registered earlier, by a window or a
    // previous console, is left as it is.
    if (!panels.IsRegistered(UISponsorBreakPanel::kName)) UISponsorBreakPanel::Register(panels);
    if (!panels.IsRegistered(UIQuitDialogPanel::kName)) UIQuitDialogPanel::Register(panels);
}

// Defined here, where ConsoleSession is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
GameConsole::~GameConsole() = default;

void GameConsole::RegisterCommands() {
    ConsoleSession& session = *m_session;
    for (const CommandEntry& command : kCommands) {
        // The closure refers to the session object on the heap, not to the local reference, so it
        // stays valid after this method returns and for as long as m_session lives.
        m_console.Register(command.name, [&session, handler = command.handler](const std::string& args,
                                                                              nlohmann::ordered_json& answer) {
            handler(session, args, answer);
        });
    }
    // Added by later parts; one of the same name takes the place of the console's own.
    for (auto& [name, handler] : ExtraCommands()) m_console.Register(name, handler);
}
