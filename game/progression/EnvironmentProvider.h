#pragma once
// One season's dressing: its scenery, its road layouts and its own Shelter.
#include <vector>

#include "engine/runtime/Component.h"
#include "game/progression/EnvironmentVariant.h"

namespace Gameplay::Entities {
class Shelter;
}

class EnvironmentProvider : public engine::Component {
public:
    EnvironmentGlobalType GlobalType() const { return _globalType; }
    Gameplay::Entities::Shelter* Shelter() const { return _shelter.Get(); }
    const std::vector<EnvironmentVariant>& Variants() const { return _variants; }

    // The first layout of `type`, or null.
    EnvironmentVariant* GetVariant(EnvironmentVariantType type);
    // Shows this season with `variant` (null: no layout) and nothing else of it.
    void Enable(EnvironmentVariant* variant);
    void Disable();

    // Editor-set.
    EnvironmentGlobalType _globalType = EnvironmentGlobalType::Summer;
    engine::Ref<Gameplay::Entities::Shelter> _shelter;
    engine::Ref<engine::Node> _container;
    std::vector<EnvironmentVariant> _variants;
};
