/*
 * Keeps the displayed count of one resource and its icon. Init takes the starting count from
 * ResourceHandler; later changes come from the caller, and each ends in RefreshText, which
 * rewrites the label and decides again whether the node is visible.
 */
#include "game/ui/resources/ResourceViewElement.h"

#include <fmt/format.h>

#include "engine/runtime/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progression/ResourceHandler.h"

namespace UI {

void ResourceViewElement::Init(const ResourceData& resourceData, bool autoHide) {
    _resourceData = resourceData;
    // Set before RefreshText, which already uses it: with auto-hide on, a starting count of 0
    // hides the element at once.
    _autoHide = autoHide;
    if (engine::Image* icon = _resourceIcon.Get(); icon && !resourceData._resourceIcon.empty())
        icon->SetSprite(resourceData._resourceIcon);
    _currentResourceCount = ResourceHandler::GetResourceCount(resourceData._type);
    RefreshText();
}

engine::Vector2 ResourceViewElement::ResourceIconPosition() const {
    const engine::Image* icon = _resourceIcon.Get();
    const engine::RectTransform* rect = icon ? icon->GetNode().GetComponent<engine::RectTransform>() : nullptr;
    return rect ? rect->ScreenRect().Center() : engine::Vector2{};
}

void ResourceViewElement::SetCanvasShow(bool force) {
    GetNode().SetActive(!_autoHide || force || _currentResourceCount > 0);
}

void ResourceViewElement::RefreshText() {
    if (engine::Text* text = _resourceCountText.Get()) text->SetText(fmt::format("{}", _currentResourceCount));
    // Passing false ends an earlier forced show unless the count is above 0 or auto-hide is off.
    SetCanvasShow(false);
}

void ResourceViewElement::ScaleIcon() {
    engine::Image* icon = _resourceIcon.Get();
    if (!icon) return;
    engine::Node& node = icon->GetNode();
    // Coins can land faster than the 0.4 s bounce lasts. SetTarget below ties the sequence to the
    // node, so this call can find and stop it.
    engine::Tweens().KillTweensOf(node);
    engine::Tweens().CreateSequence()
        .Append(engine::Tweens().Scale(node, 1.15f, 0.1f).SetEase(engine::Ease::OutQuint))
        .Append(engine::Tweens().Scale(node, 1.0f, 0.3f))
        .SetTarget(node);
}

void ResourceViewElement::AddResource(int value) {
    _currentResourceCount += value;
    ScaleIcon();
    RefreshText();
}

void ResourceViewElement::SubtractResource(int value) {
    _currentResourceCount -= value;
    ScaleIcon();
    RefreshText();
}

void ResourceViewElement::SetResourceCount(int value) {
    _currentResourceCount = value;
    RefreshText();
}

}  // namespace UI
