#pragma once
// Game scope: the balance configuration, shared by every level.
#include "game/infrastructure/installers/MonoInstaller.h"

namespace Infrastructure::Installers {

class GameInstaller : public MonoInstaller {
public:
    void InstallBindings(engine::di::Container& container) override;
};

}  // namespace Infrastructure::Installers
