#pragma once
// The start scene's only job: hand over to the game scene (build index 1) as soon as it starts.
#include "engine/runtime/Component.h"

class Loader : public engine::Component {
public:
    static constexpr int kGameSceneIndex = 1;
    void Start() override;
};
