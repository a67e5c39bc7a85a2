/*
 * Holds the level progression rules shared by the level managers. A derived manager sets
 * _currentLevel and calls ListenToCurrentLevel; the level's completed or losing event then comes
 * back here, is handled once and is passed on to this manager's own listeners.
 */
#include "game/infrastructure/LevelManagerBase.h"

#include "game/gameplay/level/Level.h"
#include "game/infrastructure/services/LevelFlowServices.h"
#include "game/progression/Statistics.h"

namespace Infrastructure {

void LevelManagerBase::Start() {
    const int count = LevelCount();
    RandomLevelNumber.Init(count);
    LevelFlowServices::Report([&](IAnalyticsManager& analytics) {
        analytics.SetUniqueLevelsCount(count);
        analytics.SetLevelsRandomizer(_levelRandomizerAfterAllLevelsCompleted);
    });
}

void LevelManagerBase::OnDestroy() {
    StopListeningToCurrentLevel();
}

// With 5 levels, index 3 goes to 4 by the middle branch. From 4 the last branch runs: the index
// becomes 0, or a random one with the randomizer on, and all levels count as completed. After that
// the randomizer, if on, picks each following index.
void LevelManagerBase::IncreaseLevelNumber() {
    const int count = LevelCount();
    Statistics::SetPlayerLevel(Statistics::PlayerLevel() + 1);
    if (Statistics::AllLevelsCompleted() && _levelRandomizerAfterAllLevelsCompleted) {
        _currentLevelIndex = RandomLevelNumber.GetAvailable();
    } else if (_currentLevelIndex <= count - 2) {
        _currentLevelIndex += 1;
    } else {
        _currentLevelIndex = _levelRandomizerAfterAllLevelsCompleted ? RandomLevelNumber.GetAvailable() : 0;
        Statistics::SetAllLevelsCompleted(true);
    }
    Statistics::SetCurrentLevelIndex(_currentLevelIndex);
}

void LevelManagerBase::ListenToCurrentLevel() {
    if (Gameplay::Level* level = _currentLevel.Get()) {
        level->OnLevelCompleted.Subscribe(this, &LevelManagerBase::CurrentLevel_OnLevelCompleted);
        level->OnLevelLosing.Subscribe(this, &LevelManagerBase::CurrentLevel_OnLevelLosing);
    }
}

void LevelManagerBase::StopListeningToCurrentLevel() {
    if (Gameplay::Level* level = _currentLevel.Get()) {
        level->OnLevelCompleted.Unsubscribe(this, &LevelManagerBase::CurrentLevel_OnLevelCompleted);
        level->OnLevelLosing.Unsubscribe(this, &LevelManagerBase::CurrentLevel_OnLevelLosing);
    }
}

void LevelManagerBase::ReleaseCurrentLevel() {
    if (Gameplay::Level* level = _currentLevel.Get()) {
        // Handlers go first, so nothing the level raises while unloading counts as a win or a
        // loss.
        StopListeningToCurrentLevel();
        level->NotifyUnloading();
    }
}

void LevelManagerBase::CurrentLevel_OnLevelCompleted() {
    // Dropping both handlers first means one load yields one result, even if the level also raises
    // losing afterwards.
    StopListeningToCurrentLevel();
    IncreaseLevelNumber();
    OnLevelCompleted.Raise();
}

void LevelManagerBase::CurrentLevel_OnLevelLosing() {
    StopListeningToCurrentLevel();
    OnLevelNotPassed.Raise();
}

}  // namespace Infrastructure
