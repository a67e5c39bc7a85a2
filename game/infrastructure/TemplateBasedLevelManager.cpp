/*
 * Runs one template-built level at a time. Awake has to come first, as it sets the template list
 * that both LoadLevel overloads read and fills the template library. Each overload removes the old
 * level, picks a template and passes it to LoadLevelTemplate, which instantiates it under the
 * holder and subscribes to the new level's loaded event. When that event fires, LevelLoaded ends
 * the subscription and raises the manager's own OnLevelLoaded.
 */
#include "game/infrastructure/TemplateBasedLevelManager.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/TemplateLibrary.h"
#include "game/gameplay/level/Level.h"
#include "game/infrastructure/TemplateBasedLevelHolder.h"
#include "game/infrastructure/TemplatesContainer.h"
#include "game/infrastructure/installers/GameContext.h"
#include "game/infrastructure/installers/LevelContext.h"
#include "game/progression/Statistics.h"

namespace Infrastructure {

void TemplateBasedLevelManager::Construct(engine::di::Container& instantiator) {
    _instantiator = &instantiator;
}

void TemplateBasedLevelManager::Awake() {
    // A plain pointer to the shared list is kept, so TemplatesContainer::ResetInstance must not be
    // called while this manager is still in use.
    _templatesContainer = &TemplatesContainer::Instance();
    _templatesContainer->LoadInto(engine::Runtime::Current().Service<engine::TemplateLibrary>());
    // A manager added at run time (the controller's choice of kind) was not injected with the
    // scene: it takes the game scope then.
    if (!_instantiator) _instantiator = Installers::GameContext::Current();
}

int TemplateBasedLevelManager::LevelCount() {
    return static_cast<int>(_templatesContainer->Levels().size());
}

void TemplateBasedLevelManager::LoadLevel() {
    UnloadLevel(false);
    _currentLevelIndex = Statistics::CurrentLevelIndex();
    // The debug template bypasses the range check, while _currentLevelIndex still holds the saved
    // index.
    if (_templatesContainer->isDebug) {
        LoadLevelTemplate(_templatesContainer->debugLevel);
        return;
    }
    const int count = LevelCount();
    // The saved index is left as it is: a longer list in a later build may hold it again.
    if (_currentLevelIndex >= count || _currentLevelIndex < 0) {
        // With five templates, a saved 7 becomes 4 and a saved -2 becomes 0.
        const int clamped = _currentLevelIndex < 0 ? 0 : count - 1;
        engine::Log::Warning("Saved level index {} is outside the {} level templates; loading level {}",
                             _currentLevelIndex, count, clamped);
        _currentLevelIndex = clamped;
    }
    LoadLevelTemplate(_templatesContainer->Levels()[static_cast<std::size_t>(_currentLevelIndex)]);
}

void TemplateBasedLevelManager::LoadLevel(int id) {
    // Unloading comes before the id check, so a rejected id leaves no level loaded.
    UnloadLevel(false);
    if (id < 0 || id >= LevelCount()) {
        engine::Log::Error("There is no level template {} (the list has {})", id, LevelCount());
        return;
    }
    LoadLevelTemplate(_templatesContainer->Levels()[static_cast<std::size_t>(id)]);
}

void TemplateBasedLevelManager::LoadLevelTemplate(const LevelTemplate& level) {
    TemplateBasedLevelHolder* holder = _levelParent.Get();
    // When both are missing, the message names the level holder.
    if (!holder || !_instantiator) {
        engine::Log::Error("Level manager '{}' has no {}", GetNode().Name(),
                           holder ? "game scope" : "level holder");
        return;
    }
    engine::Node& parent = holder->GetNode();
    auto inject = Installers::LevelContext::MakeInjector(*_instantiator);
    engine::Node& root = engine::Runtime::Current().Service<engine::TemplateLibrary>().Instantiate(
        level.name, &parent, parent.Position(), parent.Rotation(), &inject);
    _currentLevel = root.GetComponent<Gameplay::Level>();
    if (Gameplay::Level* current = _currentLevel.Get())
        current->OnLevelLoaded.Subscribe(this, &TemplateBasedLevelManager::LevelLoaded);
}

void TemplateBasedLevelManager::LevelLoaded() {
    if (Gameplay::Level* level = _currentLevel.Get())
        level->OnLevelLoaded.Unsubscribe(this, &TemplateBasedLevelManager::LevelLoaded);
    // Runs before the raise, so whatever it sets up is in place when OnLevelLoaded handlers run.
    ListenToCurrentLevel();
    OnLevelLoaded.Raise();
}

void TemplateBasedLevelManager::UnloadLevel(bool editor) {
    Gameplay::Level* level = _currentLevel.Get();
    if (!level) return;
    // Matters when the level is unloaded before it has reported itself loaded; after LevelLoaded
    // has run, the subscription is already gone.
    level->OnLevelLoaded.Unsubscribe(this, &TemplateBasedLevelManager::LevelLoaded);
    ReleaseCurrentLevel();
    if (editor)
        engine::DestroyImmediate(level->GetNode());
    else
        engine::Destroy(level->GetNode());
    // Once the reference is cleared, a second unload returns at the null check above.
    _currentLevel.Reset();
}

void TemplateBasedLevelManager::OnDestroy() {
    LevelManagerBase::OnDestroy();
    // Destroying the manager does not destroy the level here, so a level that outlives it must not
    // keep a subscription to it.
    if (Gameplay::Level* level = _currentLevel.Get())
        level->OnLevelLoaded.Unsubscribe(this, &TemplateBasedLevelManager::LevelLoaded);
}

}  // namespace Infrastructure
