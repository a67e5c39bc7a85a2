#pragma once
// A battle on a level of the game's real content, reached the way the game reaches it: start
// scene -> game scene -> the saved level, loaded by the level manager with its own scope. The test
// plays the player's part (strokes of units, an obstacle, a mortar, through the level's factories);
// the level's wave system plays the enemies' part, with the level's own waves or with waves the
// test puts in their place, and fixed frames are stepped until the level is won or lost.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/KeyValueStore.h"
#include "game/gameplay/entities/AgentType.h"
#include "game/gameplay/obstacles/ObstacleType.h"
#include "game/gameplay/waves/EnemyWave.h"

namespace engine::di {
class Container;
}
namespace Gameplay {
class Level;
class EnemyWaveSystem;
class EnemySpawnPoint;
}  // namespace Gameplay
namespace Gameplay::Entities {
class Shelter;
class Obstacle;
}  // namespace Gameplay::Entities
namespace Defenders {
class Defender;
}

namespace combattest {

enum class Outcome { None, Won, Lost };

struct BattleResult {
    Outcome outcome = Outcome::None;
    int frames = 0;          // frames from the start to the result
    std::uint64_t hash = 0;  // the field at the result: see RealLevelBattle::StateHash
    int enemiesKilled = 0;
    int losingSignals = 0, completedSignals = 0;
};

class RealLevelBattle {
public:
    explicit RealLevelBattle(std::uint32_t seed);
    ~RealLevelBattle();

    // Boots to the saved level and waits for its loaded phase.
    void LoadLevel();
    // Loads the level if needed, then taps to play. The Shelter gets its health from the Shelter
    // stat, as the level's start gives it.
    void StartLevel();
    // Before the start: these waves instead of the level's own.
    void ReplaceWaves(std::vector<Gameplay::EnemyWave> waves);
    // A wave from `point` (index among the level's spawn points) with one enemy of each kind in
    // turn, `interval` seconds apart, coming at once after its announcement.
    Gameplay::EnemyWave Wave(std::vector<Gameplay::Entities::AgentType> kinds, float interval,
                             std::size_t point = 0) const;

    // A drawn stroke from `from` to `to`: one unit each time the finger has moved the unit's radius.
    void DrawUnits(Gameplay::Entities::AgentType type, engine::Vector3 from, engine::Vector3 to);
    void PlaceObstacle(Gameplay::Entities::ObstacleType type, engine::Vector3 at);
    void PlaceMortar(engine::Vector3 at);

    // Steps fixed frames until the level is won (every wave spawned and every enemy dead) or lost.
    BattleResult Run(int frameLimit);
    // More frames after the result, nothing spawned.
    void Frames(int count);

    // Poses the fighters' rigs as a drawn game does (a headless run leaves them at rest).
    void ShowPoses();

    // Every agent's position and health, the obstacles', defenders' and the Shelter's health, in
    // creation order, with the frame count.
    std::uint64_t StateHash(int frames) const;

    Gameplay::Level& Level() const;
    engine::di::Container& Scope() const;
    Gameplay::Entities::Shelter& Shelter() const;
    // The Shelter's position in the world (the level is placed under the game's level holder).
    engine::Vector3 ShelterPosition() const;
    engine::Vector3 SpawnPosition() const;
    Gameplay::EnemyWaveSystem& Waves() const;

private:
    engine::KeyValueStore store_;
    engine::KeyValueStore::CurrentScope storeScope_{store_};
    std::unique_ptr<engine::Runtime> runtime_;
    std::vector<Gameplay::EnemySpawnPoint*> spawnPoints_;
    std::vector<engine::Ref<Gameplay::Entities::Obstacle>> obstacles_;
    std::vector<engine::Ref<Defenders::Defender>> defenders_;
    int losing_ = 0, completed_ = 0;
};

}  // namespace combattest
