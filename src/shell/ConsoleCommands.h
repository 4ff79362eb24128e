#pragma once
// The handlers of GameConsole's commands, one small function each; GameConsole's table
// names them. Each gets the session it works on, the rest of the command's line, and
// the answer to fill; it throws ConsoleError to refuse.
#include "engine/console/Console.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CoinLedger;
class GameLife;
class GameRenderer;
class Renderer;

// What the commands of one console work on, and what they keep from one command to the next.
struct ConsoleSession {
    using StateFiller = std::function<void(nlohmann::ordered_json& answer)>;
    using Screenshot = std::function<bool(const std::string& file, int* width, int* height, std::string* error)>;

    ConsoleSession(GameLife& life, Console& console, const std::vector<StateFiller>& stateFillers,
                   const Screenshot& screenshotTaker);
    ~ConsoleSession();

    GameLife& life;
    Console& console;
    const std::vector<StateFiller>& stateFillers;  // fields later parts add to `state`
    const Screenshot& screenshotTaker;             // the window's, when there is one
    std::unique_ptr<GameRenderer> renderer;        // headless frames, from the first `screenshot` on
    std::unique_ptr<Renderer> fitRenderer;         // measures texts for `textfit`
    std::unique_ptr<CoinLedger> ledger;            // from the first `stats` on
};

using ConsoleCommand = void (*)(ConsoleSession& session, const std::string& args, nlohmann::ordered_json& answer);

namespace ConsoleCommands {

// Input as a player gives it, and time (ConsoleInputCommands.cpp).
void Advance(ConsoleSession& s, const std::string& args, nlohmann::ordered_json& a);
void Tap(ConsoleSession& s, const std::string& args, nlohmann::ordered_json& a);
void TapScreen(ConsoleSession& s, const std::string& args, nlohmann::ordered_json& a);
void TapNode(ConsoleSession& s, const std::string& args, nlohmann::ordered_json& a);
void Hold(ConsoleSession& s, const std::string& args, nlohmann::ordered_json& a);
void Drag(ConsoleSession& s, const std::string& args, nlohmann::ordered_json& a);
void Key(ConsoleSession& s, const std::string& args, nlohmann::ordered_json& a);
void Clock(ConsoleSession& s, const std::string& args, nlohmann::ordered_json& a);
void Focus(ConsoleSession& s, const std::string& args, nlohmann::ordered_json& a);
void Pause(ConsoleSession& s, const std::string& args, nlohmann::ordered_json& a);
void Quit(ConsoleSession& s, const std::string& args, nlohmann::ordered_json& a);

// What the game shows and keeps (ConsoleViewCommands.cpp).
void State(ConsoleSession& s, const std::string& args, nlohmann::ordered_json& a);
void Stats(ConsoleSession& s, const std::string& args, nlohmann::ordered_json& a);
void Panels(ConsoleSession& s, const std::string& args, nlohmann::ordered_json& a);
void Ui(ConsoleSession& s, const std::string& args, nlohmann::ordered_json& a);
void Scene(ConsoleSession& s, const std::string& args, nlohmann::ordered_json& a);
void Screenshot(ConsoleSession& s, const std::string& args, nlohmann::ordered_json& a);
void TextFit(ConsoleSession& s, const std::string& args, nlohmann::ordered_json& a);
void Sound(ConsoleSession& s, const std::string& args, nlohmann::ordered_json& a);
void Banner(ConsoleSession& s, const std::string& args, nlohmann::ordered_json& a);
void Log(ConsoleSession& s, const std::string& args, nlohmann::ordered_json& a);
void Trackers(ConsoleSession& s, const std::string& args, nlohmann::ordered_json& a);

// Developer shortcuts and the simulated outside world (ConsoleDeveloperCommands.cpp).
void Tutorial(ConsoleSession& s, const std::string& args, nlohmann::ordered_json& a);
void Grant(ConsoleSession& s, const std::string& args, nlohmann::ordered_json& a);
void Crowd(ConsoleSession& s, const std::string& args, nlohmann::ordered_json& a);
void Panel(ConsoleSession& s, const std::string& args, nlohmann::ordered_json& a);
void Lang(ConsoleSession& s, const std::string& args, nlohmann::ordered_json& a);
void Ads(ConsoleSession& s, const std::string& args, nlohmann::ordered_json& a);
void Purchase(ConsoleSession& s, const std::string& args, nlohmann::ordered_json& a);

}  // namespace ConsoleCommands
