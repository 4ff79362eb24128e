#include "engine/gfx/WindowEvents.h"

#include <SDL.h>

std::vector<WindowEvent> WindowEvents::Poll() {
    std::vector<WindowEvent> out;
    SDL_Event e;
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
                SDL_GetMouseState(&mx, &my);
                w.x = static_cast<float>(mx);
                w.y = static_cast<float>(my);
                w.wheel = static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
                break;
            }
            case SDL_KEYUP:
                w.kind = WindowEvent::Kind::Key;
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) w.key = WindowEvent::KeyCode::Escape;
                else if (e.key.keysym.sym == SDLK_F12) w.key = WindowEvent::KeyCode::F12;
                else if (e.key.keysym.sym == SDLK_m) w.key = WindowEvent::KeyCode::M;
                else continue;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) w.kind = WindowEvent::Kind::Resized;
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) w.kind = WindowEvent::Kind::FocusGained;
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) w.kind = WindowEvent::Kind::FocusLost;
                else continue;
                break;
            default: continue;
        }
        out.push_back(w);
    }
    return out;
}

double WindowEvents::Seconds() {
    static const Uint64 start = SDL_GetPerformanceCounter();
    return static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void WindowEvents::PushQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}
