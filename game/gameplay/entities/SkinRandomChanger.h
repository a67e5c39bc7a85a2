#pragma once
// Shows one of the model's skins, picked at random when the object is created.
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Node.h"

namespace Gameplay::Entities {

class SkinRandomChanger : public engine::Component {
public:
    void Awake() override;

    std::vector<engine::Ref<engine::Node>> _skins;  // editor-set
};

}  // namespace Gameplay::Entities
