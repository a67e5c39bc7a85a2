#pragma once
// A level of the real content played headless through the pointer alone, as a player plays it:
// the saved progress puts the player on the level with the tutorial done. The scripted player taps
// play, then every second or so taps an affordable drawing card and strokes it across the field in
// front of the Shelter, lane after lane; or the game's own autoplayer plays. Every decision reads
// only the simulation (and the autoplayer its own generator), so a seed gives the same run, frame
// for frame.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>

#include "bench/support/BenchDataFolder.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/input/PointerEvent.h"
#include "engine/storage/KeyValueStore.h"

namespace engine {
class Runtime;
class ScriptedInputSource;
}  // namespace engine
namespace Gameplay {
class Level;
}
class Autoplayer;
namespace UI {
class GameWindow;
}

namespace benchapp {

class LevelPlay {
public:
    static constexpr float kFrame = 1.0f / 60.0f;
    enum class Player { Scripted, Autoplayer };

    // `levelIndex`: zero-based place in the level list.
    LevelPlay(int levelIndex, std::uint32_t seed, Player player = Player::Scripted);
    ~LevelPlay();

    // The player's pointer event for this frame, if any, then one fixed frame.
    void Step() {
        Act();
        Frame();
    }
    // The scripted player's turn before a frame: it looks at the game and queues its next pointer
    // event. Not the game's work (the autoplayer's looks are: it acts inside the frame).
    void Act();
    // The last Act queued a pointer event (a tap, a stroke's press, move or release).
    bool Touched() const { return touched_; }
    // One fixed frame of the game.
    void Frame();
    bool Over() const { return won_ || lost_; }
    bool Won() const { return won_; }
    // Tapped play and no result yet: the frames of the fight itself.
    bool InBattle() const;
    int Frames() const { return frames_; }
    int Strokes() const;
    engine::Runtime& Runtime() { return *runtime_; }
    // Living units and enemies on the field.
    std::size_t AgentsOnField() const;
    // Enemies spawned and objects placed so far in the level.
    int EnemiesSpawned() const;
    int ObjectsPlaced() const;

private:
    void Think();
    void Tap(engine::Vector2 at);
    void StrokeAcross(engine::Vector3 from, engine::Vector3 to, int moves);
    Gameplay::Level* CurrentLevel() const;

    // The player's data in a fresh folder of its own, as the game keeps it: a store file, the
    // publisher kit's records.
    benchsupport::BenchDataFolder dataFolder_{"play"};
    engine::KeyValueStore store_{dataFolder_.Path() / "progress.db"};
    engine::KeyValueStore::CurrentScope storeScope_{store_};
    std::unique_ptr<engine::Runtime> runtime_;
    engine::ScriptedInputSource* input_ = nullptr;  // the scripted player's
    Autoplayer* autoplayer_ = nullptr;
    std::deque<engine::PointerEvent> pending_;
    Gameplay::Level* level_ = nullptr;
    UI::GameWindow* window_ = nullptr;
    bool won_ = false, lost_ = false, touched_ = false;
    int frames_ = 0, strokes_ = 0, turn_ = 0, nextThought_ = 0;
};

}  // namespace benchapp
