#pragma once
// A weapon's editor-set damage per hit.
#include "engine/runtime/Component.h"

namespace Gameplay::Entities {

class Weapon : public engine::Component {
public:
    int GetDamage() const { return _damage; }
    void SetDamage(int damage) { _damage = damage; }

    // Editor-set hit points per hit; never negative (checked when content is read).
    int _damage = 0;
};

}  // namespace Gameplay::Entities
