#pragma once
// The money counter in a screen corner. It follows ResourceHandler: shows the loaded value, drops
// at once on a spend, and on a gain sends a burst of pooled coins from the point of the gain to
// the counter, adding the amount coin by coin as they land (the shares add up to the gain).
#include <stack>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Routine.h"
#include "game/ui/resources/ResourceData.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

namespace UI {

class ResourceViewElement;

class ResourceView : public engine::Component {
public:
    // The shares of the coins of a gain: ceil(value / minPerCoin) coins, at most maxCount, each
    // floor(value / n) and the last the rest. None for a gain of 0.
    static std::vector<int> CoinShares(int value, int minPerCoin, int maxCount);

    // The element showing `type`, made on first use; null for a type this view does not show.
    ResourceViewElement* TryGetElement(Enums::ResourceType type);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Editor-set.
    engine::Ref<engine::Node> _resourceViewElementParent;
    engine::Ref<engine::Node> _resourceParent;
    std::string _resourceViewElementTemplate;  // a node with a ResourceViewElement on its root
    std::string _resourceViewTemplate;         // one flying coin: a node with an Image
    bool _resourceFly = true;
    bool _autoHide = false;
    int _maxSpawnCount = 15;
    int _minAddedValueAtOneTime = 10;
    float _randomRadius = 100;  // canvas units
    std::vector<ResourceData> _showResourceData;

private:
    void SetResourceCount(Enums::ResourceType type, int value);
    void SubtractResource(Enums::ResourceType type, int value);
    void AddResourceCount(Enums::ResourceType type, int value, engine::Vector3 screenPosition);
    engine::Routine Gain(Enums::ResourceType type, int value, engine::Vector3 screenPosition);
    engine::Image& TakeCoin();

    std::vector<std::pair<Enums::ResourceType, engine::Ref<ResourceViewElement>>> _resourceViewElements;
    std::vector<engine::Ref<engine::Image>> _flyResources;  // idle coins
};

}  // namespace UI
