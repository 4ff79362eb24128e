/*
 * Draws 2D shapes, textures and cached pictures through one SDL renderer, which paints either into
 * a window or into an off-screen surface. The two factory functions build the object and return it
 * only once Init has succeeded. A frame then runs from BeginFrame through the drawing calls to
 * Present. Polygons, ellipses, rings and radial fills build their triangles in scratch lists held
 * by Impl, so each shape must be submitted before the next begins. The clip stack in Impl is the
 * authority for clipping, and ApplyClip copies its top entry to SDL. Cached drawing runs the
 * caller's paint function once with a texture as the render target, then copies that texture until
 * its key or size calls for a new one.
 */
#include "engine/gfx/Renderer.h"

#include "engine/core/Debuger.h"
#include "engine/gfx/LruCache.h"
#include "engine/gfx/SpriteCache.h"
#include "engine/gfx/TextRenderer.h"
#include "engine/gfx/Window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

SDL_Color ToSdl(Rgba c) { return {c.r, c.g, c.b, c.a}; }

// Compares the turn direction at every corner through the sign of a cross product. Two corners
// that turn opposite ways make the shape concave. Nearly straight corners have no reliable sign
// and are skipped, so points on one line count as convex.
bool IsConvex(std::span<const PointF> p) {
    const std::size_t n = p.size();
    int sign = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const PointF a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
        const float z = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (std::fabs(z) < 1e-6f) continue;
        const int s = z > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

// A fan for convex shapes (ellipses, floor tiles); ear clipping otherwise. Polygons of the
// shop floor and walls are small, so O(n^2) is fine.
void Triangulate(std::span<const PointF> p, std::vector<int>& out) {
    // Indices are appended to `out` and refer to positions in `p`, so the caller clears the list
    // first and keeps its vertices in the same order.
    const int n = static_cast<int>(p.size());
    if (IsConvex(p)) {
        // Every triangle shares point 0: five points give (0,1,2), (0,2,3) and (0,3,4).
        for (int i = 1; i + 1 < n; ++i) out.insert(out.end(), {0, i, i + 1});
        return;
    }
    std::vector<int> idx(static_cast<std::size_t>(n));
    float area = 0;
    // Twice the signed area. Its sign gives the winding, and the next line reverses the index
    // order when needed so that a positive `cross` means an outward corner in the tests below.
    for (int i = 0, j = n - 1; i < n; j = i++) area += p[j].x * p[i].y - p[i].x * p[j].y;
    for (int i = 0; i < n; ++i) idx[static_cast<std::size_t>(i)] = area > 0 ? i : n - 1 - i;
    auto cross = [&](int a, int b, int c) {
        return (p[b].x - p[a].x) * (p[c].y - p[a].y) - (p[b].y - p[a].y) * (p[c].x - p[a].x);
    };
    auto inside = [&](int a, int b, int c, int q) {
        return cross(a, b, q) >= 0 && cross(b, c, q) >= 0 && cross(c, a, q) >= 0;
    };
    // Each pass removes one corner, so n - 3 passes are enough; the guard is only an upper bound
    // on the loop.
    int guard = n * n + 8;
    while (idx.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (std::size_t i = 0; i < idx.size(); ++i) {
            const int a = idx[(i + idx.size() - 1) % idx.size()], b = idx[i], c = idx[(i + 1) % idx.size()];
            // A reflex or straight corner cannot be cut off as an ear.
            if (cross(a, b, c) <= 0) continue;
            bool ear = true;
            for (int q : idx) {
                // `inside` counts points on an edge too, so an ear is refused if another remaining
                // corner merely touches it. The triangle's own corners are left out by index.
                if (q != a && q != b && q != c && inside(a, b, c, q)) {
                    ear = false;
                    break;
                }
            }
            if (!ear) continue;
            out.insert(out.end(), {a, b, c});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // self-intersecting input: keep what was found, never loop forever
    }
    if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
}

}  // namespace

// Holds the SDL handles and the buffers that drawing calls reuse, so that a shape does not
// allocate new lists each time. The raw SDL pointers are released by ~Renderer, not by this
// struct.
struct Renderer::Impl {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* target = nullptr;  // headless frames land here
    // Borrowed, and null for a headless renderer; SyncOutputSize relies on that null.
    Window* window = nullptr;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // Used by FillEllipse for its outline and by RadialFill for its angles. FillPolygon must not
    // touch it, because FillEllipse passes it in as the polygon.
    std::vector<PointF> points;
    // Each entry is already cut to the one beneath it, so the top alone describes the whole clip.
    std::vector<SDL_Rect> clips;
    SDL_Texture* layer = nullptr;  // the cached layer of DrawCachedLayer
    int layerWidth = 0;
    int layerHeight = 0;
    std::uint64_t layerKey = 0;
    bool layerPainted = false;
    // Set after a failed attempt, so that later frames paint directly without trying and logging
    // again.
    bool layerUnavailable = false;
    LruCache<std::uint64_t, TexturePtr> pictures{256};  // DrawCachedPicture's figures
};

Renderer::Renderer() : m_impl(std::make_unique<Impl>()) {}

Renderer::~Renderer() {
    // Textures belong to the SDL renderer: drop the caches first.
    m_text.reset();
    m_sprites.reset();
    m_impl->pictures.Clear();
    if (m_impl->layer) SDL_DestroyTexture(m_impl->layer);
    if (m_impl->renderer) SDL_DestroyRenderer(m_impl->renderer);
    // The software renderer draws into this surface, so the surface has to go after the renderer.
    if (m_impl->target) SDL_FreeSurface(m_impl->target);
}

// Returns null and fills `error` on failure. A half-built object can simply be dropped at each
// early return, because the destructor checks the SDL handles for null.
std::unique_ptr<Renderer> Renderer::CreateHeadless(int width, int height, std::string& error) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        error = "headless frame size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range";
        return nullptr;
    }
    // Zero starts no SDL subsystem; a software renderer on a plain surface needs no video device.
    if (SDL_Init(0) != 0) {
        error = std::string("SDL: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Renderer> r(new Renderer());
    r->m_impl->target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!r->m_impl->target) {
        error = std::string("cannot make the frame surface: ") + SDL_GetError();
        return nullptr;
    }
    r->m_impl->renderer = SDL_CreateSoftwareRenderer(r->m_impl->target);
    if (!r->m_impl->renderer) {
        error = std::string("cannot make the software renderer: ") + SDL_GetError();
        return nullptr;
    }
    r->m_width = width;
    r->m_height = height;
    if (!r->Init(error)) return nullptr;
    return r;
}

