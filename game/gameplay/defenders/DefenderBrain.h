#pragma once
// The decision object of a defender: made and started by Defender::Initialize, ticked by the
// defender every frame while it is active, deinitialised on its death and when it is destroyed.
#include <memory>

#include "game/gameplay/defenders/DefenderType.h"

namespace Gameplay::Entities {
class UnitDetector;
}

namespace Defenders {

class Defender;

class DefenderBrain {
public:
    virtual ~DefenderBrain() = default;
    virtual void Init() = 0;
    virtual void Deinit() = 0;
    virtual void Tick() = 0;
};

// What a defender's brain is made with: its owner, the owner's detector and the balance values of
// the defender's type.
struct DefenderBrainContext {
    Defender& owner;
    Gameplay::Entities::UnitDetector& detector;
    float rotateSpeed;
    float attackInterval;  // seconds
    float attackRange;     // world units
    float attackSpeed;     // world units per second of shell flight
};

using DefenderBrainCreator = std::unique_ptr<DefenderBrain> (*)(const DefenderBrainContext& context);

// The brain classes register their makers here once at start-up (the mortar's brain for Mortar).
class DefenderBrainTable {
public:
    static void Register(DefenderType type, DefenderBrainCreator creator);
    static bool IsRegistered(DefenderType type);
    // Makes the brain; a type nobody registered is an invalid-operation error.
    static std::unique_ptr<DefenderBrain> Create(DefenderType type, const DefenderBrainContext& context);
};

}  // namespace Defenders
