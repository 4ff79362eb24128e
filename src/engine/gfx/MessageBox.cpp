#include "engine/gfx/MessageBox.h"

#include "engine/gfx/Window.h"

#include <SDL.h>

namespace MessageBox {

void Show(Window* window, const std::string& title, const std::string& message) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(), window ? window->Raw() : nullptr);
}

bool Confirm(Window* window, const std::string& title, const std::string& message, const std::string& yes,
             const std::string& no) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, no.c_str()},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, yes.c_str()},
    };
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    data.window = window ? window->Raw() : nullptr;
    data.title = title.c_str();
    data.message = message.c_str();
    data.numbuttons = 2;
    data.buttons = buttons;
    int picked = 0;
    if (SDL_ShowMessageBox(&data, &picked) != 0) return false;
    return picked == 1;
}

}  // namespace MessageBox
