// pawlor in the browser: the window's game life on the page's canvas, one frame per
// animation frame, the data dir kept in IndexedDB. The page talks to it through the
// exported functions below (the console's lines, the canvas size, the page's visibility).
#include "engine/console/Console.h"
#include "engine/core/Debuger.h"
#include "engine/core/Settings.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Window.h"
#include "engine/gfx/WindowEvents.h"
#include "engine/native/DesktopPlugin.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/PanelManager.h"
#include "engine/web/StoreJournal.h"
#include "engine/web/WebPlatform.h"
#include "player/SaveCodec.h"
#include "player/UserDataJson.h"
#include "player/UserDataManager.h"
#include "player/UserDataStore.h"
#include "shell/DialogPanels.h"
#include "shell/GameConsole.h"
#include "shell/GameLife.h"
#include "shell/GameRenderer.h"
#include "shell/SaveStateNotice.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace {

// The data dir, mounted on IndexedDB.
constexpr const char* kDataDir = "/pawlor";

struct WebGame {
    Window window;
    std::unique_ptr<GameRenderer> renderer;
    std::unique_ptr<GameLife> life;
    std::unique_ptr<GameConsole> console;
    double last = 0;
    bool pressed = false;
    bool visible = true;
    bool stopped = false;  // a save was imported: the page reloads, nothing more is saved
    bool manualFrames = false;  // `frames manual`: only the console's commands move the game
    // Inside a console line: its frames (an `advance` runs thousands) are drawn once, when
    // the line is done, as the desktop's console draws none of them; only the last would
    // reach the screen, and each costs the browser a whole picture.
    bool inCommand = false;
    bool drawPending = false;
    std::string answer;  // the last console answer, read by the page before the next call
};

// On the heap for the page's whole life: main() returns long before the game ends.
WebGame* g_game = nullptr;

Vector2 ToReference(float x, float y) {
    const float sx = g_game->renderer->Output().Width() / static_cast<float>(std::max(1, g_game->window.Width()));
    const float sy = g_game->renderer->Output().Height() / static_cast<float>(std::max(1, g_game->window.Height()));
    // Through the game's part of the canvas: the sponsor strip keeps a band of its own.
    return g_game->life->WindowToReference({x * sx, y * sy});
}

// The page's settings, Module.pawlorSettings ({"tracking.url": "...", ...}), as JSON text:
// the page's counterpart of the desktop's command-line flags.
EM_JS(char*, PageSettingsJson, (), {
    var s = Module['pawlorSettings'];
    return allocateUTF8(JSON.stringify(s && typeof s === 'object' ? s : {}));
});

Settings::Flags PageSettings() {
    Settings::Flags flags;
    char* text = PageSettingsJson();
    const auto json = nlohmann::json::parse(text ? text : "{}", nullptr, false);
    std::free(text);
    if (!json.is_object()) return flags;
    for (const auto& [key, value] : json.items()) {
        if (value.is_string()) flags[key] = value.get<std::string>();
        else if (value.is_number() || value.is_boolean()) flags[key] = value.dump();
    }
    return flags;
}

SaveCipher CipherOf(const Settings& settings) {
    return SaveCipher{settings.GetString("save.key"), settings.GetString("save.iv")};
}

// `save export` and `save import TEXT`: the page's way to back up and restore the save,
// the same texts and checks as `pawlor-tools save export|import`. An import replaces the
// stored save, then the page starts again on it (the running game must not save over it).
void RegisterSaveCommands(Console& console, const Settings& settings) {
    console.Register("save", [settings](const std::string& args, nlohmann::ordered_json& a) {
        const auto [verb, text] = Console::SplitCommand(args);
        const SaveCipher cipher = CipherOf(settings);
        if (verb == "export" && text.empty()) {
            UserDataManager::instance().SaveUserData();
            const auto backup = UserDataStore(KeyValueStore::Shared(), cipher).ExportBackup();
            if (!backup.Ok()) throw ConsoleError{backup.message};
            a["text"] = *backup.value;
            return;
        }
        if (verb != "import" || text.empty()) throw ConsoleError{"usage: save export | save import TEXT"};
        const auto json = SaveCodec(cipher).Decode(text);
        if (!json.Ok()) throw ConsoleError{json.message + "; the save was not changed"};
        if (const auto record = UserDataJson::Read(*json.value); !record.Ok()) {
            throw ConsoleError{record.message + "; the save was not changed"};
        }
        const auto imported = UserDataStore(KeyValueStore::Shared(), cipher).ImportBackup(text);
        if (!imported.Ok()) throw ConsoleError{imported.message + "; the save was not changed"};
        g_game->stopped = true;
        emscripten_cancel_main_loop();
        WebPlatform::SyncPersistentDirThenReload();
        a["reload"] = true;
    });
}

