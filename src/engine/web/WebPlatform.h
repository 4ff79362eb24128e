#pragma once
// What the web edition's engine asks of the page (src/engine/web/pawlor_web.js): the data
// dir kept in the browser's IndexedDB, the frame loop on the browser's animation frames,
// and the page's hooks around each frame.
#include <functional>
#include <string>

namespace WebPlatform {

// Mounts `dir` on IndexedDB and copies what the browser kept into it; `ready` runs once
// that is done (false with the reason when the browser's storage cannot be read: the game
// then starts on an empty dir that is still saved). Call before the store opens.
void MountPersistentDir(const std::string& dir, std::function<void(bool ok, const std::string& error)> ready);
// Copies the dir to IndexedDB (after the store's commits, and when the page is hidden).
// Syncs asked for while one runs are folded into one more after it.
void SyncPersistentDir();
// Copies the dir to IndexedDB, then reloads the page (a save was replaced underneath the
// running game).
void SyncPersistentDirThenReload();
// The store's text as of its last commit, written to the page's localStorage before this
// returns: what a page closed before the next copy to IndexedDB finished would lose.
void WriteJournal(const std::string& text);
// After the mount: the journal text when IndexedDB missed the commit it holds (the page
// went away too soon), else empty. Only the first call after the mount answers it.
std::string TakeJournal();
// Told when a copy to IndexedDB fails (quota, storage turned off) and when one works
// again, once per change.
void SetPersistStateListener(std::function<void(bool ok, const std::string& why)> listener);

// Runs `frame` once per animation frame of the browser, from now on; the function's own
// time goes to Module.pawlorFrameHook when the page sets one, and Module.onPawlorFirstFrame
// is called after the first. The function object lives on the heap: main() returns while
// the loop goes on.
void RunFrameLoop(std::function<void()> frame);

// Seconds on the page's monotonic clock (performance.now()).
double Seconds();

}  // namespace WebPlatform
