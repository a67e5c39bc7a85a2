#pragma once
// One marker of the waves bar: the activated sprite once its wave has come.
#include <string>

#include "engine/runtime/Component.h"

namespace engine {
class Image;
}

namespace UI {

class WaveProgressElement : public engine::Component {
public:
    void Activate();
    void Deactivate();

    void Awake() override;

    // Editor-set. An unset image is looked up on the same node.
    engine::Ref<engine::Image> _image;
    std::string _activateSprite;  // sprite names
    std::string _deactivateSprite;
};

}  // namespace UI
