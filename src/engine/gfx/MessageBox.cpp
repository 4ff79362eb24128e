#include "engine/gfx/MessageBox.h"

#include "engine/core/Debuger.h"
#include "engine/gfx/Window.h"

#include <SDL.h>

namespace MessageBox {

void Show(Window* window, const std::string& title, const std::string& message) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(),
                                 window ? window->Raw() : nullptr) != 0) {
        // No message box on this desktop: the text still reaches the player's log.
        Debuger::LogWarning("message box not shown (" + std::string(SDL_GetError()) + "): " + title + ": " + message);
    }
}

}  // namespace MessageBox
