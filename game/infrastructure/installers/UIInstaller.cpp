#include "game/infrastructure/installers/UIInstaller.h"

#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/runtime/Node.h"
#include "game/ui/DrawingInputZone.h"
#include "game/ui/hands/HandView.h"

namespace Infrastructure::Installers {

void UIInstaller::InstallBindings(engine::di::Container& container) {
    if (DrawingInputZone* zone = _drawingZone.Get())
        container.Bind<DrawingInputZone>().FromInstance(*zone);
    else
        engine::Log::Error("UI installer on '{}' has no drawing zone set", GetNode().Name());
    if (UI::Hands::HandView* hand = _handView.Get())
        container.Bind<UI::Hands::HandView>().FromInstance(*hand);
    else
        engine::Log::Error("UI installer on '{}' has no hand view set", GetNode().Name());
}

}  // namespace Infrastructure::Installers
