#pragma once
// A level manager loads the level at the saved index, tells its listeners how the level went, and
// on a win advances and saves the player level and the level index. Two kinds exist (scenes added
// to the game scene, or templates under a holder); they share the rules here.
#include "engine/core/Event.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"
#include "game/common/RandomNoRepeat.h"

namespace Gameplay {
class Level;
}

namespace Infrastructure {

class LevelManagerBase : public engine::Component {
public:
    engine::Event<> OnLevelCompleted;  // the level was won; the index has advanced already
    engine::Event<> OnLevelNotPassed;  // the level was lost
    engine::Event<> OnLevelLoaded;     // the level is loaded and its own loaded phase has run

    // Editor-set: once every level was completed, pick the following levels at random.
    bool _levelRandomizerAfterAllLevelsCompleted = false;
    RandomNoRepeat RandomLevelNumber;

    // The loaded level; null before the first load and once it is gone.
    Gameplay::Level* CurrentLevel() const { return _currentLevel.Get(); }
    int CurrentLevelIndex() const { return _currentLevelIndex; }
    // The number of levels in this manager's list.
    virtual int LevelCount() = 0;

    // Loads the level at the saved index (the previous level is unloaded first).
    virtual void LoadLevel() = 0;
    // Loads the level at `id` of the list; the saved index is not touched (developer tools).
    virtual void LoadLevel(int id) = 0;
    virtual void UnloadLevel(bool editor) = 0;
    virtual void IncreaseLevelNumber();

    void Start() override;
    void OnDestroy() override;

protected:
    // Subscribes the completed and losing handlers to the current level.
    void ListenToCurrentLevel();
    void StopListeningToCurrentLevel();
    // The level is about to go away: its systems hear the unloading phase, its handlers are dropped.
    void ReleaseCurrentLevel();

    engine::Ref<Gameplay::Level> _currentLevel;
    int _currentLevelIndex = 0;

private:
    void CurrentLevel_OnLevelCompleted();
    void CurrentLevel_OnLevelLosing();
};

}  // namespace Infrastructure
