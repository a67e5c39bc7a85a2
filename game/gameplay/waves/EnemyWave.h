#pragma once
// One entry of a level's wave list (editor data): where it enters, what it brings and its timing.
// Times are seconds of scaled game time.
#include <vector>

#include "engine/runtime/Object.h"
#include "game/gameplay/waves/UnitPicking.h"
#include "game/gameplay/waves/UnitPickingType.h"

namespace Gameplay {

class EnemySpawnPoint;

class EnemyWave {
public:
    float WaitingTimeBeforeSpawn() const { return _waitingTimeBeforeSpawn; }
    // 0 or less: the next wave waits until every enemy on the field is dead.
    float IntervalToNextWave() const { return _intervalToNextWave; }
    float SpawnInterval() const { return _spawnInterval; }
    // Null once the spawn point's node is gone (its level unloaded).
    EnemySpawnPoint* SpawnPoint() const { return _spawnPoint.Get(); }
    Gameplay::UnitPickingType UnitPickingType() const { return _unitPickingType; }
    const Gameplay::UnitPicking& UnitPicking() const { return _unitPicking; }
    const std::vector<Gameplay::UnitPicking>& UnitPickings() const { return _unitPickings; }
    bool OnlyOne() const { return _unitPickingType == UnitPickingType::OnlyOne; }

    // How many enemies the wave spawns with its picking type.
    int EnemyCount() const {
        if (OnlyOne()) return _unitPicking.Count();
        int count = 0;
        for (const auto& picking : _unitPickings) count += picking.Count();
        return count;
    }

    float _waitingTimeBeforeSpawn = 0;
    float _intervalToNextWave = 0;
    float _spawnInterval = 0;
    engine::Ref<EnemySpawnPoint> _spawnPoint;
    Gameplay::UnitPickingType _unitPickingType = UnitPickingType::OnlyOne;
    Gameplay::UnitPicking _unitPicking;
    std::vector<Gameplay::UnitPicking> _unitPickings;
};

}  // namespace Gameplay
