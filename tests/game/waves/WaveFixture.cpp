/*
 * Runs a wave system under test and turns what it does into one ordered log of entries such as
 * "mark Gate@60". SetUp wires the recording pointers and bar to that log, and Start builds the
 * system, subscribes to its events and begins the level at frame 0. Step then advances the frames
 * and finds new enemies and changes of the spawning state by comparing with what it saw before.
 * FramesOf reads the frame numbers back out of the log. Spawn points have to be added before
 * Start, since each wave points at one.
 */
#include "tests/game/waves/WaveFixture.h"

#include "game/gameplay/waves/Pointer.h"

namespace wavetest {

Gameplay::Pointer& RecordingPointers::Mark(engine::Node& point) {
    ++marked;
    record("mark " + point.Name());
    return *stub;
}

// The count falls even for a point that was not marked, so an unpaired call shows as a wrong
// total.
void RecordingPointers::Unmark(engine::Node& point) {
    --marked;
    record("unmark " + point.Name());
}

void WaveField::SetUp() {
    ContentField::SetUp();
    BuildScopes();
    pointers.stub = &MakeNode("Pointer", {}).AddComponent<Gameplay::Pointer>();
    pointers.record = [this](const std::string& what) { Record(what); };
    bar.record = [this](const std::string& what) { Record(what); };
    spawnSystem_ = std::make_unique<Gameplay::EnemySpawnSystem>(Enemies(), Balance());
}

void WaveField::TearDown() {
    spawned.clear();
    ContentField::TearDown();
}

Gameplay::EnemySpawnPoint& WaveField::AddSpawnPoint(const std::string& name, engine::Vector3 at, float yaw) {
    engine::Node& node = MakeNode(name, at);
    node.SetRotation(engine::Quaternion::Euler(0, yaw, 0));
    return node.AddComponent<Gameplay::EnemySpawnPoint>();
}

EnemyWave WaveField::Wave(Gameplay::EnemySpawnPoint& point, float wait, float interval, float next,
                          std::vector<UnitPicking> pickings) {
    EnemyWave wave;
    wave._waitingTimeBeforeSpawn = wait;
    wave._spawnInterval = interval;
    wave._intervalToNextWave = next;
    wave._spawnPoint = &point;
    // A single picking goes into _unitPicking with the picking type left at its default; several,
    // or none at all, go into the list as Multiple.
    if (pickings.size() == 1) {
        wave._unitPicking = pickings.front();
    } else {
        wave._unitPickingType = Gameplay::UnitPickingType::Multiple;
        wave._unitPickings = std::move(pickings);
    }
    return wave;
}

void WaveField::Start(std::vector<EnemyWave> list) {
    engine::Node& node = MakeNode("Waves", {});
    waves = &node.AddComponent<Gameplay::EnemyWaveSystem>();
    waves->_waves = std::move(list);
    waves->Construct(*spawnSystem_, &pointers, &bar);
    waves->OnAttackExpected.Subscribe(
        [this](Gameplay::EnemySpawnPoint& p) { Record("expected " + p.GetNode().Name()); });
    waves->OnWaveSpawned.Subscribe([this] { Record("wave spawned"); });
    waves->OnEnemyDied.Subscribe(
        [this](Enemy& e) { Record("died " + std::string(ToString(e.AgentType()))); });
    waves->OnAllEnemiesDestroyed.Subscribe([this] { Record("all destroyed"); });
    // Frame is called directly instead of Step, so the counter stays at 0 and what the level start
    // triggers is logged as "@0".
    Frame();  // the system wakes before the level's phases reach it
    // Enemies already listed are skipped, so spawned holds only those that appear from here on.
    seen_ = Enemy::List.size();
    waves->OnLevelLoaded();
    waves->OnLevelStarted();
}

void WaveField::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // Counted before the frame runs, so events raised during it carry its own number.
        ++frame;
        Frame();
        // Relies on new enemies being appended and earlier ones keeping their index.
        for (; seen_ < Enemy::List.size(); ++seen_) {
            Enemy* enemy = Enemy::List[seen_];
            spawned.push_back(enemy);
            const engine::Node& point = *enemy->GetNode().Parent();
            arrivals.push_back({enemy->GetNode().Position() - point.Position(),
                                engine::Quaternion::Angle(enemy->GetNode().Rotation(), point.Rotation())});
            Record("spawn " + std::string(ToString(Enemy::List[seen_]->AgentType())));
        }
        // Only a change is logged, and after the frame's own events: "wave spawned@690" comes
        // before "spawning ended@690".
        if (waves && waves->SpawnProcess() != spawning_) {
            spawning_ = waves->SpawnProcess();
            Record(spawning_ ? "spawning started" : "spawning ended");
        }
    }
}

int WaveField::FrameOf(const std::string& what) const {
    const std::vector<int> frames = FramesOf(what);
    return frames.empty() ? -1 : frames.front();
}

std::vector<int> WaveField::FramesOf(const std::string& what) const {
    std::vector<int> frames;
    // The text has to match from the start of an entry, and the number follows the last @, so
    // "mark Gate@60" gives 60. Beware of short prefixes: "spawn" also matches "spawning started",
    // while "spawn " with its space does not.
    for (const std::string& entry : log)
        if (entry.rfind(what, 0) == 0) frames.push_back(std::stoi(entry.substr(entry.rfind('@') + 1)));
    return frames;
}

}  // namespace wavetest
