/*
 * Carries calls between the engine and the page's script. Requests go out through the imported C
 * functions; answers come back through two exported ones, which run the callbacks kept in one
 * shared State. The mount callback is used up by its first answer, while the persist listener and
 * the frame function stay set. A callback is stored before the call that leads to it, so an early
 * answer still finds it.
 */
#include "engine/web/WebPlatform.h"

#include "engine/core/Debuger.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

extern "C" {
// src/engine/web/pawlor_web.js
void pawlor_web_mount(const char* dir);
void pawlor_web_sync();
void pawlor_web_journal_write(const char* text);
char* pawlor_web_journal_take();
void pawlor_web_sync_then_reload();
void pawlor_web_frame_done(double ms);
}

namespace {

struct State {
    std::function<void(bool, const std::string&)> mounted;
    std::function<void(bool, const std::string&)> persistListener;
    // Outcome of the latest sync. It starts as working, so a first success reports nothing.
    bool persistFailing = false;
    std::function<void()> frame;
};

// Off the stack and never destroyed: the page outlives main().
State& Shared() {
    static State* state = new State();
    return *state;
}

void Tick() {
    State& s = Shared();
    const double start = emscripten_get_now();
    if (s.frame) s.frame();
    pawlor_web_frame_done(emscripten_get_now() - start);
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void pawlor_web_mounted(int ok, const char* error) {
    // Taken out and cleared before it runs, so a second answer calls nothing and a mount begun
    // inside the callback keeps its own callback.
    auto ready = std::move(Shared().mounted);
    Shared().mounted = nullptr;
    if (ready) ready(ok != 0, error ? error : "");
}

EMSCRIPTEN_KEEPALIVE void pawlor_web_synced(int ok, const char* error) {
    State& s = Shared();
    const bool failing = ok == 0;
    // Only a change passes: the results ok, failed, failed, ok are reported twice, at the second
    // and the fourth.
    if (failing == s.persistFailing) return;
    s.persistFailing = failing;
    if (failing) Debuger::LogError(std::string("the browser's storage refused the save: ") + (error ? error : ""));
    else Debuger::Log("the browser's storage takes the save again");
    if (s.persistListener) s.persistListener(!failing, error ? error : "");
}

}  // extern "C"

namespace WebPlatform {

void MountPersistentDir(const std::string& dir, std::function<void(bool, const std::string&)> ready) {
    Shared().mounted = std::move(ready);
    pawlor_web_mount(dir.c_str());
}

void SyncPersistentDir() { pawlor_web_sync(); }

void WriteJournal(const std::string& text) { pawlor_web_journal_write(text.c_str()); }

std::string TakeJournal() {
    char* text = pawlor_web_journal_take();
    std::string journal = text ? text : "";
    // The page's text is a heap block this side must release, hence the copy first; free accepts
    // null.
    std::free(text);
    return journal;
}

void SyncPersistentDirThenReload() { pawlor_web_sync_then_reload(); }

void SetPersistStateListener(std::function<void(bool, const std::string&)> listener) {
    Shared().persistListener = std::move(listener);
}

void RunFrameLoop(std::function<void()> frame) {
    Shared().frame = std::move(frame);
    // 0 fps: the browser's animation frames. No simulated infinite loop: main() returns and
    // nothing on its stack is unwound under the running game.
    emscripten_set_main_loop(&Tick, 0, 0);
}

double Seconds() { return emscripten_get_now() / 1000.0; }

}  // namespace WebPlatform
