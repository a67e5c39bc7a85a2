#include "engine/ui/UiBehaviour.h"

#include "engine/ui/UiSystem.h"

namespace engine {

void UiBehaviour::OnEnable() {
    NotifyUiStructureChanged();
    OnElementEnable();
}

void UiBehaviour::OnDisable() {
    NotifyUiStructureChanged();
    OnElementDisable();
}

}  // namespace engine
