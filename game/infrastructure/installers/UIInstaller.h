#pragma once
// Game scope: the overlay objects of the game scene that levels use (the floating energy gains, the
// attack pointers, the drawing zone, the hand panel), each bound to the scene object set in the
// editor. A field left empty leaves its contract unbound; the levels then run without what it shows.
#include "engine/runtime/Object.h"
#include "game/infrastructure/installers/MonoInstaller.h"

namespace Gameplay {
class PointerSystem;
}
namespace UI {
class EnergyEarningsDisplay;
}
namespace UI::Hands {
class HandView;
}
class DrawingInputZone;

namespace Infrastructure::Installers {

class UIInstaller : public MonoInstaller {
public:
    // Editor-set.
    engine::Ref<UI::EnergyEarningsDisplay> _energyEarningsDisplay;
    engine::Ref<Gameplay::PointerSystem> _pointerSystem;
    engine::Ref<DrawingInputZone> _drawingZone;
    engine::Ref<UI::Hands::HandView> _handView;

    void InstallBindings(engine::di::Container& container) override;
};

}  // namespace Infrastructure::Installers
