/*
 * Draws a sprite or a flat colour in one of three ways chosen by the type. SetSprite checks the
 * name at once but leaves the atlas lookup to the next Draw, which keeps the pointer until the
 * name is set again. Draw then combines colour, tint and the element's alpha, fits the rectangle
 * to the sprite if asked, and hands over to the painter.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"
#include "engine/runtime/ComponentRegistry.h"
#include "engine/ui/UiContent.h"

namespace engine {

void Image::SetSprite(std::string name) {
    // Checked before anything is assigned, so a refused name leaves the current sprite in place.
    if (!name.empty() && !FindSpriteRecipe(name))
        throw ArgumentError("name", "No sprite named \"" + name + "\"");
    spriteName_ = std::move(name);
    // The old pointer must go even for an empty name: that counts as resolved, so Draw makes no
    // lookup and would keep drawing the former sprite.
    sprite_ = nullptr;
    spriteResolved_ = spriteName_.empty();
}

void Image::SetFillAmount(float amount) {
    // NaN and infinities become 0, an empty fill.
    fillAmount_ = std::clamp(std::isfinite(amount) ? amount : 0.0f, 0.0f, 1.0f);
}

void Image::Draw(UiPainter& painter, const UiElementState& state) {
    if (!spriteResolved_) {
        sprite_ = painter.Atlas().FindSprite(spriteName_);
        spriteResolved_ = true;
    }
    Color c{color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a * state.alpha};
    if (c.a <= 0) return;
    Rect r = state.screenRect;
    // Sliced images keep the full rectangle. The size test keeps the division by the height below
    // away from zero.
    if (preserveAspect_ && sprite_ && type_ != ImageType::Sliced && r.width > 0 && r.height > 0) {
        const float aspect = sprite_->size.x / sprite_->size.y;
        // A rectangle wider than the sprite's ratio loses width, otherwise height. A square sprite
        // in 300 x 100 becomes 100 wide and moves right by 100 to stay centred.
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f, r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f, r.height = h;
        }
    }
    switch (type_) {
        case ImageType::Simple:
            painter.Image(r, sprite_, c);
            break;
        case ImageType::Sliced:
            // Borders take one factor, the smaller of the two scales, so they are not stretched
            // unevenly.
            if (sprite_)
                painter.Sliced(r, *sprite_, c, borderScale_ * std::min(state.scale.x, state.scale.y));
            else
                painter.Fill(r, c);
            break;
        case ImageType::Filled:
            // SetFillOrigin stores any number, so both branches cope with it: horizontally,
            // anything but 1 fills from the left; radially, 7 is clamped to 3.
            if (fillMethod_ == FillMethod::Horizontal)
                painter.FillHorizontal(r, sprite_, c, fillAmount_, fillOrigin_ == 1);
            else
                painter.FillRadial(r, sprite_, c, fillAmount_,
                                   static_cast<RadialOrigin>(std::clamp(fillOrigin_, 0, 3)), clockwise_);
            break;
    }
}

void Image::RegisterType() {
    using Reader = std::function<void(Image&, const JsonView&, BuildContext&)>;
    ComponentRegistry::Instance()
        .Register<Image>("Image")
        .Field("_sprite",
               Reader([](Image& i, const JsonView& v, BuildContext&) { i.SetSprite(ReadSpriteName(v)); }))
        .Field("_color", &Image::color_)
        .Field("_type", Reader([](Image& i, const JsonView& v, BuildContext&) {
                   // The order of the names must follow ImageType, as the position is cast to it.
                   i.type_ = static_cast<ImageType>(v.Enum({"Simple", "Sliced", "Filled"}));
               }))
        .Field("_fillMethod", Reader([](Image& i, const JsonView& v, BuildContext&) {
                   i.fillMethod_ = static_cast<FillMethod>(v.Enum({"Horizontal", "Radial360"}));
               }))
        .Field("_fillAmount",
               Reader([](Image& i, const JsonView& v, BuildContext&) { i.fillAmount_ = v.Float(0, 1); }))
        .Field("_fillOrigin",
               Reader([](Image& i, const JsonView& v, BuildContext&) { i.fillOrigin_ = v.Int(0, 3); }))
        .Field("_fillClockwise", &Image::clockwise_)
        .Field("_borderScale",
               Reader([](Image& i, const JsonView& v, BuildContext&) { i.borderScale_ = v.Float(0, 100); }))
        .Field("_raycastTarget", &Image::raycastTarget_)
        .Field("_preserveAspect", &Image::preserveAspect_);
}

}  // namespace engine
