#include "game/infrastructure/installers/ConfigsInstaller.h"

namespace Infrastructure::Installers {

// The entity, obstacle and defender link and icon maps and the card schemes are bound here, in
// that order, as each of those assets is written; none of them exists in the game yet.
void ConfigsInstaller::InstallBindings(engine::di::Container&) {}

}  // namespace Infrastructure::Installers
