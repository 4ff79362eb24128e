/*
 * Translates SDL's event queue into the game's own small events, and feeds made-up input into that
 * same queue. Poll empties the queue in order and drops what has no counterpart. The Push methods
 * build SDL events that a later Poll translates by the same path as real input, so nothing arrives
 * until Poll runs. Seconds is a separate clock that starts at its first call.
 */
#include "engine/gfx/WindowEvents.h"

#include <SDL.h>

std::vector<WindowEvent> WindowEvents::Poll() {
    std::vector<WindowEvent> out;
    SDL_Event e;
    // Inside the switch, break keeps the translated event and continue drops it by going straight
    // to the next one. A new case must end in one of the two.
    while (SDL_PollEvent(&e)) {
        WindowEvent w;
        switch (e.type) {
            case SDL_QUIT: w.kind = WindowEvent::Kind::Quit; break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button != SDL_BUTTON_LEFT) continue;
                w.kind = WindowEvent::Kind::PointerDown;
                w.x = static_cast<float>(e.button.x);
                w.y = static_cast<float>(e.button.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT) continue;
                w.kind = WindowEvent::Kind::PointerUp;
                w.x = static_cast<float>(e.button.x);
                w.y = static_cast<float>(e.button.y);
                break;
            case SDL_MOUSEMOTION:
                w.kind = WindowEvent::Kind::PointerMove;
                w.x = static_cast<float>(e.motion.x);
                w.y = static_cast<float>(e.motion.y);
                break;
            case SDL_MOUSEWHEEL: {
                w.kind = WindowEvent::Kind::Wheel;
                int mx = 0, my = 0;
#if SDL_VERSION_ATLEAST(2, 26, 0)
                // From 2.26 the event carries the pointer's place at the time of the scroll. Older
                // SDL can only be asked for the place now, which may have moved on since.
                mx = e.wheel.mouseX;
                my = e.wheel.mouseY;
#else
                SDL_GetMouseState(&mx, &my);
#endif
                w.x = static_cast<float>(mx);
                w.y = static_cast<float>(my);
                // Under reversed scrolling SDL marks the event as flipped; negating it gives the
                // same sign for either setting, so a flipped -1 arrives as 1.
                w.wheel = static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
                break;
            }
            case SDL_KEYUP:
                // Keys act on release: holding one repeats only the key-down event, so a long
                // press still gives a single Key. The AC_BACK key is Android's back button and
                // counts as Escape.
                w.kind = WindowEvent::Kind::Key;
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) w.key = WindowEvent::KeyCode::Escape;
                else if (e.key.keysym.sym == SDLK_F11) w.key = WindowEvent::KeyCode::F11;
                else if (e.key.keysym.sym == SDLK_F12) w.key = WindowEvent::KeyCode::F12;
                else if (e.key.keysym.sym == SDLK_m) w.key = WindowEvent::KeyCode::M;
                else continue;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    // SIZE_CHANGED comes for changes made by the program as well as by the user.
                    // SDL's RESIZED event would accompany it for outside changes, so it is left to
                    // the default and each change is reported once.
                    case SDL_WINDOWEVENT_SIZE_CHANGED: w.kind = WindowEvent::Kind::Resized; break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: w.kind = WindowEvent::Kind::FocusGained; break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: w.kind = WindowEvent::Kind::FocusLost; break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    // Minimising can yield both events, and each becomes its own Background. Poll
                    // does not merge them, so whoever reads the list must accept repeats; the same
                    // holds for Foreground below.
                    case SDL_WINDOWEVENT_HIDDEN: w.kind = WindowEvent::Kind::Background; break;
                    // A window maximised straight from the task bar reports no restore.
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN: w.kind = WindowEvent::Kind::Foreground; break;
                    default: continue;
                }
                break;
            // Phones: the system tells the application before it stops it and after.
            case SDL_APP_WILLENTERBACKGROUND:
            // Both phone notices map to Background, so one trip away can report it twice, the
            // first while the application is still running.
            case SDL_APP_DIDENTERBACKGROUND: w.kind = WindowEvent::Kind::Background; break;
            case SDL_APP_WILLENTERFOREGROUND:
            case SDL_APP_DIDENTERFOREGROUND: w.kind = WindowEvent::Kind::Foreground; break;
            default: continue;
        }
        out.push_back(w);
    }
    return out;
}

