/*
 * Gathers the installers attached to one node and lets each add its bindings to the same
 * container, one after another.
 */
#include "game/infrastructure/installers/MonoInstaller.h"

#include <vector>

#include "engine/runtime/Node.h"

namespace Infrastructure::Installers {

void RunInstallers(const engine::Node& node, engine::di::Container& container) {
    std::vector<MonoInstaller*> installers;
    node.GetComponents(installers);
    for (MonoInstaller* installer : installers) installer->InstallBindings(container);
}

}  // namespace Infrastructure::Installers
