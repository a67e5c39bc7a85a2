/*
 * Boots the game's first scene on a chosen progress file and steps it at a fixed 60 frames a
 * second, so tests can drive it like a player. The constructor prepares process-wide state, opens
 * the store and makes it current, builds the runtime, then steps until the game window shows.
 * Gestures queue pointer events in a source owned by the input system, and the frames stepped
 * afterwards deliver them. Level events raise the counters that WinLevel and the tests read.
 * Progress has to be seeded before construction, because the constructor opens the same file.
 */
#include "tests/game/ui/GameBoot.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <deque>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/IInputSource.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "engine/storage/JsonView.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/BuildListLoader.h"
#include "game/content/ContentRoot.h"
#include "game/gameplay/entities/Enemy.h"
#include "game/gameplay/level/Level.h"
#include "game/infrastructure/LevelManagerBase.h"
#include "game/infrastructure/LevelManagerController.h"
#include "game/infrastructure/ScenesContainer.h"
#include "game/infrastructure/TemplatesContainer.h"
#include "game/infrastructure/installers/CompositionRoot.h"
#include "game/progression/ResourceHandler.h"
#include "game/ui/CanvasGroupBased.h"
#include "tests/game/combat/RealContentBoot.h"
#include "tests/game/entities/factories/ContentField.h"
#include "tests/support/TutorialStages.h"

