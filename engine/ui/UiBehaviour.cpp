/*
 * Reports the change to the UI first, then runs the subclass's own hook.
 */
#include "engine/ui/UiBehaviour.h"

#include "engine/ui/UiSystem.h"

namespace engine {

void UiBehaviour::OnEnable() {
    NotifyUiStructureChanged(GetNode());
    OnElementEnable();
}

void UiBehaviour::OnDisable() {
    NotifyUiStructureChanged(GetNode());
    OnElementDisable();
}

}  // namespace engine