double WindowEvents::Seconds() {
    // The start is taken once, on the first call, which therefore returns nearly zero. It is read
    // before the counter below, so the unsigned difference cannot wrap.
    static const Uint64 start = SDL_GetPerformanceCounter();
    // Subtracting as integers first keeps the precision that a large counter value would lose as a
    // double.
    return static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void WindowEvents::PushQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

namespace {

// Made-up events carry the id of a window as real ones do: keyboard focus first, then the one
// under the mouse, or 0 when neither exists. Poll does not look at the id, so an event with 0 is
// still translated.
Uint32 FocusedWindowId() {
    SDL_Window* w = SDL_GetKeyboardFocus();
    if (!w) w = SDL_GetMouseFocus();
    return w ? SDL_GetWindowID(w) : 0;
}

}  // namespace

void WindowEvents::PushPointer(WindowEvent::Kind kind, float x, float y) {
    SDL_Event e{};
    // Adding a half before truncating rounds to the nearest pixel for positions from zero up: 10.6
    // becomes 11 and 10.4 becomes 10.
    const int ix = static_cast<int>(x + 0.5f), iy = static_cast<int>(y + 0.5f);
    if (kind == WindowEvent::Kind::PointerMove) {
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = FocusedWindowId();
        // Marks the left button as held, as in a drag. Poll passes on the position only, so every
        // pushed move reads the same there.
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = ix;
        e.motion.y = iy;
    } else if (kind == WindowEvent::Kind::PointerDown || kind == WindowEvent::Kind::PointerUp) {
        const bool down = kind == WindowEvent::Kind::PointerDown;
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = FocusedWindowId();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = ix;
        e.button.y = iy;
    } else {
        // Kinds that are not pointer events queue nothing.
        return;
    }
    SDL_PushEvent(&e);
}

void WindowEvents::PushWheel(float x, float y, int steps) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = FocusedWindowId();
    e.wheel.y = steps;
    // The normal direction keeps Poll from negating the value, so 3 steps come out as a wheel of
    // 3.
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
#if SDL_VERSION_ATLEAST(2, 26, 0)
    // Poll reads these two fields back as the event's position. SDL before 2.26 has no place for
    // them in the event, so x and y go unused there.
    e.wheel.mouseX = static_cast<int>(x + 0.5f);
    e.wheel.mouseY = static_cast<int>(y + 0.5f);
#else
    (void)x;
    (void)y;
#endif
    SDL_PushEvent(&e);
}

void WindowEvents::PushKey(WindowEvent::KeyCode key) {
    SDL_Keycode sym = SDLK_UNKNOWN;
    switch (key) {
        case WindowEvent::KeyCode::Escape: sym = SDLK_ESCAPE; break;
        case WindowEvent::KeyCode::F11: sym = SDLK_F11; break;
        case WindowEvent::KeyCode::F12: sym = SDLK_F12; break;
        case WindowEvent::KeyCode::M: sym = SDLK_m; break;
        // Has no single SDL key to stand for it, so nothing is queued.
        case WindowEvent::KeyCode::Other: return;
    }
    // Queues a full press, down then up, as a keyboard would. Poll answers only to the release, so
    // one call gives one Key event.
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = FocusedWindowId();
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
        SDL_PushEvent(&e);
    }
}

namespace {

// Shared by the two methods below; Poll maps the event code to Background or Foreground.
void PushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = FocusedWindowId();
    e.window.event = event;
    SDL_PushEvent(&e);
}

}  // namespace

// Window managers may report a minimised window as both minimised and hidden, and a
// restored one as shown and restored; the game hears one pause change either way.
void WindowEvents::PushMinimised() {
    // Sends both reports on purpose, so Poll returns two Background events and the reader's
    // handling of repeats is exercised.
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(SDL_WINDOWEVENT_HIDDEN);
}

void WindowEvents::PushRestored() {
    // The counterpart of PushMinimised: two events that Poll turns into two Foreground entries,
    // shown before restored.
    PushWindowEvent(SDL_WINDOWEVENT_SHOWN);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
}
