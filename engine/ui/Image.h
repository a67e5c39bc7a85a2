#pragma once
// A picture on a UI element: a sprite of the UI atlas (SpriteArt.h) or a flat colour, stretched
// over the rectangle, sliced (corners kept, for rounded panels) or filled part-way (bars, timers).
// Takes touches by default (`_raycastTarget`).
//
// Colour tweens: Tweens().Property(image, &Image::GetColor, &Image::SetColor, Color{1,0,0,1}, 0.2f)
// or UiTweens::ColorTo / UiTweens::FadeImage.
#include <string>

#include "engine/core/Color.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiPainter.h"

namespace engine {

enum class ImageType : std::uint8_t { Simple, Sliced, Filled };
enum class FillMethod : std::uint8_t { Horizontal, Radial360 };

class Image final : public UiBehaviour {
public:
    static void RegisterType();

    // "" draws a flat colour. An unknown name is an ArgumentError (content is checked at load).
    const std::string& SpriteName() const { return spriteName_; }
    void SetSprite(std::string name);
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    ImageType Type() const { return type_; }
    void SetType(ImageType t) { type_ = t; }

    FillMethod Method() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // clamped to 0..1
    // Horizontal: 0 fills from the left, 1 from the right. Radial: RadialOrigin (bottom, right, top, left).
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    bool FillClockwise() const { return clockwise_; }
    void SetFillClockwise(bool v) { clockwise_ = v; }
    // Screen pixels per sprite pixel of a sliced border, per canvas unit (1: borders in reference units).
    float BorderScale() const { return borderScale_; }
    void SetBorderScale(float s) { borderScale_ = s; }

    // Simple and filled sprites keep their width-to-height ratio, centred in the rectangle.
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v) { preserveAspect_ = v; }

    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }
    // Multiplies the colour when drawn (buttons' pressed and disabled tints).
    void SetTint(Color tint) { tint_ = tint; }
    Color Tint() const { return tint_; }

    bool TakesTouches() const override { return raycastTarget_; }
    void Draw(UiPainter& painter, const UiElementState& state) override;

private:
    std::string spriteName_;
    const Sprite* sprite_ = nullptr;  // resolved at the first draw (the atlas is built lazily)
    bool spriteResolved_ = true;
    Color color_ = Color::White();
    Color tint_ = Color::White();
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    float fillAmount_ = 1;
    int fillOrigin_ = 0;
    bool clockwise_ = true;
    float borderScale_ = 1;
    bool raycastTarget_ = true;
    bool preserveAspect_ = false;
};

}  // namespace engine
