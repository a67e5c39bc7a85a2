/*
 * Holds one table per combat number, keyed by defender kind, and answers each getter through
 * LookUpBalance. The tables are filled at construction and have no setters. They are independent
 * of each other, so a kind may be present in one and missing from another; the gap surfaces as an
 * exception only when that number is asked for.
 */
#pragma once
// Combat numbers by defender kind.
#include <map>

#include "game/gameplay/defenders/DefenderType.h"
#include "game/progression/BalanceTable.h"

class DefenderSettingsData {
public:
    using DefenderType = Defenders::DefenderType;

    // Leaves all six tables empty, so every getter throws until a filled object is assigned over
    // this one.
    DefenderSettingsData() = default;
    // The maps are taken by value and moved into place, so a caller that passes temporaries pays
    // for no copy. Several parameters share a type, so swapping two of them, such as damage and
    // health, still compiles.
    DefenderSettingsData(std::map<DefenderType, int> damage, std::map<DefenderType, int> health,
                         std::map<DefenderType, float> rotateSpeed,
                         std::map<DefenderType, float> attackInterval,
                         std::map<DefenderType, float> attackRange, std::map<DefenderType, float> attackSpeed)
        : _damage(std::move(damage)),
          _health(std::move(health)),
          _rotateSpeed(std::move(rotateSpeed)),
          _attackInterval(std::move(attackInterval)),
          _attackRange(std::move(attackRange)),
          _attackSpeed(std::move(attackSpeed)) {}

    // Hit points per shell, dealt to every enemy in the blast.
    int GetDamage(DefenderType type) const {
        // The text only names the table in the error message; it plays no part in the look-up.
        return LookUpBalance(_damage, type, "defenderSettingsData/damage");
    }
    int GetHealth(DefenderType type) const {
        return LookUpBalance(_health, type, "defenderSettingsData/health");
    }
    // Handed to the brain and the attacker.
    float GetRotateSpeed(DefenderType type) const {
        return LookUpBalance(_rotateSpeed, type, "defenderSettingsData/rotateSpeed");
    }
    // Seconds between shots.
    float GetAttackInterval(DefenderType type) const {
        return LookUpBalance(_attackInterval, type, "defenderSettingsData/attackInterval");
    }
    // World units.
    float GetAttackRange(DefenderType type) const {
        return LookUpBalance(_attackRange, type, "defenderSettingsData/attackRange");
    }
    // World units per second of shell flight.
    float GetAttackSpeed(DefenderType type) const {
        return LookUpBalance(_attackSpeed, type, "defenderSettingsData/attackSpeed");
    }

private:
    std::map<DefenderType, int> _damage;
    std::map<DefenderType, int> _health;
    std::map<DefenderType, float> _rotateSpeed;
    std::map<DefenderType, float> _attackInterval;
    std::map<DefenderType, float> _attackRange;
    std::map<DefenderType, float> _attackSpeed;
};
