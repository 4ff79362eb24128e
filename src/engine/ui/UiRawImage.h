#pragma once
// Shows a picture from memory (a video texture) stretched over its node, tinted by its
// colour. Without a texture it draws nothing. Not a raycast target by default.
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiTexture.h"

#include <memory>

class UiRawImage : public UiGraphic {
public:
    UiRawImage() : UiGraphic(false) {}

    const std::shared_ptr<const UiTexture>& Texture() const { return m_texture; }
    void SetTexture(std::shared_ptr<const UiTexture> texture) { m_texture = std::move(texture); }

    std::unique_ptr<UiComponent> Clone() const override;

private:
    std::shared_ptr<const UiTexture> m_texture;
};