// Puts back the store as the journal kept it when IndexedDB missed the last commits (the
// page was reloaded or closed right after them), before the game reads it.
void RestoreJournal() {
    const std::string journal = WebPlatform::TakeJournal();
    if (journal.empty()) return;
    KeyValueStore& store = KeyValueStore::Shared();
    std::string error;
    if (!store.Open(kDataDir, &error) || !StoreJournal::Restore(store, journal, &error)) {
        Debuger::LogError("the save of the page's last moments could not be put back: " + error);
        store.Close();
        return;
    }
    store.Close();
    Debuger::Log("the save of the page's last moments was put back from the journal");
    WebPlatform::SyncPersistentDir();
}

// After every commit: the journal at once, then the copy to IndexedDB.
void OnCommit() {
    const std::string snapshot = StoreJournal::Snapshot(KeyValueStore::Shared());
    if (!snapshot.empty()) WebPlatform::WriteJournal(snapshot);
    WebPlatform::SyncPersistentDir();
}

void Frame() {
    WebGame& g = *g_game;
    GameLife& life = *g.life;
    for (const WindowEvent& e : WindowEvents::Poll()) {
        switch (e.kind) {
            case WindowEvent::Kind::PointerDown:
                g.pressed = true;
                life.Press(ToReference(e.x, e.y));
                break;
            case WindowEvent::Kind::PointerMove:
                if (g.pressed) life.Move(ToReference(e.x, e.y));
                break;
            case WindowEvent::Kind::PointerUp:
                if (g.pressed) life.Release(ToReference(e.x, e.y));
                g.pressed = false;
                break;
            case WindowEvent::Kind::Wheel:
                PanelManager::Instance().Input().Wheel(ToReference(e.x, e.y), e.wheel);
                break;
            case WindowEvent::Kind::Resized:
                g.renderer->Output().SyncOutputSize();
                life.SetScreenSize(static_cast<float>(g.renderer->Output().Width()),
                                   static_cast<float>(g.renderer->Output().Height()));
                break;
            // The page's visibility is the application's pause (pawlor_visibility); a page
            // cannot quit, and keys have no part on a phone.
            default: break;
        }
    }
    const double now = WebPlatform::Seconds();
    const float dt = static_cast<float>(std::clamp(now - g.last, 0.0, 0.25));
    g.last = now;
    if (!g.manualFrames) {
        life.RunFrame(dt);
    } else if (life.render) {
        life.render();  // the picture stays current; the game waits for `advance`
    }
}

void Start(bool mounted, const std::string& mountError) {
    if (!mounted) Debuger::LogError("the browser's storage cannot be read, the game starts afresh: " + mountError);
    Settings::Flags flags = PageSettings();
    flags[Settings::kDataDirKey] = kDataDir;
    Settings settings = Settings::Load(flags);

    g_game = new WebGame();
    WebGame& g = *g_game;
    if (!g.window.Open("Pawlor")) {
        Debuger::LogError("pawlor: no canvas to draw on: " + g.window.Error());
        return;
    }
    std::string error;
    std::unique_ptr<Renderer> output = Renderer::CreateForWindow(g.window, error);
    if (!output) {
        Debuger::LogError("pawlor: cannot draw on the canvas: " + error);
        return;
    }
    g.renderer = std::make_unique<GameRenderer>(std::move(output));

    GameLife::Options options;
    options.settings = settings;
    options.headless = false;
    options.screenWidth = static_cast<float>(g.renderer->Output().Width());
    options.screenHeight = static_cast<float>(g.renderer->Output().Height());
    g.life = std::make_unique<GameLife>(options);
    RestoreJournal();
    // Every commit goes to the journal and on to IndexedDB; when the browser refuses it
    // (quota, storage off) the player gets the desktop's "cannot save" tip and the game
    // runs on.
    KeyValueStore::Shared().SetCommitListener(&OnCommit);
    WebPlatform::SetPersistStateListener(&SaveStateNotice::Show);
    if (!g.life->Start(&error)) {
        Debuger::LogError("pawlor: " + error);
        return;
    }
    // The log goes to the page's console. A log file in the persisted dir would be copied
    // to IndexedDB again at every save, growing with every payment.
    Debuger::SetLogFile("");
    std::remove((std::string(kDataDir) + "/pawlor.log").c_str());
    GameLife& life = *g.life;
    life.render = [&g] {
        if (g.inCommand) {
            g.drawPending = true;
            return;
        }
        g.renderer->DrawFrame();
        g.renderer->Output().Present();
    };
    DialogPanels::Register(life);
    g.console = std::make_unique<GameConsole>(life);
    RegisterSaveCommands(g.console->GetConsole(), settings);
    // `frames manual` stops the page's own frames, so that a console script plays in the
    // page exactly as under `pawlor --headless` (only advance, tap and the like move the
    // game); `frames auto` gives the game back to the browser's frames.
    g.console->GetConsole().Register("frames", [](const std::string& args, nlohmann::ordered_json& a) {
        if (args != "manual" && args != "auto") throw ConsoleError{"usage: frames manual|auto"};
        g_game->manualFrames = args == "manual";
        g_game->last = WebPlatform::Seconds();
        a["frames"] = args;
    });
    // A page is closed, not quit; the game saves when it is hidden.
    g.console->GetConsole().Register("quit", [](const std::string&, nlohmann::ordered_json&) {
        throw ConsoleError{"a page does not quit: close it (the game saves when the page is hidden)"};
    });
    g.last = WebPlatform::Seconds();
    WebPlatform::RunFrameLoop(&Frame);
}

}  // namespace

