#pragma once
// Makes each card's ability by its type: units and obstacles are drawn with their kind's body
// radius as the spacing, the mortar is placed at a touched point. Every ability it makes reports its
// placements to the level's AbilityPlacements, when there is one.
#include "game/gameplay/abilities/IAbilityFactory.h"

class GameBalanceConfig;
namespace Gameplay::Entities {
class IUnitFactory;
class IUnitDataProvider;
class IObstacleFactory;
class IObstacleDataProvider;
class IDefenderFactory;
class IDefenderDataProvider;
}  // namespace Gameplay::Entities

namespace Gameplay::Abilities {

class IEnergyStorage;
class AbilityPlacements;

class AbilityFactory final : public IAbilityFactory {
public:
    using Inject = AbilityFactory(const GameBalanceConfig&, IEnergyStorage&, Entities::IUnitFactory&,
                                  const Entities::IUnitDataProvider&, Entities::IObstacleFactory&,
                                  const Entities::IObstacleDataProvider&, Entities::IDefenderFactory&,
                                  const Entities::IDefenderDataProvider&, AbilityPlacements*);
    AbilityFactory(const GameBalanceConfig& gameBalance, IEnergyStorage& energyStorage,
                   Entities::IUnitFactory& unitFactory, const Entities::IUnitDataProvider& unitData,
                   Entities::IObstacleFactory& obstacleFactory,
                   const Entities::IObstacleDataProvider& obstacleData,
                   Entities::IDefenderFactory& defenderFactory,
                   const Entities::IDefenderDataProvider& defenderData,
                   AbilityPlacements* placements = nullptr)
        : _gameBalance(&gameBalance),
          _energyStorage(&energyStorage),
          _unitFactory(&unitFactory),
          _unitData(&unitData),
          _obstacleFactory(&obstacleFactory),
          _obstacleData(&obstacleData),
          _defenderFactory(&defenderFactory),
          _defenderData(&defenderData),
          _placements(placements) {}

    std::unique_ptr<IAbility> Create(AbilityType type, int energyCost) override;

private:
    const GameBalanceConfig* _gameBalance;
    IEnergyStorage* _energyStorage;
    Entities::IUnitFactory* _unitFactory;
    const Entities::IUnitDataProvider* _unitData;
    Entities::IObstacleFactory* _obstacleFactory;
    const Entities::IObstacleDataProvider* _obstacleData;
    Entities::IDefenderFactory* _defenderFactory;
    const Entities::IDefenderDataProvider* _defenderData;
    AbilityPlacements* _placements;  // where every ability made here reports what it placed
};

}  // namespace Gameplay::Abilities
