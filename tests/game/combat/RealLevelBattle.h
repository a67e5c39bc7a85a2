#pragma once
// A battle on a level of the game's real content, reached the way the game reaches it: start
// scene -> game scene -> the saved level, loaded by the level manager with its own scope. The test
// then plays the player's part (strokes of units, an obstacle, a mortar, through the level's
// factories) and the waves' part (enemies made by the enemy factory at the level's spawn points on
// a fixed schedule), and steps fixed frames until the level ends.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/KeyValueStore.h"
#include "game/gameplay/entities/AgentType.h"
#include "game/gameplay/obstacles/ObstacleType.h"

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

struct SpawnOrder {
    float atSeconds;  // after the level started
    Gameplay::Entities::AgentType type;
};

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

    // Boots to the saved level and waits for its loaded phase; then taps to play. The Shelter gets
    // its health from the Shelter stat, as the level's start gives it.
    void StartLevel();

    // A drawn stroke from `from` to `to`: one unit each time the finger has moved the unit's radius.
    void DrawUnits(Gameplay::Entities::AgentType type, engine::Vector3 from, engine::Vector3 to);
    void PlaceObstacle(Gameplay::Entities::ObstacleType type, engine::Vector3 at);
    void PlaceMortar(engine::Vector3 at);
    void ScheduleEnemies(std::vector<SpawnOrder> orders) { schedule_ = std::move(orders); }

    // Steps fixed frames, spawning on schedule, until the level is lost or every scheduled enemy
    // has spawned and died (then the waves' all-destroyed is raised and the level is won).
    BattleResult Run(int frameLimit);
    // More frames after the result, nothing spawned.
    void Frames(int count);

    // Every agent's position and health, the obstacles', defenders' and the Shelter's health, in
    // creation order, with the frame count.
    std::uint64_t StateHash(int frames) const;

    Gameplay::Level& Level() const;
    engine::di::Container& Scope() const;
    Gameplay::Entities::Shelter& Shelter() const;
    // The Shelter's position in the world (the level is placed under the game's level holder).
    engine::Vector3 ShelterPosition() const;
    engine::Vector3 SpawnPosition() const;

private:
    void Spawn(Gameplay::Entities::AgentType type);

    engine::KeyValueStore store_;
    engine::KeyValueStore::CurrentScope storeScope_{store_};
    std::unique_ptr<engine::Runtime> runtime_;
    std::vector<SpawnOrder> schedule_;
    std::vector<Gameplay::EnemySpawnPoint*> spawnPoints_;
    std::size_t nextSpawn_ = 0;
    std::vector<engine::Ref<Gameplay::Entities::Obstacle>> obstacles_;
    std::vector<engine::Ref<Defenders::Defender>> defenders_;
    int losing_ = 0, completed_ = 0;
};

}  // namespace combattest
