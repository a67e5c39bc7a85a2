#include "game/infrastructure/installers/UIInstaller.h"

#include "game/gameplay/waves/PointerSystem.h"
#include "game/ui/DrawingInputZone.h"
#include "game/ui/hands/HandView.h"
#include "game/ui/resources/EnergyEarningsDisplay.h"

namespace Infrastructure::Installers {

void UIInstaller::InstallBindings(engine::di::Container& container) {
    if (UI::EnergyEarningsDisplay* display = _energyEarningsDisplay.Get())
        container.Bind<UI::EnergyEarningsDisplay>().FromInstance(*display);
    if (Gameplay::PointerSystem* pointers = _pointerSystem.Get())
        container.Bind<Gameplay::IPointerSystem>().FromInstance(*pointers);
    if (DrawingInputZone* zone = _drawingZone.Get()) container.Bind<DrawingInputZone>().FromInstance(*zone);
    if (UI::Hands::HandView* hand = _handView.Get())
        container.Bind<UI::Hands::HandView>().FromInstance(*hand);
}

}  // namespace Infrastructure::Installers
