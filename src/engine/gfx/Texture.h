#pragma once
// A picture uploaded to a renderer. Only the drawing code touches the SDL object; the rest
// of the game holds textures through shared pointers and reads their size.
#include <memory>

struct SDL_Texture;
class PixelImage;

class Texture {
public:
    Texture(SDL_Texture* texture, int width, int height) : m_texture(texture), m_width(width), m_height(height) {}
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    SDL_Texture* Raw() const { return m_texture; }

private:
    SDL_Texture* m_texture;
    int m_width;
    int m_height;
};

using TexturePtr = std::shared_ptr<Texture>;
