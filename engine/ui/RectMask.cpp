/*
 * Registers the mask component by name, with no fields to read.
 */
#include "engine/ui/RectMask.h"

#include "engine/runtime/ComponentRegistry.h"

namespace engine {

void RectMask::RegisterType() {
    ComponentRegistry::Instance().Register<RectMask>("RectMask");
}

}  // namespace engine