extern "C" {

// One console line, answered as `pawlor --headless` answers it. The text stays valid
// until the next call.
EMSCRIPTEN_KEEPALIVE const char* pawlor_command(const char* line) {
    if (!g_game || !g_game->console || g_game->stopped) {
        static const std::string notStarted = Console::Dump({{"ok", false}, {"error", "the game has not started"}});
        return notStarted.c_str();
    }
    WebGame& g = *g_game;
    struct InCommand {
        bool& flag;
        explicit InCommand(bool& f) : flag(f) { flag = true; }
        ~InCommand() { flag = false; }
    };
    std::optional<std::string> answer;
    {
        InCommand during(g.inCommand);
        answer = g.console->GetConsole().Execute(line ? line : "");
    }
    g.answer = answer ? *answer : std::string();
    // The picture of the line's last frame (a line that ran none leaves the canvas alone).
    if (g.drawPending && !g.stopped && g.life && g.life->render) {
        g.drawPending = false;
        g.life->render();
    }
    return g.answer.c_str();
}

// The canvas's size in CSS pixels and the device's pixel ratio: the drawing surface takes
// the canvas's full resolution, so text and art stay sharp on high-DPI phones. SDL's
// canvas window is high-DPI aware: given the size in CSS pixels it sets the backing store
// to that size times the page's pixel ratio.
EMSCRIPTEN_KEEPALIVE void pawlor_resize(int cssWidth, int cssHeight, double devicePixelRatio) {
    if (!g_game || !g_game->life || cssWidth <= 0 || cssHeight <= 0) return;
    (void)devicePixelRatio;  // SDL reads the page's ratio itself when it sizes the canvas
    g_game->window.SetSize(cssWidth, cssHeight);
    // SDL leaves a canvas whose CSS size the page set alone; the page's size is this one.
    EM_ASM({
        var canvas = Module['canvas'];
        if (canvas) { canvas.style.width = $0 + 'px'; canvas.style.height = $1 + 'px'; }
    }, cssWidth, cssHeight);
    g_game->renderer->Output().SyncOutputSize();
    g_game->life->SetScreenSize(static_cast<float>(g_game->renderer->Output().Width()),
                                static_cast<float>(g_game->renderer->Output().Height()));
}

// The page hidden (0) or shown again (1): the application's focus and pause change, as a
// phone's game sees it going to the background and back. Hidden, the game saves and the
// save goes to IndexedDB at once, since the page may not come back.
EMSCRIPTEN_KEEPALIVE void pawlor_visibility(int visible) {
    if (!g_game || !g_game->life || g_game->stopped) return;
    const bool shown = visible != 0;
    if (shown == g_game->visible) return;
    g_game->visible = shown;
    GameLife& life = *g_game->life;
    if (shown) {
        life.SetPause(false);
        life.SetFocus(true);
        g_game->last = WebPlatform::Seconds();
    } else {
        life.SetFocus(false);
        life.SetPause(true);
        KeyValueStore::Shared().Save();
        WebPlatform::SyncPersistentDir();
    }
}

}  // extern "C"

int main() {
    WebPlatform::MountPersistentDir(kDataDir, &Start);
    return 0;
}
