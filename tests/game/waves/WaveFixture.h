#pragma once
// A wave system on the real enemy templates: the content field's Shelter and ground, spawn points
// placed by the test, a pointer system and a progress bar that record what they are told, and the
// frame count since the level started.
#include <string>
#include <vector>

#include "engine/core/Quaternion.h"
#include "game/gameplay/entities/Enemy.h"
#include "game/gameplay/waves/EnemySpawnPoint.h"
#include "game/gameplay/waves/EnemySpawnSystem.h"
#include "game/gameplay/waves/EnemyWaveSystem.h"
#include "game/gameplay/waves/IPointerSystem.h"
#include "game/gameplay/waves/IWavesProgressBar.h"
#include "tests/game/entities/factories/ContentField.h"

namespace wavetest {

using Gameplay::EnemyWave;
using Gameplay::UnitPicking;
using Gameplay::Entities::AgentType;
using Gameplay::Entities::Enemy;

// "mark Spawn@60": what happened, to which spawn point, at which frame after the start.
using Log = std::vector<std::string>;

class RecordingPointers : public Gameplay::IPointerSystem {
public:
    Gameplay::Pointer& Mark(engine::Node& point) override;
    void Unmark(engine::Node& point) override;
    std::function<void(const std::string&)> record;
    Gameplay::Pointer* stub = nullptr;  // what Mark returns (the wave system does not use it)
    int marked = 0;
};

class RecordingBar : public Gameplay::IWavesProgressBar {
public:
    void HideAll() override { record("hide"); }
    void UpdateAvailableElements(int count) override { record("available " + std::to_string(count)); }
    void EnableTargetElements(int count) override { record("targets " + std::to_string(count)); }
    void SetCurrentWave(int index) override { record("current " + std::to_string(index)); }
    std::function<void(const std::string&)> record;
};

class WaveField : public contenttest::ContentField {
protected:
    void SetUp() override;
    void TearDown() override;

    Gameplay::EnemySpawnPoint& AddSpawnPoint(const std::string& name, engine::Vector3 at, float yaw = 180);
    static EnemyWave Wave(Gameplay::EnemySpawnPoint& point, float wait, float interval, float next,
                          std::vector<UnitPicking> pickings);
    // Builds the wave system with `waves`, loads and starts it (frame 0 is the start).
    void Start(std::vector<EnemyWave> waves);
    // Steps one frame; logs every enemy that appeared in it as "spawn <kind>@<frame>".
    void Step(int frames = 1);
    void Kill(Enemy& enemy) { enemy.TakeDamage(100000); }
    // The frame of the first log entry that starts with `what` (-1 when there is none).
    int FrameOf(const std::string& what) const;
    std::vector<int> FramesOf(const std::string& what) const;

    Gameplay::EnemyWaveSystem* waves = nullptr;
    RecordingPointers pointers;
    RecordingBar bar;
    Log log;
    int frame = 0;
    std::vector<Enemy*> spawned;
    // Each spawned enemy in its first frame: its offset from its spawn point, and the angle in
    // degrees between their rotations.
    struct Arrival {
        engine::Vector3 offset;
        float turn;
    };
    std::vector<Arrival> arrivals;

private:
    void Record(const std::string& what) { log.push_back(what + "@" + std::to_string(frame)); }
    std::unique_ptr<Gameplay::EnemySpawnSystem> spawnSystem_;
    std::size_t seen_ = 0;
    bool spawning_ = false;
};

}  // namespace wavetest
