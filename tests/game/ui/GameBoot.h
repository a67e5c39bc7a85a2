#pragma once
// The program's game, booted on the real content and a progress file of its own (so a second
// boot on the same file is a restart of the program), with the pointer driven frame by frame:
// taps on the windows' elements by their node paths, as a player's finger would land.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/input/PointerEvent.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/KeyValueStore.h"

namespace Gameplay {
class Level;
}
namespace Infrastructure {
class LevelManagerBase;
}

namespace uitest {

class GameBoot {
public:
    // Writes progress as a player past the tutorial has it into the store file (with upgrades not
    // offered, the second and third stages are still to come).
    static void SeedProgress(const std::filesystem::path& storeFile, int money, bool upgradesOffered,
                             int playerLevel);
    // Opens (or creates) the store file and boots to the saved level, its game window shown.
    // `beforeBoot` runs on the new runtime before the first scene loads (a test that draws gives
    // it its render backend there).
    explicit GameBoot(const std::filesystem::path& storeFile,
                      const std::function<void(engine::Runtime&)>& beforeBoot = {});
    ~GameBoot();

    void Frames(int count);
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }
    // Press and release on the centre of the element at `path` ("GameWindow/Play"), then a few frames.
    void Tap(const std::string& path);
    void TapAt(engine::Vector2 screen);
    // Press on one point and release on another.
    void Drag(engine::Vector2 from, engine::Vector2 to);
    // One pointer event each, and one frame: a stroke drawn step by step.
    void Press(engine::Vector2 p);
    void MoveTo(engine::Vector2 p);
    void Release(engine::Vector2 p);
    engine::Node* Find(const std::string& path) const;
    engine::Vector2 Centre(const std::string& path) const;
    std::string TextOf(const std::string& path) const;
    bool Visible(const std::string& window) const;  // shown and fully faded in
    // Steps until `window` is Visible (4 s at most); false if it never was.
    bool WaitFor(const std::string& window);
    // Kills every enemy as it comes until the level is won (4 game minutes at most).
    void WinLevel();

    Infrastructure::LevelManagerBase& Manager() const;
    Gameplay::Level& Level() const;
    int Loads() const { return loads_; }
    int Wins() const { return wins_; }
    int Losses() const { return losses_; }

    engine::KeyValueStore& Store() { return *store_; }
    engine::Runtime& Runtime() { return *runtime_; }

private:
    struct Source;
    std::unique_ptr<engine::KeyValueStore> store_;
    std::unique_ptr<engine::KeyValueStore::CurrentScope> scope_;
    std::unique_ptr<engine::Runtime> runtime_;
    Source* source_ = nullptr;  // owned by the input system
    int loads_ = 0, wins_ = 0, losses_ = 0;
};

}  // namespace uitest
