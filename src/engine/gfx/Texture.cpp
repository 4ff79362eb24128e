/*
 * Destroys the SDL texture together with the object that holds it.
 */
#include "engine/gfx/Texture.h"

#include <SDL2/SDL.h>

Texture::~Texture() {
    if (m_texture) SDL_DestroyTexture(m_texture);
}
