#pragma once
// What a card does when played. Every card owns its own ability object, so per-stroke lists and the
// last placement belong to one card.
#include "engine/core/Vector3.h"
#include "game/gameplay/abilities/AbilityType.h"

namespace Gameplay::Abilities {

class IAbility {
public:
    virtual ~IAbility() = default;
    virtual AbilityInteractionType InteractionType() const = 0;
};

// Placed along a finger stroke: start, drag every frame, end. Points are world points on the ground.
class DrawingAbility : public IAbility {
public:
    AbilityInteractionType InteractionType() const override { return AbilityInteractionType::Drawing; }
    virtual void StartDrawing(engine::Vector3 point) { (void)point; }
    virtual void DragDrawing(engine::Vector3 point) { (void)point; }
    virtual void EndDrawing(engine::Vector3 point) { (void)point; }

    // Objects placed in the current stroke.
    int DrawingObjectCount() const { return _drawingObjectCount; }
    // The ability type this was made for (the tutorial reads it).
    Abilities::AbilityType AbilityType() const { return _abilityType; }

protected:
    explicit DrawingAbility(Abilities::AbilityType abilityType) : _abilityType(abilityType) {}
    int _drawingObjectCount = 0;
    Abilities::AbilityType _abilityType;
};

// Placed once, at the touched point.
class ZoneAbility : public IAbility {
public:
    AbilityInteractionType InteractionType() const override { return AbilityInteractionType::Zone; }
    virtual void Place(engine::Vector3 point) { (void)point; }
};

// Needs no touch. No ability type makes one yet.
class GlobalAbility : public IAbility {
public:
    AbilityInteractionType InteractionType() const override { return AbilityInteractionType::Global; }
    virtual void Use() {}
};

}  // namespace Gameplay::Abilities
