#pragma once
// Entities built ahead of need, so a spawn or a placement in the middle of a fight only wakes one
// instead of building it from its template. Each waits inactive under a holder node, never woken,
// injected or enabled: taken out, it is placed, injected and activated exactly as a fresh build
// would be, so it plays as one. Instances whose holder went (the level unloaded) are skipped.
//
// A stock is filled at once (Add, while a level loads) or kept at a target a few pieces at a time
// (SetTarget, then Refill every frame), so topping it up during play never makes a slow frame.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/runtime/Object.h"

namespace engine {
class Node;
class SlicedPrepare;
}  // namespace engine
namespace engine::di {
class Container;
}

namespace Gameplay::Entities {

class EntityStock {
public:
    EntityStock();
    ~EntityStock();
    EntityStock(const EntityStock&) = delete;
    EntityStock& operator=(const EntityStock&) = delete;

    // Builds `count` more instances of the template `name` under `holder`.
    void Add(const std::string& name, int count, engine::Node& holder);
    // Refill keeps `count` instances of `name` waiting under `holder` (a lower target drops none).
    void SetTarget(const std::string& name, int count, engine::Node& holder);
    // Builds up to `budget` pieces (see engine::SlicedPrepare) towards the targets, the template
    // furthest below its target first; returns the pieces built.
    int Refill(int budget);
    // One instance of `name` woken under `parent` (null: at the roots of the active scene) at the
    // world placement given, injected from `instantiator`; null when none is left.
    engine::Node* Take(const std::string& name, engine::di::Container& instantiator, engine::Node* parent,
                       engine::Vector3 position, engine::Quaternion rotation);
    // Instances of `name` waiting, built whole.
    int Count(const std::string& name) const;

private:
    struct Prepared {
        engine::Ref<engine::Node> root;
        bool wantsActive = true;
    };
    struct Kind {
        std::vector<Prepared> ready;
        int target = 0;
        engine::Ref<engine::Node> holder;  // where Refill builds
        std::unique_ptr<engine::SlicedPrepare> building;
        bool lookedUp = false;  // its components' Constructs (see LookUpConstructs)
    };
    std::map<std::string, Kind, std::less<>> kinds_;
};

}  // namespace Gameplay::Entities
