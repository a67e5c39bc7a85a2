#pragma once
// One road layout of a season: the scene objects that make it up.
#include <vector>

#include "engine/runtime/Node.h"
#include "game/progression/EnvironmentTypes.h"

class EnvironmentVariant {
public:
    EnvironmentVariantType Type() const { return _type; }
    void Enable();
    void Disable();

    EnvironmentVariantType _type = EnvironmentVariantType::DirectRoad;
    std::vector<engine::Ref<engine::Node>> _objects;
};
