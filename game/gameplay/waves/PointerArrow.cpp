#include "game/gameplay/waves/PointerArrow.h"

#include <imgui.h>

#include <cmath>
#include <numbers>

#include "engine/runtime/Node.h"
#include "engine/ui/UiPainter.h"
#include "game/gameplay/waves/Pointer.h"

namespace Gameplay {

void PointerArrow::Draw(engine::UiPainter& painter, const engine::UiElementState& state) {
    const Pointer* pointer = GetNode().GetComponentInParent<Pointer>();
    const float alpha = _color.a * state.alpha * (pointer ? pointer->PictureAlpha() : 1.0f);
    if (alpha <= 0) return;
    if (!spriteResolved_) {
        sprite_ = painter.Atlas().FindSprite(_sprite);
        spriteResolved_ = true;
    }
    // The sprite points right; the pointer's down side is its "towards the spot" direction.
    drawnAngle_ = (pointer ? pointer->PictureAngle() : 0.0f) - 90.0f;
    const float radians = drawnAngle_ * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    const engine::Rect& r = state.screenRect;
    const float cx = r.x + r.width / 2, cy = r.y + r.height / 2, hw = r.width / 2, hh = r.height / 2;
    const engine::Vector2 uvMin = sprite_ ? sprite_->uvMin : painter.Atlas().WhiteUv();
    const engine::Vector2 uvMax = sprite_ ? sprite_->uvMax : painter.Atlas().WhiteUv();
    // Corners from the top-left, clockwise on screen, with the sprite's texture corners.
    const float corners[4][2] = {{-hw, hh}, {hw, hh}, {hw, -hh}, {-hw, -hh}};
    const ImVec2 uvs[4] = {{uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}};
    // The draw list counts y down from the top of the display.
    const float height = ImGui::GetIO().DisplaySize.y;
    const unsigned colour = engine::PackColor({_color.r, _color.g, _color.b, alpha});
    ImDrawList& list = painter.List();
    list.PrimReserve(6, 4);
    const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
    for (int i = 0; i < 4; ++i) {
        const float x = cx + corners[i][0] * c - corners[i][1] * s;
        const float y = cy + corners[i][0] * s + corners[i][1] * c;
        list.PrimWriteVtx({x, height - y}, uvs[i], colour);
    }
    for (int i : {0, 1, 2, 0, 2, 3}) list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
}

}  // namespace Gameplay