namespace uitest {

namespace {

// Given both to the fixed delta time and to each Step, so the two stay equal.
constexpr float kFrame = 1.0f / 60.0f;
}  // namespace

// Hands out the queued events one frame at a time.
struct GameBoot::Source final : engine::IInputSource {
    // One inner list per poll. Events that must be seen on separate frames therefore go in as
    // separate lists.
    std::deque<std::vector<engine::PointerEvent>> frames;
    void Poll(const engine::InputClock&, engine::IPointerSink& sink) override {
        if (frames.empty()) return;
        for (const engine::PointerEvent& e : frames.front()) sink.Feed(e);
        frames.pop_front();
    }
};

void GameBoot::SeedProgress(const std::filesystem::path& storeFile, int money, bool upgradesOffered,
                            int playerLevel) {
    // This store is local and closed on return, so the GameBoot created later is the one holding
    // the file.
    engine::KeyValueStore store(storeFile);
    store.SetInt("Level", playerLevel);
    // The upgrade window is offered once the deck hint (the second stage) is done.
    testsupport::SaveTutorialStagesDone(store, upgradesOffered ? 3 : 1);
    store.SetInt("IntDataValue Money", money);
    store.Flush();
}

// The shared content, counters and random seed are reset before the runtime exists, so an earlier
// test in the same process can't influence this boot.
GameBoot::GameBoot(const std::filesystem::path& storeFile,
                   const std::function<void(engine::Runtime&)>& beforeBoot) {
    engine::Log::SetConsoleEnabled(false);
    engine::Screen::Reset();
    game::SetContentRoot(contenttest::RealContent());
    contenttest::ResetSharedContent();
    ResourceHandler::ForgetCounters();
    engine::Random::Global().Seed(7);
    engine::Time::SetFixedDeltaTime(kFrame);
    store_ = std::make_unique<engine::KeyValueStore>(storeFile);
    // Makes this store the current one before the runtime and its components are created.
    scope_ = std::make_unique<engine::KeyValueStore::CurrentScope>(*store_);
    runtime_ = std::make_unique<engine::Runtime>();
    contenttest::RegisterAllComponents();
    Infrastructure::Installers::CompositionRoot::Attach(*runtime_);
    auto source = std::make_unique<Source>();
    // Keeps a plain pointer for queuing events, taken before the move because the unique_ptr is
    // empty afterwards.
    source_ = source.get();
    runtime_->Service<engine::InputSystem>().SetSource(std::move(source));
    runtime_->Scenes().SetBuildList(game::LoadBuildList(game::ContentRoot()));
    // The default argument is an empty std::function, and calling that would throw.
    if (beforeBoot) beforeBoot(*runtime_);
    runtime_->Scenes().LoadSceneImmediate(0);
    bool subscribed = false;
    // Up to 240 frames, which is 4 seconds. The loop goes on until the handlers are attached as
    // well as the window shown, since a visible window alone would leave the counters dead.
    for (int i = 0; i < 240 && !(subscribed && Visible("GameWindow")); ++i) {
        if (!subscribed)
            if (auto* c = runtime_->Scenes().FindFirstObjectOfType<Infrastructure::LevelManagerController>();
                c && c->Current()) {
                // These handlers capture this, so the runtime has to go before the counters do;
                // the destructor resets it first.
                c->Current()->OnLevelLoaded.Subscribe([this] { ++loads_; });
                c->Current()->OnLevelCompleted.Subscribe([this] { ++wins_; });
                c->Current()->OnLevelNotPassed.Subscribe([this] { ++losses_; });
                subscribed = true;
                // A level that finished loading before the subscription has already raised its
                // event, so it is counted by hand.
                if (c->Current()->CurrentLevel() && c->Current()->CurrentLevel()->IsLoaded()) ++loads_;
            }
        runtime_->Step(kFrame);
    }
    EXPECT_TRUE(Visible("GameWindow")) << "the game window did not open";
}

// The order matters: the runtime goes while the store is still current, the flush then includes
// what its teardown wrote, and the scope ends before the store it refers to.
GameBoot::~GameBoot() {
    runtime_.reset();
    store_->Flush();
    scope_.reset();
    store_.reset();
    contenttest::ResetSharedContent();
    ResourceHandler::ForgetCounters();
}

void GameBoot::Frames(int count) {
    for (int i = 0; i < count; ++i) runtime_->Step(kFrame);
}

// "GameWindow/Play" splits into the root "GameWindow" and the child path "Play"; a path without a
// slash names a root. The first scene with a matching root decides the result, even if the child
// is not found there.
engine::Node* GameBoot::Find(const std::string& path) const {
    const std::size_t slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    auto& scenes = runtime_->Scenes();
    for (std::size_t i = 0; i < scenes.SceneCount(); ++i)
        if (engine::Node* root = scenes.GetSceneAt(i).FindRoot(rootName))
            return slash == std::string::npos ? root : root->Find(path.substr(slash + 1));
    return nullptr;
}

// A missing node records a test failure but still returns a default vector, so the caller carries
// on.
engine::Vector2 GameBoot::Centre(const std::string& path) const {
    engine::Node* node = Find(path);
    EXPECT_NE(node, nullptr) << path;
    const auto* rect = node ? node->GetComponent<engine::RectTransform>() : nullptr;
    return rect ? rect->ScreenRect().Center() : engine::Vector2{};
}

std::string GameBoot::TextOf(const std::string& path) const {
    engine::Node* node = Find(path);
    const auto* text = node ? node->GetComponent<engine::Text>() : nullptr;
    // The marker names the path, so a failed text comparison shows which element was absent.
    return text ? text->GetText() : std::string("<no text at " + path + ">");
}

bool GameBoot::Visible(const std::string& window) const {
    engine::Node* node = Find(window);
    const auto* panel = node ? node->GetComponent<UI::CanvasGroupBased>() : nullptr;
    const auto* group = panel ? panel->Group() : nullptr;
    // Alpha below 1 means the fade is still running, so a window halfway in does not count yet.
    return panel && panel->IsShown() && group && group->Alpha() >= 1.0f && group->BlocksTouches() &&
           node->ActiveInHierarchy();
}

bool GameBoot::WaitFor(const std::string& window) {
    for (int i = 0; i < 240 && !Visible(window); ++i) Frames(1);
    return Visible(window);
}

void GameBoot::WinLevel() {
    using Gameplay::Entities::Enemy;
    // 60 * 240 = 14400 frames. wins_ counts from boot, so a call after a win returns at once.
    for (int i = 0; i < 60 * 240 && wins_ == 0; ++i) {
        for (Enemy* enemy : Enemy::List)
            if (!enemy->IsDead() && enemy->GetNode().ActiveInHierarchy()) enemy->TakeDamage(100000);
        Frames(1);
    }
}

void GameBoot::TapAt(engine::Vector2 p) {
    using T = engine::PointerEventType;
    source_->frames.push_back({{T::Down, p}});
    source_->frames.push_back({{T::Up, p}});
    // Two frames deliver the press and the release, and two more let the game react.
    Frames(4);
}

void GameBoot::Tap(const std::string& path) {
    TapAt(Centre(path));
}

void GameBoot::Drag(engine::Vector2 from, engine::Vector2 to) {
    using T = engine::PointerEventType;
    source_->frames.push_back({{T::Down, from}});
    source_->frames.push_back({{T::Move, to}});
    source_->frames.push_back({{T::Up, to}});
    // Three frames for the events and two to settle.
    Frames(5);
}

void GameBoot::Press(engine::Vector2 p) {
    source_->frames.push_back({{engine::PointerEventType::Down, p}});
    Frames(1);
}

void GameBoot::MoveTo(engine::Vector2 p) {
    source_->frames.push_back({{engine::PointerEventType::Move, p}});
    Frames(1);
}

void GameBoot::Release(engine::Vector2 p) {
    source_->frames.push_back({{engine::PointerEventType::Up, p}});
    Frames(1);
}

// Needs a loaded scene with a controller that has a current manager; both pointers are
// dereferenced unchecked.
Infrastructure::LevelManagerBase& GameBoot::Manager() const {
    auto* controller = runtime_->Scenes().FindFirstObjectOfType<Infrastructure::LevelManagerController>();
    return *controller->Current();
}

Gameplay::Level& GameBoot::Level() const {
    return *Manager().CurrentLevel();
}

}  // namespace uitest
