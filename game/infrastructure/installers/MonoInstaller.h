#pragma once
// A component that adds bindings to a scope. The context on the same node runs its installers in
// component order when it builds the scope.
#include "engine/di/Container.h"
#include "engine/runtime/Component.h"

namespace Infrastructure::Installers {

class MonoInstaller : public engine::Component {
public:
    virtual void InstallBindings(engine::di::Container& container) = 0;
};

// Runs every installer on `node`, in component order.
void RunInstallers(const engine::Node& node, engine::di::Container& container);

}  // namespace Infrastructure::Installers
