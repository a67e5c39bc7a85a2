/*
 * Turns resource events into counter changes. A set or a spend goes straight to the element of
 * that type, while a gain starts the Gain routine, which splits the amount into shares and flies
 * one coin per share to the element's icon. Each landing adds its share, so the number catches up
 * gradually. Coins leave the idle list in TakeCoin and return to it when the whole burst has
 * ended; elements stay and are found again by type.
 */
#include "game/ui/resources/ResourceView.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/runtime/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/common/TemplateInstance.h"
#include "game/gameplay/entities/factories/EntityTemplates.h"
#include "game/progression/ResourceHandler.h"
#include "game/ui/resources/ResourceViewElement.h"

namespace UI {

// With 10 per coin and at most 15 coins, 25 needs ceil(2.5) = 3 coins, giving 8, 8 and 9. A gain
// of 400 would need 40, is capped at 15, and gives fourteen shares of 26 and a last one of 36.
// Returning early on zero or negative input also keeps the division below from meeting a count of
// 0.
std::vector<int> ResourceView::CoinShares(int value, int minPerCoin, int maxCount) {
    if (value <= 0 || maxCount <= 0) return {};
    const float perCoin = static_cast<float>(std::max(minPerCoin, 1));
    const int count = std::min(static_cast<int>(std::ceil(static_cast<float>(value) / perCoin)), maxCount);
    const int share = value / count;
    std::vector<int> shares(static_cast<std::size_t>(count), share);
    shares.back() = value - share * (count - 1);
    return shares;
}

void ResourceView::Awake() {
    if (engine::Node* parent = _resourceViewElementParent.Get()) {
        // Whatever the layout left under the counter's parent: elements are made on first use.
        std::vector<engine::Node*> children;
        // Copied first, because destroying a child while walking the parent's own list would
        // change that list under the loop.
        for (const auto& child : parent->Children()) children.push_back(child.get());
        for (engine::Node* child : children) engine::DestroyImmediate(*child);
    }
    _resourceViewElements.clear();
    for (const std::string* name : {&_resourceViewElementTemplate, &_resourceViewTemplate})
        if (!name->empty()) Gameplay::Entities::LoadEntityTemplate(*name);
}

// Loading waits for Start, when OnEnable has already subscribed the handlers, so any value event
// raised by the load reaches this view.
void ResourceView::Start() {
    ResourceHandler::LoadAllData();
}

void ResourceView::OnEnable() {
    ResourceHandler::OnValueAdded.Subscribe(this, &ResourceView::AddResourceCount);
    ResourceHandler::OnValueSet.Subscribe(this, &ResourceView::SetResourceCount);
    ResourceHandler::OnValueSubtracted.Subscribe(this, &ResourceView::SubtractResource);
}

// Must mirror OnEnable, handler for handler, since the subscriptions are tied to this object.
void ResourceView::OnDisable() {
    ResourceHandler::OnValueAdded.Unsubscribe(this, &ResourceView::AddResourceCount);
    ResourceHandler::OnValueSet.Unsubscribe(this, &ResourceView::SetResourceCount);
    ResourceHandler::OnValueSubtracted.Unsubscribe(this, &ResourceView::SubtractResource);
}

ResourceViewElement* ResourceView::TryGetElement(Enums::ResourceType type) {
    const ResourceData* data = nullptr;
    for (const ResourceData& d : _showResourceData)
        if (d._type == type) {
            data = &d;
            break;
        }
    if (!data) return nullptr;
    // An entry whose element was destroyed fails the second test, so a replacement is made and
    // appended; the dead entry stays and is skipped.
    for (auto& [kind, element] : _resourceViewElements)
        if (kind == type && element) return element.Get();
    engine::Node& parent = _resourceViewElementParent ? *_resourceViewElementParent : GetNode();
    auto& element = Common::InstantiateUnder<ResourceViewElement>(_resourceViewElementTemplate, parent,
                                                                  "ResourceViewElement");
    element.Init(*data, _autoHide);
    element.GetNode().SetName(std::string(Enums::ToString(type)) + " View Element");
    _resourceViewElements.emplace_back(type, &element);
    return &element;
}

void ResourceView::SetResourceCount(Enums::ResourceType type, int value) {
    if (ResourceViewElement* element = TryGetElement(type)) element->SetResourceCount(value);
}

void ResourceView::SubtractResource(Enums::ResourceType type, int value) {
    if (ResourceViewElement* element = TryGetElement(type)) element->SubtractResource(value);
}

// The check keeps types this view doesn't show from starting a routine at all.
void ResourceView::AddResourceCount(Enums::ResourceType type, int value, engine::Vector3 screenPosition) {
    if (TryGetElement(type)) StartRoutine(Gain(type, value, screenPosition));
}

// Takes the most recently returned coin, dropping any that were destroyed while idle. The coin
// comes back inactive and outside the idle list; Gain's final callback is what puts it there
// again.
engine::Image& ResourceView::TakeCoin() {
    while (!_flyResources.empty()) {
        engine::Ref<engine::Image> coin = _flyResources.back();
        _flyResources.pop_back();
        if (coin) return *coin;
    }
    engine::Node& parent = _resourceParent ? *_resourceParent : GetNode();
    auto& coin = Common::InstantiateUnder<engine::Image>(_resourceViewTemplate, parent, "Image");
    coin.GetNode().SetActive(false);
    return coin;
}

engine::Routine ResourceView::Gain(Enums::ResourceType type, int value, engine::Vector3 screenPosition) {
    ResourceViewElement* element = TryGetElement(type);
    if (!element) co_return;
    // The element may be destroyed during the wait or the flights, so from here on it is reached
    // through a checked reference.
    engine::Ref<ResourceViewElement> target(element);
    // Forced visible even at a count of 0 with auto-hide on, then given a frame, because the
    // icon's position comes from the last layout.
    element->SetCanvasShow(true);
    co_await engine::Wait::NextFrame();
    if (!target) co_return;
    if (!_resourceFly) {
        target->AddResource(value);
        co_return;
    }
    const std::vector<int> shares = CoinShares(value, _minAddedValueAtOneTime, _maxSpawnCount);
    // With no coins to fly, RefreshText drops the forced show, so an auto-hidden counter at 0
    // disappears again.
    if (shares.empty()) {
        target->RefreshText();
        co_return;
    }
    engine::Node& layer = _resourceParent ? *_resourceParent : GetNode();
    const engine::RectTransform* layerRect = layer.GetComponent<engine::RectTransform>();
    const engine::Vector2 layerCentre = layerRect ? layerRect->ScreenRect().Center() : engine::Vector2{};
    const engine::Vector2 layerScale = layerRect ? layerRect->State().scale : engine::Vector2{1, 1};
    // Converts screen pixels to canvas units measured from the layer's centre. With the centre at
    // (960, 540) and a scale of 2, the point (1160, 540) becomes (100, 0). A scale of 0 is
    // replaced by 1 to avoid dividing by it.
    auto toLayer = [&](engine::Vector2 screen) {
        return engine::Vector2{(screen.x - layerCentre.x) / (layerScale.x != 0 ? layerScale.x : 1),
                               (screen.y - layerCentre.y) / (layerScale.y != 0 ? layerScale.y : 1)};
    };
    // A zero position means no starting point was given, and the burst then starts around the
    // layer's centre.
    const bool fromOrigin = screenPosition.SqrMagnitude() < 1e-10f;
    const engine::Vector2 origin =
        fromOrigin ? engine::Vector2{} : toLayer({screenPosition.x, screenPosition.y});
    const engine::Vector2 end = toLayer(target->ResourceIconPosition());

    auto whole = engine::Tweens().CreateSequence().SetTarget(*this);
    std::vector<engine::Ref<engine::Image>> used;
    for (std::size_t i = 0; i < shares.size(); ++i) {
        engine::Image& coin = TakeCoin();
        used.emplace_back(&coin);
        engine::Node& node = coin.GetNode();
        engine::RectTransform* rect = node.GetComponent<engine::RectTransform>();
        if (!target->IconSprite().empty()) coin.SetSprite(target->IconSprite());
        // A reused coin may still be the target of an earlier tween, which would pull against the
        // new scale and movement.
        engine::Tweens().KillTweensOf(node);
        if (rect) engine::Tweens().KillTweensOf(*rect);
        node.SetLocalScale(engine::Vector3::Zero());
        const engine::Vector2 offset = engine::Random::Global().InsideUnitCircle() * _randomRadius;
        if (rect) rect->SetAnchoredPosition(origin + offset);
        node.SetActive(true);

        // The first coin leaves at once and the others after random pauses, so the burst spreads
        // out and the counter rises in steps.
        const float delay = i == 0 ? 0.0f : engine::Random::Global().Range(0.1f, 0.25f);
        const int share = shares[i];
        engine::Ref<engine::Node> coinRef(&node);
        auto flight = engine::Tweens().CreateSequence().SetTarget(node);
        if (delay > 0) flight.AppendInterval(delay);
        flight.Append(engine::Tweens().Scale(node, 1.0f, 0.2f).SetEase(engine::Ease::OutCirc));
        if (rect)
            flight.Join(engine::Tweens()
                            .Property(*rect, &engine::RectTransform::AnchoredPosition,
                                      &engine::RectTransform::SetAnchoredPosition, end, 0.6f)
                            .SetEase(engine::Ease::InBack));
        // The movement takes 0.6 s against 0.2 s for the growth, so this runs on arrival: the coin
        // shrinks away while its share is added. Either may be gone by then, and each is checked
        // separately.
        flight.OnComplete([coinRef, target, share] {
            if (engine::Node* n = coinRef.Get())
                engine::Tweens().Scale(*n, 0.0f, 0.2f).SetEase(engine::Ease::InCirc);
            if (ResourceViewElement* e = target.Get()) e->AddResource(share);
        });
        whole.Join(flight);
    }
    engine::Ref<ResourceView> self(this);
    // The extra 0.2 s matches the shrink started by the last landing, so no coin is switched off
    // halfway through it. If the view is gone, surviving coins are still hidden but no longer
    // pooled.
    whole.AppendInterval(0.2f).OnComplete([self, used] {
        ResourceView* view = self.Get();
        for (const auto& coin : used) {
            if (!coin) continue;
            coin->GetNode().SetActive(false);
            if (auto* rect = coin->GetNode().GetComponent<engine::RectTransform>())
                rect->SetAnchoredPosition({});
            if (view) view->_flyResources.push_back(coin);
        }
    });
}

}  // namespace UI
