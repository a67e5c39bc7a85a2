#include "game/infrastructure/installers/UIInstaller.h"

#include "game/gameplay/waves/PointerSystem.h"
#include "game/ui/resources/EnergyEarningsDisplay.h"

namespace Infrastructure::Installers {

void UIInstaller::InstallBindings(engine::di::Container& container) {
    if (UI::EnergyEarningsDisplay* display = _energyEarningsDisplay.Get())
        container.Bind<UI::EnergyEarningsDisplay>().FromInstance(*display);
    if (Gameplay::PointerSystem* pointers = _pointerSystem.Get())
        container.Bind<Gameplay::IPointerSystem>().FromInstance(*pointers);
}

}  // namespace Infrastructure::Installers
