#pragma once
// The floating energy gains of the in-level overlay: one EarningsDisplayer per gain shown at the
// same time, taken from a pool that only grows (a displayer is free while its node is inactive).
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"

namespace engine {
class Camera;
class Node;
}  // namespace engine

namespace UI {

class EarningsDisplayer;

class EnergyEarningsDisplay : public engine::Component {
public:
    // Editor-set.
    engine::Ref<engine::Node> _parent;  // where new pop-ups are made (this node when not set)
    std::string _template;              // a node with an EarningsDisplayer on its root
    float _showDuration = 1;            // whole life of one pop-up, seconds
    float _scaleFactor = 1;             // peak scale of a pop-up

    // Shows "+amount" at the screen point of `position` (world).
    EarningsDisplayer& Show(engine::Vector3 position, int earningsAmount);

    const std::vector<engine::Ref<EarningsDisplayer>>& Displayers() const { return _displayers; }

    void Awake() override;

private:
    EarningsDisplayer& GetDisplayer();
    engine::Camera* MainCamera();

    engine::Ref<engine::Camera> _camera;
    std::vector<engine::Ref<EarningsDisplayer>> _displayers;
};

}  // namespace UI
