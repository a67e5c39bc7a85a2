#pragma once
// Game scope: the UI objects of the game scene (the scene UI, the floating energy gains, the waves
// bar, the upgrade panel, the attack pointers, the drawing zone, the hand panel, the money counter),
// each bound to the scene object set in the editor, in that order. A field left empty leaves its
// contract unbound; the levels then run without what it shows.
#include "engine/runtime/Object.h"
#include "game/infrastructure/installers/MonoInstaller.h"

namespace Gameplay {
class PointerSystem;
}
namespace UI {
class EnergyEarningsDisplay;
class ResourceView;
class SceneUI;
class UpgradeWindow;
class WavesProgressBar;
}  // namespace UI
namespace UI::Hands {
class HandView;
}
class DrawingInputZone;

namespace Infrastructure::Installers {

class UIInstaller : public MonoInstaller {
public:
    // Editor-set.
    engine::Ref<UI::SceneUI> _ui;
    engine::Ref<UI::EnergyEarningsDisplay> _energyEarningsDisplay;
    engine::Ref<UI::WavesProgressBar> _wavesProgressBar;
    engine::Ref<UI::UpgradeWindow> _upgradeWindow;
    engine::Ref<Gameplay::PointerSystem> _pointerSystem;
    engine::Ref<DrawingInputZone> _drawingZone;
    engine::Ref<UI::Hands::HandView> _handView;
    engine::Ref<UI::ResourceView> _resourceView;

    void InstallBindings(engine::di::Container& container) override;
};

}  // namespace Infrastructure::Installers
