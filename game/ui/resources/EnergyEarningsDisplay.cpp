/*
 * Shows each gain on a pooled pop-up: Show takes a free displayer, or makes one, and initializes
 * it with the camera, peak scale and lifetime. Nothing is handed back explicitly, as a displayer
 * becomes free by deactivating its own node.
 */
#include "game/ui/resources/EnergyEarningsDisplay.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/runtime/Node.h"
#include "game/common/TemplateInstance.h"
#include "game/gameplay/entities/factories/EntityTemplates.h"
#include "game/ui/resources/EarningsDisplayer.h"

namespace UI {

void EnergyEarningsDisplay::Awake() {
    _camera = engine::Camera::Main();
    if (!_template.empty()) Gameplay::Entities::LoadEntityTemplate(_template);
}

// Looks the camera up again while the reference is empty, for instance after the cached one was
// destroyed.
engine::Camera* EnergyEarningsDisplay::MainCamera() {
    if (!_camera) _camera = engine::Camera::Main();
    return _camera.Get();
}

EarningsDisplayer& EnergyEarningsDisplay::Show(engine::Vector3 position, int earningsAmount) {
    EarningsDisplayer& displayer = GetDisplayer();
    displayer.Initialize(MainCamera(), position, _scaleFactor, earningsAmount, _showDuration);
    return displayer;
}

// The result is inactive and so still counts as free: initialize it before asking for another, or
// the same one comes back.
EarningsDisplayer& EnergyEarningsDisplay::GetDisplayer() {
    // Pop-ups destroyed from outside (their overlay torn down) drop out of the pool.
    std::erase_if(_displayers, [](const engine::Ref<EarningsDisplayer>& d) { return !d; });
    for (const auto& displayer : _displayers)
        if (!displayer->GetNode().ActiveSelf()) return *displayer;
    Gameplay::Entities::LoadEntityTemplate(_template);  // loaded once, usually when the display woke
    auto& displayer = Common::InstantiateUnder<EarningsDisplayer>(_template, _parent ? *_parent : GetNode(),
                                                                  "EarningsDisplayer");
    displayer.GetNode().SetActive(false);
    _displayers.emplace_back(&displayer);
    return displayer;
}

}  // namespace UI
