#pragma once
// Entities built ahead of need, so a spawn in the middle of a fight only wakes one instead of
// building it from its template. Each waits inactive under a holder node, never woken, injected or
// enabled: taken out, it is placed, injected and activated exactly as a fresh build would be, so
// it plays as one. Instances whose holder went (the level unloaded) are skipped.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/runtime/Object.h"

namespace engine {
class Node;
}
namespace engine::di {
class Container;
}

namespace Gameplay::Entities {

class EntityStock {
public:
    // Builds `count` more instances of the template `name` under `holder`.
    void Add(const std::string& name, int count, engine::Node& holder);
    // One instance of `name` woken under `parent` at the world placement given, injected from
    // `instantiator`; null when none is left.
    engine::Node* Take(const std::string& name, engine::di::Container& instantiator, engine::Node& parent,
                       engine::Vector3 position, engine::Quaternion rotation);
    // Instances of `name` still waiting.
    int Count(const std::string& name) const;

private:
    struct Prepared {
        engine::Ref<engine::Node> root;
        bool wantsActive = true;
    };
    std::map<std::string, std::vector<Prepared>, std::less<>> prepared_;
};

}  // namespace Gameplay::Entities
