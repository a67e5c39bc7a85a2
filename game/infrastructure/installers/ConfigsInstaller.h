#pragma once
// Game scope: the shared configuration maps and providers, each bound to itself and to its one
// shared instance.
#include "game/infrastructure/installers/MonoInstaller.h"

namespace Infrastructure::Installers {

class ConfigsInstaller : public MonoInstaller {
public:
    void InstallBindings(engine::di::Container& container) override;
};

}  // namespace Infrastructure::Installers
