#pragma once
// The drawing step shared by units and obstacles: one object where the stroke starts, then one each
// frame the finger is more than a body radius from the last placement, each paid with the card's
// cost. Energy is checked before the factory is asked and spent once the object exists, so nothing
// is ever paid for without being placed.
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/runtime/Object.h"
#include "game/common/MyVibration.h"
#include "game/gameplay/abilities/AbilityPlacements.h"
#include "game/gameplay/abilities/IAbility.h"
#include "game/gameplay/abilities/IEnergyStorage.h"

class GameBalanceConfig;

namespace Gameplay::Abilities {

template <class Object, class Type, class Factory>
class DrawObjectsAbility : public DrawingAbility {
public:
    DrawObjectsAbility(Abilities::AbilityType abilityType, Type type, Factory& factory, float radius,
                       int cost, IEnergyStorage& energyStorage, const GameBalanceConfig& gameBalance,
                       AbilityPlacements* placements = nullptr)
        : DrawingAbility(abilityType),
          _type(type),
          _factory(&factory),
          _unitRadius(radius),
          _cost(cost),
          _energyStorage(&energyStorage),
          _gameBalance(&gameBalance),
          _placements(placements) {}

    void StartDrawing(engine::Vector3 point) override {
        _current.clear();
        _drawingObjectCount = 0;
        TryPlace(point);
    }

    void DragDrawing(engine::Vector3 point) override {
        if (engine::Vector3::Distance(_lastPlacementPosition, point) > _unitRadius) TryPlace(point);
    }

    float Radius() const { return _unitRadius; }
    int Cost() const { return _cost; }
    Type ObjectType() const { return _type; }
    // The objects of the current stroke that are still alive, in placement order.
    const std::vector<engine::Ref<Object>>& Current() const { return _current; }

protected:
    // After each placement, with the whole stroke so far.
    virtual void OnPlaced() {}
    void EndStroke() {
        _current.clear();
        _drawingObjectCount = 0;
    }

    std::vector<engine::Ref<Object>> _current;

private:
    void TryPlace(engine::Vector3 point) {
        if (_energyStorage->Amount() < _cost) return;
        Object& object = _factory->Create(_type, point, *_gameBalance);
        _energyStorage->TrySpend(_cost);
        _current.emplace_back(&object);
        _lastPlacementPosition = point;
        _drawingObjectCount = static_cast<int>(_current.size());
        OnPlaced();
        if (_placements) _placements->Placed.Raise(_abilityType, _cost);
        MyVibration::Haptic(MyHapticTypes::LightImpact);
    }

    Type _type;
    Factory* _factory;
    float _unitRadius;
    int _cost;
    IEnergyStorage* _energyStorage;
    const GameBalanceConfig* _gameBalance;
    AbilityPlacements* _placements;  // the level scope's, which outlives its cards
    engine::Vector3 _lastPlacementPosition;
};

}  // namespace Gameplay::Abilities
