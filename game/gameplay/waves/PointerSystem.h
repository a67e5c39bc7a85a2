#pragma once
// The game scene's attack pointers: one per marked node, made from the pointer template under the
// pointers' parent and destroyed when the node is unmarked. Serves every level; entries whose
// target went with its level are pruned on the next Mark, Unmark or late update.
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"
#include "game/gameplay/waves/IPointerSystem.h"

namespace engine {
class Camera;
}

namespace Gameplay {

class PointerSystem : public engine::Component, public IPointerSystem {
public:
    // Editor-set.
    engine::Ref<engine::Node> _pointersParent;
    std::string _template;  // the pointer template's name (a node with a Pointer on its root)
    float _topAnchor = 1;   // the overlay rectangle's top anchor, a fraction of the screen height

    Pointer& Mark(engine::Node& point) override;
    void Unmark(engine::Node& point) override;

    // Live pointers by the node they mark, in marking order.
    std::size_t Count() const { return _markedIcons.size(); }
    Pointer* Find(const engine::Node& point) const;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Marked {
        engine::ObjectId node;
        engine::Ref<engine::Node> target;
        engine::Ref<Pointer> pointer;
    };
    void Prune();
    engine::Camera* MainCamera();

    engine::Ref<engine::Camera> _camera;
    std::vector<Marked> _markedIcons;
};

}  // namespace Gameplay
