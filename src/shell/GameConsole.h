#pragma once
// The console commands of one game life (`pawlor --headless`): each line drives the life
// as a player or a test would and answers one JSON object. `restart` is not here: the
// supervisor that starts each life handles it.
#include "engine/console/Console.h"

#include <memory>

class GameLife;
struct ConsoleSession;

class GameConsole {
public:
    explicit GameConsole(GameLife& life);
    ~GameConsole();
    Console& GetConsole() { return m_console; }

    // Later parts of the game add their commands' fields here (state's record and
    // derived values, screenshots, tutorial and grants).
    using StateFiller = std::function<void(nlohmann::ordered_json& answer)>;
    static void AddStateFiller(StateFiller filler);
    using Screenshot = std::function<bool(const std::string& file, int* width, int* height, std::string* error)>;
    static void SetScreenshotTaker(Screenshot taker);
    using Command = Console::Handler;
    // Commands whose services live above the shell (grant, tutorial).
    static void AddCommand(const std::string& name, Command handler);

private:
    void RegisterCommands();
    Console m_console;
    std::unique_ptr<ConsoleSession> m_session;  // what the commands work on and keep
};
