#pragma once
// The base of every developer-panel option: a self-contained control that reports when it acted.
// Before its first frame it runs Init() then UpdateFields(); the panel draws it with Draw().
#include "engine/core/Event.h"
#include "engine/runtime/Component.h"

class DevOption : public engine::Component {
public:
    engine::Event<DevOption*> OnPropertyChanged;
    bool _needToHideDevPanel = false;  // editor-set: the panel hides after this option acted

    bool NeedToHideDevPanel() const { return _needToHideDevPanel; }
    void ChangeProperty() { OnPropertyChanged.Raise(this); }

    void Start() override {
        Init();
        UpdateFields();
    }
    virtual void Init() {}
    virtual void UpdateFields() {}
    // Draws the option's controls inside the panel's ImGui window.
    virtual void Draw() {}
};
