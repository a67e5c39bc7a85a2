/*
 * Publishes the scene's UI objects to the container, so that other code can resolve them without
 * knowing the scene. Each reference is tested and then bound by reference to the existing object,
 * so nothing is created here.
 */
#include "game/infrastructure/installers/UIInstaller.h"

#include "game/gameplay/waves/PointerSystem.h"
#include "game/ui/DrawingInputZone.h"
#include "game/ui/SceneUI.h"
#include "game/ui/UpgradeWindow.h"
#include "game/ui/hands/HandView.h"
#include "game/ui/resources/EnergyEarningsDisplay.h"
#include "game/ui/resources/ResourceView.h"
#include "game/ui/waves/WavesProgressBar.h"

namespace Infrastructure::Installers {

void UIInstaller::InstallBindings(engine::di::Container& container) {
    // Bound under its concrete type, so this line does not register it as ISceneUI.
    if (UI::SceneUI* ui = _ui.Get()) container.Bind<UI::SceneUI>().FromInstance(*ui);
    if (UI::EnergyEarningsDisplay* display = _energyEarningsDisplay.Get())
        container.Bind<UI::EnergyEarningsDisplay>().FromInstance(*display);
    // Bound under the interface the gameplay side asks for. The concrete bar type is not
    // registered here; the upgrade window and the pointer system follow the same pattern.
    if (UI::WavesProgressBar* bar = _wavesProgressBar.Get())
        container.Bind<Gameplay::IWavesProgressBar>().FromInstance(*bar);
    if (UI::UpgradeWindow* upgrade = _upgradeWindow.Get())
        container.Bind<UI::IUpgradeWindow>().FromInstance(*upgrade);
    if (Gameplay::PointerSystem* pointers = _pointerSystem.Get())
        container.Bind<Gameplay::IPointerSystem>().FromInstance(*pointers);
    if (DrawingInputZone* zone = _drawingZone.Get()) container.Bind<DrawingInputZone>().FromInstance(*zone);
    if (UI::Hands::HandView* hand = _handView.Get())
        container.Bind<UI::Hands::HandView>().FromInstance(*hand);
    if (UI::ResourceView* view = _resourceView.Get()) container.Bind<UI::ResourceView>().FromInstance(*view);
}

}  // namespace Infrastructure::Installers
