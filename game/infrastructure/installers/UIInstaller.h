#pragma once
// Game scope: the UI objects of the game scene that levels use (the hand panel, the drawing zone).
#include "engine/runtime/Object.h"
#include "game/infrastructure/installers/MonoInstaller.h"

class DrawingInputZone;
namespace UI::Hands {
class HandView;
}

namespace Infrastructure::Installers {

class UIInstaller : public MonoInstaller {
public:
    // Editor-set.
    engine::Ref<DrawingInputZone> _drawingZone;
    engine::Ref<UI::Hands::HandView> _handView;

    void InstallBindings(engine::di::Container& container) override;
};

}  // namespace Infrastructure::Installers
