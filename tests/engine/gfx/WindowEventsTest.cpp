#include "engine/gfx/WindowEvents.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

// Input queued as a scripted session does comes out of Poll as the player's would.
TEST(WindowEvents, QueuedInputComesBackAsThePlayersWould) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    WindowEvents::Poll();  // whatever was waiting
    WindowEvents::PushPointer(WindowEvent::Kind::PointerDown, 10.4f, 20.6f);
    WindowEvents::PushPointer(WindowEvent::Kind::PointerMove, 30, 40);
    WindowEvents::PushPointer(WindowEvent::Kind::PointerUp, 50, 60);
    WindowEvents::PushWheel(70, 80, -3);
    WindowEvents::PushKey(WindowEvent::KeyCode::Escape);
    WindowEvents::PushKey(WindowEvent::KeyCode::F11);
    WindowEvents::PushKey(WindowEvent::KeyCode::F12);
    WindowEvents::PushKey(WindowEvent::KeyCode::M);
    WindowEvents::PushKey(WindowEvent::KeyCode::Other);  // nothing to send
    const auto events = WindowEvents::Poll();
    ASSERT_EQ(events.size(), 8u);
    using K = WindowEvent::Kind;
    EXPECT_EQ(events[0].kind, K::PointerDown);
    EXPECT_EQ(events[0].x, 10);
    EXPECT_EQ(events[0].y, 21);
    EXPECT_EQ(events[1].kind, K::PointerMove);
    EXPECT_EQ(events[2].kind, K::PointerUp);
    EXPECT_EQ(events[2].x, 50);
    EXPECT_EQ(events[3].kind, K::Wheel);
    EXPECT_EQ(events[3].wheel, -3);
    EXPECT_EQ(events[3].x, 70);
    EXPECT_EQ(events[3].y, 80);
    // A key acts when it is released: one event per key.
    EXPECT_EQ(events[4].key, WindowEvent::KeyCode::Escape);
    EXPECT_EQ(events[5].key, WindowEvent::KeyCode::F11);
    EXPECT_EQ(events[6].key, WindowEvent::KeyCode::F12);
    EXPECT_EQ(events[7].key, WindowEvent::KeyCode::M);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// Every way the window leaves the player's sight, and comes back, reaches the game as the
// application going to the background and to the foreground.
TEST(WindowEvents, OutOfSightAndBackAreBackgroundAndForeground) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    WindowEvents::Poll();
    using K = WindowEvent::Kind;
    const struct {
        Uint32 type;
        Uint8 windowEvent;
        std::optional<K> kind;
    } cases[] = {
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, K::Background},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN, K::Background},
        {SDL_APP_WILLENTERBACKGROUND, 0, K::Background},
        {SDL_APP_DIDENTERBACKGROUND, 0, K::Background},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, K::Foreground},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MAXIMIZED, K::Foreground},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_SHOWN, K::Foreground},
        {SDL_APP_WILLENTERFOREGROUND, 0, K::Foreground},
        {SDL_APP_DIDENTERFOREGROUND, 0, K::Foreground},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MOVED, std::nullopt},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_EXPOSED, std::nullopt},
    };
    for (const auto& c : cases) {
        SDL_Event e{};
        e.type = c.type;
        e.window.event = c.windowEvent;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        const auto events = WindowEvents::Poll();
        if (!c.kind) {
            EXPECT_TRUE(events.empty()) << int(c.windowEvent);
            continue;
        }
        ASSERT_EQ(events.size(), 1u) << c.type << "/" << int(c.windowEvent);
        EXPECT_EQ(events[0].kind, *c.kind) << c.type << "/" << int(c.windowEvent);
    }

    // What a scripted session queues for the player's minimise and restore.
    WindowEvents::PushMinimised();
    WindowEvents::PushRestored();
    std::vector<K> kinds;
    for (const auto& e : WindowEvents::Poll()) kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector<K>{K::Background, K::Background, K::Foreground, K::Foreground}));
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}
