#pragma once
// Draws the UI tree: every active node back to front in tree order (the panel manager's
// canvas holds its layers back to front), images with their sprite, tint, alpha and fill,
// then texts, scaled from reference pixels to the output with the canvas scaler's
// letterboxing. A screen cover's flat colour (UiNode::FillsRoot: the dim mask behind a
// panel) fills the whole window, bars included; a cover's picture stays on the canvas over a
// shade of the whole window; all else is clipped to the canvas. Scroll viewports and rect masks clip
// their content; a touch mask is drawn around its hole. Pictures from memory (raw images, video-frame sprites) are uploaded as
// textures when they change and dropped once nothing shows them.
#include "engine/gfx/GfxTypes.h"
#include "engine/gfx/TextRenderer.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/UiCanvasScaler.h"
#include "engine/ui/UiGeometry.h"

#include <cstdint>
#include <memory>
#include <vector>

class Renderer;
class UiNode;
class UiImage;
class UiText;
class UiRawImage;
class UiTexture;

class UiRenderer {
public:
    explicit UiRenderer(Renderer& renderer) : m_renderer(renderer) {}
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Draws `canvas` and everything below it. The scaler gives reference resolution and
    // match; the output size is the renderer's own.
    void Draw(const UiNode& canvas, const UiCanvasScaler& scaler);

    // Lets UiText measure with the real fonts ("does it fit"), until this renderer goes.
    void InstallTextMeasurer();

    int NodesDrawn() const { return m_nodesDrawn; }

    // How a UI text is set at `scale` output pixels per reference pixel: light text gets a
    // dark outline so it reads on coloured buttons; every text shrinks to fit its box.
    static TextStyle StyleFor(const UiText& text, float scale);

private:
    void DrawNode(const UiNode& node, float alpha, bool inCanvasClip);
    void DrawImage(const UiImage& image, const UiNode& node, RectF rect, float alpha);
    // Dims the whole window (under a full-screen picture).
    void ShadeWindow(float alpha);
    void DrawText(const UiText& text, RectF rect, float alpha);
    void DrawRawImage(const UiRawImage& image, RectF rect, float alpha);
    // A picture from memory (a video frame) as a texture, uploaded again only after it changed.
    TexturePtr PictureTexture(const std::shared_ptr<const UiTexture>& picture);
    RectF ToOutput(const UiRect& r) const;

    Renderer& m_renderer;
    UiCanvasScaler m_scaler;
    float m_scale = 1.0f;
    RectF m_canvasClip;
    int m_nodesDrawn = 0;
    bool m_measurerInstalled = false;
    struct UploadedPicture {
        std::weak_ptr<const UiTexture> source;
        std::uint64_t version = 0;
        TexturePtr texture;
    };
    std::vector<UploadedPicture> m_pictures;  // pictures gone from the UI are dropped each frame
};
