#include "engine/gfx/WindowEvents.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

// Input queued as a scripted session does comes out of Poll as the player's would.
TEST(WindowEvents, QueuedInputComesBackAsThePlayersWould) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    WindowEvents::Poll();  // whatever was waiting
    WindowEvents::PushPointer(WindowEvent::Kind::PointerDown, 10.4f, 20.6f);
    WindowEvents::PushPointer(WindowEvent::Kind::PointerMove, 30, 40);
    WindowEvents::PushPointer(WindowEvent::Kind::PointerUp, 50, 60);
    WindowEvents::PushWheel(70, 80, -3);
    WindowEvents::PushKey(WindowEvent::KeyCode::Escape);
    WindowEvents::PushKey(WindowEvent::KeyCode::F12);
    WindowEvents::PushKey(WindowEvent::KeyCode::M);
    WindowEvents::PushKey(WindowEvent::KeyCode::Other);  // nothing to send
    const auto events = WindowEvents::Poll();
    ASSERT_EQ(events.size(), 7u);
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
    EXPECT_EQ(events[5].key, WindowEvent::KeyCode::F12);
    EXPECT_EQ(events[6].key, WindowEvent::KeyCode::M);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}