std::unique_ptr<Renderer> Renderer::CreateForWindow(Window& window, std::string& error) {
    if (!window.IsOpen()) {
        error = "the window is not open";
        return nullptr;
    }
    std::unique_ptr<Renderer> r(new Renderer());
    r->m_impl->window = &window;
    // Tries the accelerated renderer with vsync first. If that fails, the software one is tried,
    // and only a second failure is reported to the caller.
    r->m_impl->renderer = SDL_CreateRenderer(window.Raw(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r->m_impl->renderer) {
        Debuger::LogWarning(std::string("renderer: no accelerated renderer (") + SDL_GetError() + "), using software");
        r->m_impl->renderer = SDL_CreateRenderer(window.Raw(), -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r->m_impl->renderer) {
        error = std::string("cannot make a renderer: ") + SDL_GetError();
        return nullptr;
    }
    // The output size is in pixels, which can differ from the window's own size on high-density
    // displays.
    SDL_GetRendererOutputSize(r->m_impl->renderer, &r->m_width, &r->m_height);
    if (!r->Init(error)) return nullptr;
    return r;
}

bool Renderer::Init(std::string& error) {
    // SDL's fill calls ignore alpha unless blending is switched on, so translucent FillRect
    // colours depend on this.
    SDL_SetRenderDrawBlendMode(m_impl->renderer, SDL_BLENDMODE_BLEND);
    // Both helpers receive this renderer, so the SDL handle must exist before Init runs.
    m_sprites = std::make_unique<SpriteCache>(*this);
    m_text = std::make_unique<TextRenderer>(*this);
    if (!m_text->Open(error)) return false;
    return true;
}

bool Renderer::IsHeadless() const { return m_impl->target != nullptr; }

void Renderer::SyncOutputSize() {
    // A headless frame keeps the size it was created with; a window may have been resized since
    // the last frame.
    if (m_impl->window) SDL_GetRendererOutputSize(m_impl->renderer, &m_width, &m_height);
}

// Drops whatever viewport and clips the last frame left behind, so an unbalanced PushClip cannot
// carry over. The size is refreshed first because later viewports are cut to it.
void Renderer::BeginFrame(Rgba clear) {
    SyncOutputSize();
    ResetViewport();
    m_impl->clips.clear();
    SDL_RenderSetClipRect(m_impl->renderer, nullptr);
    m_drawCalls = 0;
    Clear(clear);
}

void Renderer::SetViewport(int x, int y, int width, int height) {
    SDL_Rect whole{0, 0, m_width, m_height};
    SDL_Rect wanted{x, y, std::max(0, width), std::max(0, height)}, area{};
    // The part inside the output is what counts: on an 800 by 600 frame, asking for x 700 and
    // width 200 leaves a width of 100.
    if (!SDL_IntersectRect(&whole, &wanted, &area)) area = {0, 0, 0, 0};
    // SDL takes an empty viewport for the whole output; one pixel outside it draws nothing.
    const SDL_Rect sdlArea = area.w > 0 && area.h > 0 ? area : SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetViewport(m_impl->renderer, &sdlArea);
    m_inViewport = true;
    m_viewWidth = area.w;
    m_viewHeight = area.h;
    // SDL takes clip rectangles relative to the viewport, so the current clip is sent again after
    // every viewport change.
    ApplyClip();
}

void Renderer::ResetViewport() {
    if (!m_inViewport) return;
    SDL_RenderSetViewport(m_impl->renderer, nullptr);
    m_inViewport = false;
    ApplyClip();
}

void Renderer::Clear(Rgba c) {
    SDL_SetRenderDrawColor(m_impl->renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(m_impl->renderer);
}

void Renderer::Present() { SDL_RenderPresent(m_impl->renderer); }

void Renderer::FillRect(RectF rect, Rgba c) {
    if (rect.IsEmpty() || c.a == 0) return;
    SDL_SetRenderDrawColor(m_impl->renderer, c.r, c.g, c.b, c.a);
    const SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderFillRectF(m_impl->renderer, &r);
    ++m_drawCalls;
}

// `paint` runs only when the key or the size has changed, or on every call when no target texture
// can be had. The key must therefore change with everything that affects the picture. `paint` must
// not start another cached paint, since finishing one sets the render target back to the frame.
void Renderer::DrawCachedLayer(std::uint64_t key, const std::function<void()>& paint) {
    Impl& im = *m_impl;
    if (im.layer && (im.layerWidth != Width() || im.layerHeight != Height())) {
        SDL_DestroyTexture(im.layer);
        im.layer = nullptr;
    }
    if (!im.layer && !im.layerUnavailable) {
        im.layer = SDL_CreateTexture(im.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, Width(), Height());
        if (!im.layer) {
            Debuger::LogWarning(std::string("renderer: no cached layer (") + SDL_GetError() + "), painting every frame");
            im.layerUnavailable = true;
        }
        im.layerWidth = Width();
        im.layerHeight = Height();
        // A new texture has no usable content, so it must be painted even if the key is the same
        // as before.
        im.layerPainted = false;
    }
    if (!im.layer) {
        paint();
        return;
    }
    if (!im.layerPainted || im.layerKey != key) {
        if (SDL_SetRenderTarget(im.renderer, im.layer) != 0) {
            Debuger::LogWarning(std::string("renderer: cannot paint the cached layer (") + SDL_GetError() + ")");
            SDL_DestroyTexture(im.layer);
            im.layer = nullptr;
            im.layerUnavailable = true;
            paint();
            return;
        }
        // The clips belong to the frame, not to the layer. They are set aside so that `paint`
        // starts unclipped with an empty stack, and put back once it is done.
        const auto clips = std::move(im.clips);
        im.clips.clear();
        SDL_RenderSetClipRect(im.renderer, nullptr);
        // Cleared to full transparency, so places that `paint` leaves untouched let the frame show
        // through.
        SDL_SetRenderDrawColor(im.renderer, 0, 0, 0, 0);
        SDL_RenderClear(im.renderer);
        paint();
        // The target goes back to the frame before ApplyClip, so that the restored clip lands on
        // the frame and not on the layer.
        SDL_SetRenderTarget(im.renderer, nullptr);
        im.clips = clips;
        ApplyClip();
        im.layerKey = key;
        im.layerPainted = true;
        ++m_layerRepaints;
    }
    SDL_SetTextureBlendMode(im.layer, SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(im.renderer, im.layer, nullptr, nullptr);
    ++m_drawCalls;
}

// Keeps one texture per key and size. `paint` must offset everything by the origin it is given:
// that is (0, 0) when painting into the texture, but `at` when target textures fail and the figure
// goes straight to the frame.
void Renderer::DrawCachedPicture(std::uint64_t key, int width, int height, PointF at,
                                 const std::function<void(PointF origin)>& paint) {
    Impl& im = *m_impl;
    width = std::clamp(width, 1, 2048);
    height = std::clamp(height, 1, 2048);
    // Mixes the size into the key so that one figure at two sizes gets two entries. After the
    // clamp to 2048 each number fits in 16 bits, so width and height occupy separate parts of the
    // key.
    key ^= (static_cast<std::uint64_t>(width) << 48) ^ (static_cast<std::uint64_t>(height) << 32);
    TexturePtr* picture = im.pictures.Find(key);
    if (!picture) {
        SDL_Texture* t = SDL_CreateTexture(im.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!t || SDL_SetRenderTarget(im.renderer, t) != 0) {
            if (t) SDL_DestroyTexture(t);
            paint(at);  // no target textures here: the figure is drawn in place
            return;
        }
        // The same steps as for the cached layer: set the clips aside, clear to transparent,
        // paint, return to the frame, then restore the clips.
        const auto clips = std::move(im.clips);
        im.clips.clear();
        SDL_RenderSetClipRect(im.renderer, nullptr);
        SDL_SetRenderDrawColor(im.renderer, 0, 0, 0, 0);
        SDL_RenderClear(im.renderer);
        paint({0.0f, 0.0f});
        SDL_SetRenderTarget(im.renderer, nullptr);
        im.clips = clips;
        ApplyClip();
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        picture = &im.pictures.Put(key, std::make_shared<Texture>(t, width, height));
        ++m_picturePaints;
    }
    // Rounding to whole pixels keeps the copy one to one with the texture, so it is not resampled:
    // x 10.6 lands on 11.
    const SDL_FRect out{std::round(at.x), std::round(at.y), static_cast<float>(width), static_cast<float>(height)};
    SDL_RenderCopyF(im.renderer, (*picture)->Raw(), nullptr, &out);
    ++m_drawCalls;
}

// Builds two rings of vertices: 0 to n - 1 are the solid outline and n to 2n - 1 the transparent
// outer edge. SDL blends the colours between them, which gives the smooth border. Fewer than three
// points draw nothing.
void Renderer::FillPolygon(std::span<const PointF> p, Rgba c) {
    const int n = static_cast<int>(p.size());
    if (n < 3 || c.a == 0) return;
    auto& v = m_impl->vertices;
    auto& idx = m_impl->indices;
    v.clear();
    idx.clear();
    float area = 0;
    for (int i = 0, j = n - 1; i < n; j = i++) area += p[j].x * p[i].y - p[i].x * p[j].y;
    // The sign of the area tells the winding, and `side` turns the edge normals outwards for
    // either one. The square (0,0), (10,0), (10,10), (0,10) gives +1, and its first edge then
    // points to (0, -1), which is up.
    const float side = area > 0 ? 1.0f : -1.0f;
    const SDL_Color solid = ToSdl(c);
    const SDL_Color clear{c.r, c.g, c.b, 0};
    for (const PointF& q : p) v.push_back({{q.x, q.y}, solid, {0, 0}});
    // The soft edge: a one-pixel band fading outwards along mitred vertex normals.
    for (int i = 0; i < n; ++i) {
        const PointF a = p[static_cast<std::size_t>((i + n - 1) % n)], b = p[static_cast<std::size_t>(i)],
                     d = p[static_cast<std::size_t>((i + 1) % n)];
        auto normal = [&](PointF from, PointF to) {
            const float ex = to.x - from.x, ey = to.y - from.y;
            const float len = std::max(std::sqrt(ex * ex + ey * ey), 1e-6f);
            return PointF{side * ey / len, -side * ex / len};
        };
        const PointF n1 = normal(a, b), n2 = normal(b, d);
        PointF m{n1.x + n2.x, n1.y + n2.y};
        const float ml = std::max(std::sqrt(m.x * m.x + m.y * m.y), 1e-6f);
        m = {m.x / ml, m.y / ml};
        // Lengthens the offset at corners so that the band stays one pixel wide along both edges.
        // At the square's corner (0, 0) the dot product is 0.707, k is 1.414, and the outer vertex
        // lands on (-1, -1). The floor of 0.35 limits spikes at sharp corners to about 2.9 pixels.
        const float k = 1.0f / std::max(0.35f, m.x * n1.x + m.y * n1.y);
        v.push_back({{b.x + m.x * k, b.y + m.y * k}, clear, {0, 0}});
    }
    // The outline was pushed first, so the indices into `p` are also valid indices into the vertex
    // list.
    Triangulate(p, idx);
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        // Two triangles per edge join the solid side i, j to its outer copy n + i, n + j.
        idx.insert(idx.end(), {i, j, n + j, i, n + j, n + i});
    }
    SDL_RenderGeometry(m_impl->renderer, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
    ++m_drawCalls;
}

void Renderer::FillEllipse(PointF centre, float rx, float ry, Rgba c) {
    if (rx <= 0 || ry <= 0 || c.a == 0) return;
    // Larger ellipses get more sides: radii of 50 and 50 give 80. The limits take over when the
    // radii add up to less than 15 or more than 200.
    const int segments = std::clamp(static_cast<int>((rx + ry) * 0.8f), 12, 160);
    auto& pts = m_impl->points;
    pts.clear();
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        pts.push_back({centre.x + std::cos(a) * rx, centre.y + std::sin(a) * ry});
    }
    FillPolygon(pts, c);  // FillPolygon's own scratch buffers are the vertex and index lists
}

// Draws an arc as spokes of four vertices, joined by three bands: an outer fade, the solid body
// and an inner fade. A negative sweep runs the other way, and anything beyond a full turn is cut
// to one.
void Renderer::FillRing(PointF centre, float radius, float thickness, Rgba c, float startDegrees, float sweepDegrees) {
    if (radius <= 0 || thickness <= 0 || c.a == 0 || sweepDegrees == 0) return;
    sweepDegrees = std::clamp(sweepDegrees, -360.0f, 360.0f);
    const float sweep = sweepDegrees * kPi / 180.0f;
    const float start = startDegrees * kPi / 180.0f;
    // Aims at about three pixels of arc per segment: a full turn at radius 30 is about 188 pixels
    // long and gets 62.
    const int segments = std::clamp(static_cast<int>(std::fabs(sweep) * radius / 3.0f), 8, 256);
    // Outermost first: radius 20 with thickness 6 gives 24, 23, 17 and 16.
    const float radii[4] = {radius + thickness / 2 + 1, radius + thickness / 2, radius - thickness / 2,
                            std::max(0.0f, radius - thickness / 2 - 1)};
    const SDL_Color solid = ToSdl(c), clear{c.r, c.g, c.b, 0};
    auto& v = m_impl->vertices;
    auto& idx = m_impl->indices;
    v.clear();
    idx.clear();
    // One spoke more than there are segments; on a full turn the last one falls on the first and
    // closes the ring.
    for (int s = 0; s <= segments; ++s) {
        const float a = start + sweep * static_cast<float>(s) / static_cast<float>(segments);
        const float ca = std::cos(a), sa = std::sin(a);
        for (int k = 0; k < 4; ++k) {
            v.push_back({{centre.x + ca * radii[k], centre.y + sa * radii[k]}, (k == 0 || k == 3) ? clear : solid, {0, 0}});
        }
    }
    for (int s = 0; s < segments; ++s) {
        for (int k = 0; k < 3; ++k) {
            // Vertex k of spoke s sits at s * 4 + k, so adding 4 moves to the same radius on the
            // next spoke.
            const int a = s * 4 + k, b = a + 1, d = a + 4, e = b + 4;
            idx.insert(idx.end(), {a, d, b, b, d, e});
        }
    }
    SDL_RenderGeometry(m_impl->renderer, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
    ++m_drawCalls;
}

void Renderer::DrawTexture(const Texture& texture, RectF dst, Rgba tint, const FillSpec& fill) {
    if (dst.IsEmpty() || tint.a == 0 || !texture.Raw()) return;
    const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    // An empty fill has to stop here, because the minimum of one texel below would still draw a
    // sliver.
    if (fill.kind != FillKind::None && amount <= 0.0f) return;
    SDL_Texture* t = texture.Raw();
    // SDL stores these settings on the texture itself, so they are set on every draw and not left
    // over from the previous user.
    SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(t, tint.a);
    const float tw = static_cast<float>(texture.Width()), th = static_cast<float>(texture.Height());
    SDL_Rect src{0, 0, texture.Width(), texture.Height()};
    SDL_FRect out{dst.x, dst.y, dst.w, dst.h};
    // Cuts source and destination by the same share, so the picture is revealed and not squeezed.
    // With a 40-texel texture drawn 80 wide at amount 0.25, 10 texels cover 20 pixels; from the
    // right they start at texel 30 and 60 pixels in. The output width follows the rounded texel
    // count to keep the scale exact.
    if (fill.kind == FillKind::Horizontal && amount < 1.0f) {
        src.w = std::max(1, static_cast<int>(std::lround(tw * amount)));
        out.w = dst.w * static_cast<float>(src.w) / tw;
        if (fill.origin == FillOrigin::Right) {
            src.x = texture.Width() - src.w;
            out.x = dst.x + dst.w - out.w;
        }
    } else if (fill.kind == FillKind::Vertical && amount < 1.0f) {
        src.h = std::max(1, static_cast<int>(std::lround(th * amount)));
        out.h = dst.h * static_cast<float>(src.h) / th;
        // Every origin other than Top fills upwards, Left and Right included.
        if (fill.origin != FillOrigin::Top) {  // from the bottom up
            src.y = texture.Height() - src.h;
            out.y = dst.y + dst.h - out.h;
        }
    } else if ((fill.kind == FillKind::Radial360 || fill.kind == FillKind::Radial180 || fill.kind == FillKind::Radial90) &&
               amount < 1.0f) {
        RadialFill(texture, dst, tint, fill);
        return;
    }
    SDL_RenderCopyF(m_impl->renderer, t, &src, &out);
    ++m_drawCalls;
}

// Draws the swept part as a triangle fan from `centre` to points on the rectangle's border.
// Texture coordinates follow from each vertex's position, so the picture stays still while the
// visible part grows.
void Renderer::RadialFill(const Texture& texture, RectF dst, Rgba tint, const FillSpec& fill) {
    // Centre and start direction of the sweep: the rect's centre for a full turn, the middle
    // of the origin side for a half turn, the origin corner for a quarter.
    float total = 2 * kPi;
    PointF centre = dst.Centre();
    float start = 0;
    const float dir = fill.clockwise ? 1.0f : -1.0f;  // y down: clockwise grows the angle
    switch (fill.origin) {
        case FillOrigin::Bottom: start = kPi / 2; break;
        case FillOrigin::Right: start = 0; break;
        case FillOrigin::Top: start = -kPi / 2; break;
        case FillOrigin::Left: start = kPi; break;
    }
    if (fill.kind == FillKind::Radial180) {
        total = kPi;
        centre = {dst.x + dst.w / 2 + std::cos(start) * dst.w / 2, dst.y + dst.h / 2 + std::sin(start) * dst.h / 2};
        // The sweep begins a quarter turn before the direction into the rectangle. For Bottom and
        // clockwise, the centre is the middle of the lower side, and the sweep starts at pi,
        // pointing left, and passes over the top to the right.
        start += dir * kPi / 2;
    } else if (fill.kind == FillKind::Radial90) {
        total = kPi / 2;
        // Each origin stands for one corner: Bottom is bottom left, Left is top left, Top is top
        // right and Right is bottom right.
        const bool right = fill.origin == FillOrigin::Right || fill.origin == FillOrigin::Top;
        const bool bottom = fill.origin == FillOrigin::Bottom || fill.origin == FillOrigin::Right;
        centre = {right ? dst.x + dst.w : dst.x, bottom ? dst.y + dst.h : dst.y};
        // The two edge directions into the rect; the sweep turns from one to the other.
        const float h = right ? kPi : 0.0f, v = bottom ? -kPi / 2 : kPi / 2;
        // Finds which edge direction comes first clockwise, modulo a full turn. At the bottom left
        // corner h is 0 and v is -pi/2, so the difference is pi/2 and a clockwise sweep starts
        // upwards along the left side.
        const bool vFirst = std::fabs(std::fmod(h - v + 4 * kPi, 2 * kPi) - kPi / 2) < 1e-3f;
        const float first = vFirst ? v : h, second = vFirst ? h : v;
        start = dir > 0 ? first : second;
    }
    const float sweep = total * std::clamp(fill.amount, 0.0f, 1.0f);
    // Boundary points: the sweep's two ends and every rect corner passed in between.
    auto& angles = m_impl->points;  // x = offset along the sweep
    angles.clear();
    angles.push_back({0, 0});
    angles.push_back({sweep, 0});
    const PointF corners[4] = {{dst.x, dst.y}, {dst.x + dst.w, dst.y}, {dst.x + dst.w, dst.y + dst.h}, {dst.x, dst.y + dst.h}};
    for (const PointF& c : corners) {
        // In a quarter fill one corner is the centre itself and has no direction from it.
        if (std::fabs(c.x - centre.x) + std::fabs(c.y - centre.y) < 0.5f) continue;
        const float a = std::atan2(c.y - centre.y, c.x - centre.x);
        // Adding two full turns keeps the value positive, so fmod yields an offset from 0 up to
        // one turn. For a square filled clockwise from the top at amount 0.5, the right-hand
        // corners lie at pi/4 and 3pi/4, inside the sweep of pi; the left-hand ones lie beyond it.
        float off = std::fmod(dir * (a - start) + 4 * kPi, 2 * kPi);
        if (off > 0 && off < sweep) angles.push_back({off, 0});
    }
    // Corners were added in rectangle order, but the fan needs its border points in sweep order or
    // its triangles would overlap.
    std::sort(angles.begin(), angles.end(), [](PointF a, PointF b) { return a.x < b.x; });
    // Follows a ray from the centre and stops at the nearest side it is heading for. Directions
    // almost parallel to a side skip that side, which avoids dividing by nearly zero.
    auto boundary = [&](float a) {
        const float dx = std::cos(a), dy = std::sin(a);
        float t = 1e9f;
        if (dx > 1e-6f) t = std::min(t, (dst.x + dst.w - centre.x) / dx);
        if (dx < -1e-6f) t = std::min(t, (dst.x - centre.x) / dx);
        if (dy > 1e-6f) t = std::min(t, (dst.y + dst.h - centre.y) / dy);
        if (dy < -1e-6f) t = std::min(t, (dst.y - centre.y) / dy);
        if (t > 1e8f) t = 0;
        return PointF{centre.x + dx * t, centre.y + dy * t};
    };
    const SDL_Color col = ToSdl(tint);
    auto vertex = [&](PointF q) {
        return SDL_Vertex{{q.x, q.y}, col, {(q.x - dst.x) / dst.w, (q.y - dst.y) / dst.h}};
    };
    auto& v = m_impl->vertices;
    auto& idx = m_impl->indices;
    v.clear();
    idx.clear();
    v.push_back(vertex(centre));
    for (const PointF& a : angles) v.push_back(vertex(boundary(start + dir * a.x)));
    for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
    // The tint is carried by the vertex colours here, so the values DrawTexture put on the texture
    // go back to neutral.
    SDL_SetTextureColorMod(texture.Raw(), 255, 255, 255);
    SDL_SetTextureAlphaMod(texture.Raw(), 255);
    SDL_RenderGeometry(m_impl->renderer, texture.Raw(), v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
    ++m_drawCalls;
}

// Rounds outwards so that partly covered pixels stay visible: x 10.4 with width 5.2 becomes 10 to
// 16. The result is cut to the current clip, so a nested clip can only shrink the area. An empty
// result is still pushed, which keeps pushes and pops paired.
void Renderer::PushClip(RectF rect) {
    SDL_Rect r{static_cast<int>(std::floor(rect.x)), static_cast<int>(std::floor(rect.y)),
               static_cast<int>(std::ceil(rect.x + rect.w)) - static_cast<int>(std::floor(rect.x)),
               static_cast<int>(std::ceil(rect.y + rect.h)) - static_cast<int>(std::floor(rect.y))};
    if (!m_impl->clips.empty()) {
        SDL_Rect both{};
        if (!SDL_IntersectRect(&m_impl->clips.back(), &r, &both)) both = {r.x, r.y, 0, 0};
        r = both;
    }
    m_impl->clips.push_back(r);
    ApplyClip();
}

void Renderer::PopClip() {
    if (!m_impl->clips.empty()) m_impl->clips.pop_back();
    ApplyClip();
}

// Sends the top of the stack to SDL. It must run after any change to the stack, the viewport or
// the render target.
void Renderer::ApplyClip() {
    if (m_impl->clips.empty()) {
        SDL_RenderSetClipRect(m_impl->renderer, nullptr);
        return;
    }
    SDL_Rect r = m_impl->clips.back();
    // SDL treats an empty clip as "no clip"; a one-pixel clip outside the frame hides all.
    if (r.w <= 0 || r.h <= 0) r = {-2, -2, 1, 1};
    SDL_RenderSetClipRect(m_impl->renderer, &r);
}

// Returns null for an empty image or when SDL cannot make the texture, so callers have to check
// the result.
TexturePtr Renderer::CreateTexture(const PixelImage& image) {
    if (image.IsEmpty()) return nullptr;
    // ARGB8888 is the software renderer's native format, which keeps blits on the fast path.
    SDL_Texture* t = SDL_CreateTexture(m_impl->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                       image.Width(), image.Height());
    if (!t) {
        Debuger::LogError(std::string("renderer: cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    std::vector<Uint32> pixels(static_cast<std::size_t>(image.Width()) * static_cast<std::size_t>(image.Height()));
    const std::uint8_t* src = image.Data();
    for (std::size_t i = 0; i < pixels.size(); ++i, src += 4) {
        // Repacks the R, G, B, A bytes into one 32-bit value with alpha on top: opaque red, 255,
        // 0, 0, 255, becomes 0xFFFF0000.
        pixels[i] = (Uint32{src[3]} << 24) | (Uint32{src[0]} << 16) | (Uint32{src[1]} << 8) | Uint32{src[2]};
    }
    SDL_UpdateTexture(t, nullptr, pixels.data(), image.Width() * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return std::make_shared<Texture>(t, image.Width(), image.Height());
}

// RGBA32 means R, G, B, A in memory order on any machine, which matches PixelImage. For a window
// this belongs before Present, as SDL does not define the back buffer's content afterwards. A
// failed read is logged, and an image of the frame's size is still returned.
PixelImage Renderer::ReadPixels() {
    PixelImage image(m_width, m_height);
    if (SDL_RenderReadPixels(m_impl->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.Data(), m_width * 4) != 0) {
        Debuger::LogError(std::string("renderer: cannot read the frame: ") + SDL_GetError());
    }
    return image;
}

PngResult Renderer::SavePng(const std::string& path) {
    PngResult result;
    if (path.empty()) {
        result.error = "no file name given";
        return result;
    }
    PixelImage frame = ReadPixels();
    // The surface only borrows the frame's pixels, so `frame` must stay alive until the surface is
    // freed.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(frame.Data(), frame.Width(), frame.Height(), 32,
                                                              frame.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        result.error = std::string("cannot wrap the frame: ") + SDL_GetError();
        return result;
    }
    // The picture is written under a temporary name beside the target and renamed when complete,
    // so a failed write leaves no partial file under the final name. Both failure paths remove the
    // temporary file.
    const std::string temp = path + ".part";
    const bool written = IMG_SavePNG(surface, temp.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!written) {
        result.error = std::string("cannot write ") + path + ": " + IMG_GetError();
        std::remove(temp.c_str());
        return result;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        result.error = "cannot write " + path;
        std::remove(temp.c_str());
        return result;
    }
    // Set only after the rename, so success means the file exists under the requested name.
    result.ok = true;
    result.width = frame.Width();
    result.height = frame.Height();
    return result;
}
