#pragma once
// Asks, on launches until the player accepted, to accept the privacy policy and the terms of use.
// Exists only when the build's policies switch is on; removes itself once accepted.
#include <string>

#include "engine/core/Event.h"
#include "engine/runtime/Object.h"
#include "game/common/Singleton.h"
#include "game/ui/MyPoliciesPopUp.h"

class MyPoliciesManager : public Singleton<MyPoliciesManager> {
public:
    std::string policiesPopUpTemplate =
        "ui/PoliciesPopUp";  // editor-set: the prompt's template (templates/<name>.json)
    bool iOS = true;         // editor-set
    bool android = true;     // editor-set
    std::string privacyPolicyURL = "https://shelterline.example/privacy";  // editor-set
    std::string termsOfServictyURL = "https://shelterline.example/terms";  // editor-set

    static inline engine::Event<> OnPoliciesAccepted;
    static bool IsPoliciesAccepted();

    void Start() override;
    MyPoliciesPopUp* CurrentPopUp() const { return _currentPopUp.Get(); }

private:
    void Accept();
    void Close();
    engine::Ref<MyPoliciesPopUp> _currentPopUp;
};
