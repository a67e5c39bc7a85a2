#pragma once
// The developer panel: an ImGui window holding the options found among its children. It starts
// hidden; an option that asks for it hides the panel after acting.
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"
#include "game/devtools/DevOption.h"

class DevPanelWindow : public engine::Component {
public:
    static constexpr const char* kTitle = "Developer panel";

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void EnableWindow() { visible_ = true; }
    void DisableWindow() { visible_ = false; }
    bool IsVisible() const { return visible_; }
    void CheckOption(DevOption* option);
    const std::vector<engine::Ref<DevOption>>& Options() const { return _devOptions; }

private:
    void Draw();
    std::vector<engine::Ref<DevOption>> _devOptions;
    bool visible_ = false;
};
