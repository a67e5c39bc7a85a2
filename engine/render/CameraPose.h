#pragma once
// Puts the main camera where a level wants it: when the pose starts (the level is loaded), the
// main camera's node takes this node's world position and rotation, and the field of view when
// one is given. Levels of other sizes frame their own battlefield this way; the game scene's
// camera keeps its own pose until a level sets one.
//
// Content: {"name": "CameraPose", "position": [0, 40, -36], "rotation": [52, 0, 0],
//           "components": [{"type": "CameraPose", "_fieldOfView": 40}]}
#include "engine/runtime/Component.h"

namespace engine {

class CameraPose final : public Component {
public:
    // 0: keep the camera's own field of view.
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }

    // Moves the main camera now; false (and a warning) when there is no camera to move.
    bool Apply() const;

    void Start() override;

    static void RegisterType();

private:
    float fieldOfView_ = 0;
};

}  // namespace engine
