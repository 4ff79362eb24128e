#pragma once
// An image: a named sprite tinted by a colour; Simple draws it whole, Filled draws only
// `fillAmount` of it (0..1) by the fill method. With no sprite it is a plain rectangle of
// its colour. Raycast target by default.
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiSprite.h"

#include <memory>
#include <string>

class UiImage : public UiGraphic {
public:
    enum class ImageType { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    UiImage() : UiGraphic(true) {}

    const UiSprite& Sprite() const { return m_sprite; }
    const std::string& SpriteName() const { return m_sprite.name; }
    void SetSprite(UiSprite sprite) { m_sprite = std::move(sprite); }
    void SetSpriteName(std::string name) { m_sprite = UiSprite{std::move(name), {}, 0, 0, nullptr}; }
    // Sizes the node to the sprite's native size (nothing when it has none).
    void SetNativeSize();

    ImageType Type() const { return m_type; }
    void SetType(ImageType type) { m_type = type; }
    float FillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount);  // clamped to 0..1
    FillMethod Method() const { return m_fillMethod; }
    void SetFillMethod(FillMethod method) { m_fillMethod = method; }
    // Fill origin by method: Horizontal left 0 / right 1; Vertical bottom 0 / top 1;
    // Radial360 bottom 0, right 1, top 2, left 3 (where the filled arc starts).
    int FillOriginIndex() const { return m_fillOrigin; }
    void SetFillOriginIndex(int origin) { m_fillOrigin = origin; }
    bool FillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool clockwise) { m_fillClockwise = clockwise; }
    bool PreserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool preserve) { m_preserveAspect = preserve; }
    // Drawn desaturated (the grey material of cards not yet collected).
    bool Grayscale() const { return m_grayscale; }
    void SetGrayscale(bool gray) { m_grayscale = gray; }

    std::unique_ptr<UiComponent> Clone() const override;

private:
    UiSprite m_sprite;
    ImageType m_type = ImageType::Simple;
    float m_fillAmount = 1.0f;
    FillMethod m_fillMethod = FillMethod::Horizontal;
    int m_fillOrigin = 0;
    bool m_fillClockwise = true;
    bool m_preserveAspect = false;
    bool m_grayscale = false;
};
