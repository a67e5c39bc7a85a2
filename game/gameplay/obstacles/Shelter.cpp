/*
 * Passes damage on to Health and listens for the resulting change to announce the end of the
 * Shelter. Awake subscribes, and the subscription ends at zero health or in OnDestroy, with
 * listening_ making a second StopListening harmless.
 */
#include "game/gameplay/obstacles/Shelter.h"

#include "engine/runtime/Node.h"
#include "game/common/MyVibration.h"
#include "game/gameplay/entities/Health.h"

namespace Gameplay::Entities {

void Shelter::Initialize(int healthAmount) {
    if (Entities::Health* h = _health.Get()) h->SetMaxAmount(healthAmount);
}

void Shelter::TakeDamage(int amount) {
    if (Entities::Health* h = _health.Get()) h->Subtract(amount);
    MyVibration::Haptic(MyHapticTypes::Warning);
}

engine::Vector3 Shelter::Position() const {
    return GetNode().Position();
}

void Shelter::Awake() {
    if (Entities::Health* h = _health.Get()) {
        h->AmountChanged.Subscribe(this, &Shelter::HealthOnAmountChanged);
        listening_ = true;
    }
}

void Shelter::StopListening() {
    if (!listening_) return;
    listening_ = false;
    if (Entities::Health* h = _health.Get())
        h->AmountChanged.Unsubscribe(this, &Shelter::HealthOnAmountChanged);
}

void Shelter::HealthOnAmountChanged(Entities::Health& component, int, int) {
    if (component.Amount() > 0) return;
    // Dropped before raising, so further hits at zero health cannot raise Destroyed again.
    StopListening();
    if (Destroyed.HasListeners()) Destroyed.Raise();
}

void Shelter::OnDestroy() {
    StopListening();
}

}  // namespace Gameplay::Entities
