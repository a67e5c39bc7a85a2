/*
 * Writes a miniature game to a temp folder and runs the real composition root on it. The
 * constructor points the process-wide state (application, store, content root, services) at this
 * fixture and writes the content, which a test may still edit before Boot creates the runtime and
 * loads the first scene. From then on the level manager's signals raise the counters in
 * SceneUIDouble, and WaitForLoad steps frames until they show the load it wants. Win and Lose end
 * a level from inside, through its wave system and its Shelter. The destructor drops the runtime
 * first and then undoes the global state.
 */
#include "tests/game/levelflow/LevelFlowFixture.h"

#include <nlohmann/json.hpp>

#include "engine/di/Container.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/runtime/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/content/ContentRoot.h"
#include "game/gameplay/level/Level.h"
#include "game/gameplay/obstacles/Shelter.h"
#include "game/gameplay/waves/EnemyWaveSystem.h"
#include "game/infrastructure/LevelManagerController.h"
#include "game/infrastructure/SceneBasedLevelManager.h"
#include "game/infrastructure/ScenesContainer.h"
#include "game/infrastructure/TemplatesContainer.h"
#include "game/infrastructure/installers/CompositionRoot.h"
#include "game/infrastructure/installers/MonoInstaller.h"
#include "game/infrastructure/services/LevelFlowServices.h"
#include "game/progression/GameBalanceConfig.h"
#include "game/progression/ResourceHandler.h"
#include "game/publisher/PublisherStatics.h"
#include "tests/game/entities/factories/ContentField.h"

namespace levelflow {

using nlohmann::json;

// ---- doubles ---------------------------------------------------------------------------------

void SceneUIDouble::Init(Infrastructure::LevelManagerController& controller) {
    ++initCalls;
    // Kept so that OnDestroy can unsubscribe from the same manager that was subscribed to here.
    manager_ = controller.Current();
    controller.Current()->OnLevelLoaded.Subscribe(this, &SceneUIDouble::ProcessLevelLoaded);
    controller.Current()->OnLevelCompleted.Subscribe(this, &SceneUIDouble::ProcessLevelCompleted);
    controller.Current()->OnLevelNotPassed.Subscribe(this, &SceneUIDouble::ProcessLevelLose);
}

void SceneUIDouble::ProcessLevelLoaded() {
    ++loaded;
    Gameplay::Level* level = manager_ ? manager_->CurrentLevel() : nullptr;
    // Once false it stays false, so a test can check it at the end and still catch one early
    // signal among several. A missing manager or level counts as not loaded.
    levelWasLoadedOnSignal = levelWasLoadedOnSignal && level && level->IsLoaded();
}

void SceneUIDouble::OnDestroy() {
    // The manager may be gone before this component when a scene is torn down, and then there is
    // nothing left to unsubscribe from.
    if (auto* m = manager_.Get()) {
        m->OnLevelLoaded.Unsubscribe(this, &SceneUIDouble::ProcessLevelLoaded);
        m->OnLevelCompleted.Unsubscribe(this, &SceneUIDouble::ProcessLevelCompleted);
        m->OnLevelNotPassed.Unsubscribe(this, &SceneUIDouble::ProcessLevelLose);
    }
}

void AdsDouble::InterstitialShow(std::function<void()> closed, const std::string& placeName) {
    placements.push_back(placeName);
    // A held ad stays open until the test calls pending itself. The return also skips closeTwice,
    // which applies to ads that close at once.
    if (hold) {
        pending = closed;
        return;
    }
    closed();
    if (closeTwice) closed();
}

int AnalyticsDouble::Count(const std::string& prefix) const {
    int n = 0;
    // Searching backwards from position 0 can match only at the start, so "LevelWin" counts
    // "LevelWin 3" but not a call that has the word further on. A prefix ending in "L1" would
    // count L10 as well.
    for (const auto& c : calls) n += c.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

// The two counters differ in use: live falls again in the destructor and shows whether systems
// were released, while created keeps growing until the next fixture resets it.
RecordingSystem::RecordingSystem(std::string n) : name(std::move(n)) {
    ++live;
    ++created;
    Record("created");
}

void RecordingSystem::Record(const std::string& phase) {
    // Gives entries such as "A.created", in one log for both systems, so their order relative to
    // each other can be checked.
    std::string entry = name;
    entry += '.';
    entry += phase;
    log.push_back(std::move(entry));
}

std::string LevelFlowFixture::LevelName(int index) {
    std::string name = "L";
    name += std::to_string(index);
    return name;
}

RecordingSystem::~RecordingSystem() {
    --live;
}

void RecordingSystem::OnLevelLoaded() {
    Record("loaded");
    // Systems may sample the navigation meshes in their loaded phase.
    auto* manager =
        engine::Runtime::Current().Scenes().FindFirstObjectOfType<Infrastructure::LevelManagerController>();
    // Looks the level up through the running scenes, and a missing manager or level leaves the
    // result false.
    Gameplay::Level* level = manager && manager->Current() ? manager->Current()->CurrentLevel() : nullptr;
    // True only if both meshes, for units and for enemies, are built by the time this phase runs.
    // It is set anew at each load.
    navBuiltWhenLoaded = level && level->_unitsNavMeshSurface &&
                         level->_unitsNavMeshSurface->GetNavMesh().HasMesh() &&
                         level->_enemiesNavMeshSurface->GetNavMesh().HasMesh();
}

namespace {

// Binds the two recording systems the way the level installer binds the real ones.
class TestSystemsInstaller : public Infrastructure::Installers::MonoInstaller {
public:
    void InstallBindings(engine::di::Container& c) override {
        c.BindInterfacesAndSelfTo<SystemA, Infrastructure::Systems::ISystem,
                                  Infrastructure::Systems::IFrameUpdateHandler>()
            .AsSingle()
            .NonLazy();
        c.BindInterfacesAndSelfTo<SystemB, Infrastructure::Systems::ISystem,
                                  Infrastructure::Systems::IFrameUpdateHandler>()
            .AsSingle()
            .NonLazy();
    }
};

// ---- content ---------------------------------------------------------------------------------

// One small level; `prefix` is "" for a template and "<root name>/" inside a scene.
json LevelNode(const std::string& name, const std::string& prefix, bool testSystems) {
    // Makes the node paths fit their place: with the prefix "L0/" the path "Waves" becomes
    // "L0/Waves", while a template uses it as it is.
    auto p = [&](const std::string& path) { return prefix + path; };
    // Brace depth matters in these literals: a list made up of pairs that start with a string
    // becomes an object, so an array with one object in it needs an extra pair of braces.
    json components = json::array({
        {{"type", "Level"}, {"_unitsNavMeshSurface", p("Units")}, {"_enemiesNavMeshSurface", p("Enemies")}},
        {{"type", "LevelContext"}},
        {{"type", "LevelInstaller"},
         {"_worldConfigurator", prefix.empty() ? "" : name},
         {"_enemyWaveSystem", p("Waves")}},
    });
    // Goes on the same node as the level's context and its own installer, so the test systems
    // belong to the level and not to the game.
    if (testSystems) components.push_back({{"type", "TestSystemsInstaller"}});
    components.push_back({{"type", "WorldConfigurator"},
                          {"_globalType", "Summer"},
                          {"_variantType", "DirectRoad"},
                          {"_providers", {p("Summer")}}});
    // Collects from its own children alone, which is why the Units and Enemies nodes each get a
    // copy of the ground.
    auto surface = [](int kind) {
        return json{{"type", "NavMeshSurface"},
                    {"_agentTypeId", kind},
                    {"_collectObjects", "Children"},
                    {"_cellSize", 1.0}};
    };
    // The plane is 12 by 12, wider than the 10 units between the Shelter at z -5 and the spawn
    // point at z 5.
    json ground = {
        {"name", "Ground"},
        {"components", {{{"type", "NavMeshSource"}, {"_shape", "Plane"}, {"_size", {12, 1, 12}}}}}};
    // The references above and below must match these node names, so renaming a node here means
    // changing its paths as well. The Waves node has a spawn point but lists no waves, and tests
    // end the level through Win and Lose.
    return {{"name", name},
            {"components", components},
            {"children",
             {{{"name", "Units"}, {"components", {surface(0)}}, {"children", {ground}}},
              {{"name", "Enemies"}, {"components", {surface(1)}}, {"children", {ground}}},
              {{"name", "Summer"},
               {"components",
                {{{"type", "EnvironmentProvider"},
                  {"_globalType", "Summer"},
                  {"_shelter", p("Summer/Shelter")},
                  {"_container", p("Summer")},
                  {"_variants", json::array()}}}},
               {"children",
                {{{"name", "Shelter"},
                  {"position", {0, 0, -5}},
                  {"components",
                   {{{"type", "Health"}, {"_maxAmount", 50}},
                    {{"type", "Shelter"},
                     {"_health", p("Summer/Shelter")},
                     {"_enemyDestination", p("Summer/Shelter/Goal")}}}},
                  {"children",
                   {{{"name", "Goal"}, {"components", {{{"type", "EnemyDestination"}, {"_width", 4}}}}}}}}}}},
              {{"name", "Waves"},
               {"components", {{{"type", "EnemyWaveSystem"}}}},
               {"children",
                {{{"name", "Spawn"},
                  {"position", {0, 0, 5}},
                  {"components", {{{"type", "EnemySpawnPoint"}}}}}}}}}}};
}

void Write(const std::filesystem::path& file, const json& j) {
    testsupport::WriteFile(file, j.dump(2));
}

}  // namespace

// ---- fixture ---------------------------------------------------------------------------------

LevelFlowFixture::LevelFlowFixture(FixtureOptions options)
    : options_(options), content_(dir_.Path() / "content"), data_(dir_.Path() / "data") {
    engine::Log::SetConsoleEnabled(false);
    // Made before the application is built, since its settings name this folder.
    std::filesystem::create_directories(data_);
    engine::ApplicationSettings app;
    app.dataFolder = data_;
    app.linkOpener = "";  // links are recorded, never opened
    application_ = std::make_unique<engine::Application>(app);
    // The current application and store are in place before any runtime exists, so what the game
    // starts up finds them.
    engine::Application::SetCurrent(application_.get());
    engine::KeyValueStore::SetCurrent(&store_);
    // Static state outlives a test within one process, so it is reset here as well as in the
    // destructor. The resets after the content root is set make the next use start from this
    // fixture's files.
    ResourceHandler::ForgetCounters();
    game::SetContentRoot(content_);
    contenttest::ContentRootScope::Reset();
    Infrastructure::ScenesContainer::ResetInstance();
    Infrastructure::TemplatesContainer::ResetInstance();
    // With the real publisher layer the start scene brings its own ads and analytics, so those
    // doubles stay out. The rating double is installed either way.
    if (!options_.publisher) {
        Infrastructure::LevelFlowServices::SetAds(&ads);
        Infrastructure::LevelFlowServices::SetAnalytics(&analytics);
    }
    Infrastructure::LevelFlowServices::SetRateUs(&rateUs);
    Publisher::ResetPublisherStatics();
    // The live count is not reset, as it goes down by itself when systems are destroyed.
    RecordingSystem::log.clear();
    RecordingSystem::created = 0;
    WriteContent();
}

LevelFlowFixture::~LevelFlowFixture() {
    // Goes first, because tearing down the scenes still runs game code, such as OnDestroy and the
    // unloading phase, that may use the application, the store and the services cleared below.
    runtime_.reset();
    Publisher::ResetPublisherStatics();
    engine::Application::SetCurrent(nullptr);
    // These pointed at members of this fixture and would dangle once it is gone.
    Infrastructure::LevelFlowServices::SetAds(nullptr);
    Infrastructure::LevelFlowServices::SetAnalytics(nullptr);
    Infrastructure::LevelFlowServices::SetRateUs(nullptr);
    contenttest::ContentRootScope::Reset();
    Infrastructure::ScenesContainer::ResetInstance();
    Infrastructure::TemplatesContainer::ResetInstance();
    ResourceHandler::ForgetCounters();
    engine::KeyValueStore::SetCurrent(nullptr);
}

void LevelFlowFixture::WriteContent() {
    std::filesystem::create_directories(content_);
    // The game's own balance, entity tables, templates and animation: the level scopes make the
    // real factories from them.
    const auto real = testsupport::SourceDir() / "content";
    // The recursive part matters for the folders below; for the single file only the choice to
    // overwrite counts.
    constexpr auto overwrite =
        std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive;
    std::filesystem::copy_file(real / "balance.json", content_ / "balance.json", overwrite);
    for (const char* folder : {"entities", "templates", "animation", "cards"})
        std::filesystem::copy(real / folder, content_ / folder, overwrite);
    json scenes = json::array(), templates = json::array();
    // Each level is written twice, as a scene and as a template under the same name, so a test can
    // switch the manager kind and expect the same levels.
    for (int i = 0; i < options_.levels; ++i) {
        std::string name = LevelName(i);
        std::string sceneFile = "scenes/" + name + ".json";
        std::string templateFile = "levels/" + name + ".json";
        // A scene file wraps the level in a list of nodes, so its paths start at the level's root;
        // the template file is the level node itself.
        Write(content_ / sceneFile,
              {{"name", name}, {"nodes", {LevelNode(name, name + "/", options_.testSystems)}}});
        Write(content_ / templateFile, LevelNode(name, "", options_.testSystems));
        scenes.push_back({{"path", sceneFile}, {"name", name}});
        templates.push_back({{"name", name}, {"file", templateFile}});
    }
    // The two index files list the levels in number order, L0 first, with debugging off so that no
    // single level is forced.
    Write(content_ / "levels" / "scenes.json",
          {{"isDebug", false}, {"debugSceneLevel", ""}, {"scenes", scenes}});
    Write(content_ / "levels" / "templates.json",
          {{"isDebug", false}, {"debugLevel", nullptr}, {"levels", templates}});
    json startNodes = {{{"name", "Loader"}, {"components", {{{"type", "Loader"}}}}}};
    // The real publisher content is copied first and the node that uses it is added to the start
    // scene beside the loader. The ad timers come from the options, so a test can choose how long
    // it has to wait for them.
    if (options_.publisher) {
        std::filesystem::copy(real / "publisher", content_ / "publisher", overwrite);
        startNodes.push_back({{"name", "Publisher"},
                              {"components",
                               {{{"type", "StudioSettings"}},
                                {{"type", "VelmoraLauncher"}},
                                {{"type", "MyAnalyticsManager"}},
                                {{"type", "LevelLengthTimer"}},
                                {{"type", "MyVelmora"}},
                                {{"type", "MyAdsManager"},
                                 {"interstitialFirstTimer", options_.interstitialFirstTimer},
                                 {"interstitialLoopTimer", options_.interstitialLoopTimer},
                                 {"interstitialCloseTimeout", options_.interstitialCloseTimeout}}}}});
    }
    Write(content_ / "start.json", {{"name", "Start"}, {"nodes", startNodes}});
    const bool scenesKind = options_.kind == Infrastructure::LevelManagerBaseType::Scenes;
    // Nodes refer to each other by name here: the main controller finds the UI double and the
    // level managers, and the template manager finds Holder. Holder stands at x 100, away from the
    // origin, so a level placed under it has world positions that differ from its local ones.
    Write(
        content_ / "game.json",
        {{"name", "Game"},
         {"nodes",
          {{{"name", "Context"},
            {"components",
             {{{"type", "GameContext"}}, {{"type", "GameInstaller"}}, {{"type", "ConfigsInstaller"}}}}},
           // Both managers: the controller keeps the chosen one and destroys the other.
           {{"name", "Levels"},
            {"components",
             {{{"type", "LevelManagerController"}, {"_baseType", scenesKind ? "Scenes" : "Templates"}},
              {{"type", "TemplateBasedLevelManager"},
               {"_levelRandomizerAfterAllLevelsCompleted", options_.randomizer},
               {"_levelParent", "Holder"}},
              {{"type", "SceneBasedLevelManager"},
               {"_levelRandomizerAfterAllLevelsCompleted", options_.randomizer}}}}},
           {{"name", "Holder"},
            {"position", {100, 0, 0}},
            {"components", {{{"type", "TemplateBasedLevelHolder"}}}}},
           {{"name", "UI"}, {"components", {{{"type", "SceneUIDouble"}}}}},
           {{"name", "Main"},
            {"components",
             {{{"type", "MainController"}, {"_sceneUI", "UI"}, {"_levelManagerController", "Levels"}}}}}}}});
}

void LevelFlowFixture::Boot() {
    runtime_ = std::make_unique<engine::Runtime>();
    // Component types must be registered before a scene is loaded, because the content names them
    // as text. The two test types come on top of the game's own.
    game::RegisterGameComponents();
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<SceneUIDouble>("SceneUIDouble");
    registry.Register<TestSystemsInstaller>("TestSystemsInstaller");
    // Attached before the first scene loads, so that scene is already composed by it.
    Infrastructure::Installers::CompositionRoot::Attach(*runtime_);
    std::vector<engine::SceneDefinition> build{{"Start", (content_ / "start.json").string(), nullptr},
                                               {"Game", (content_ / "game.json").string(), nullptr}};
    // The level scenes are listed for the template kind too, where they go unused.
    for (int i = 0; i < options_.levels; ++i) {
        std::string name = LevelName(i);
        build.push_back({name, game::ContentFile("scenes/" + name + ".json"), nullptr});
    }
    runtime_->Scenes().SetBuildList(std::move(build));
    // Index 0 is the start scene, the first entry of the list above.
    runtime_->Scenes().LoadSceneImmediate(0);
}

void LevelFlowFixture::Frames(int count) {
    runtime_->Run(count);
}

bool LevelFlowFixture::RunUntil(const std::function<bool()>& done, int limit) {
    // The condition is tested before each step, so one that already holds costs no frame. The
    // default limit of 120 steps is two seconds of game time.
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        runtime_->Step(1.0f / 60.0f);
    }
    // Marks the test as failed but does not stop it, so the caller still gets a result and can use
    // it to leave early.
    ADD_FAILURE() << "condition not reached in " << limit << " frames";
    return done();
}

void LevelFlowFixture::WaitForLoad() {
    if (!runtime_) Boot();
    // Counts the loads waited for, not those seen since the call. The first wait wants a count of
    // 1, the next 2, so a load that finished before the call is not missed. Call it once for each
    // load, or the later waits fall behind.
    const int want = ++loadsSeen_;
    RunUntil([&] {
        // There is no UI double while the start scene is running, so the lookup gives null for the
        // first frames.
        auto* ui = runtime_->Scenes().FindFirstObjectOfType<SceneUIDouble>();
        return ui && ui->loaded >= want;
    });
}

Infrastructure::LevelManagerBase& LevelFlowFixture::Manager() const {
    // Neither this nor the accessors built on it check for null, so they need the game scene, and
    // for the level a finished load; call WaitForLoad first.
    return *runtime_->Scenes().FindFirstObjectOfType<Infrastructure::LevelManagerController>()->Current();
}

Gameplay::Level& LevelFlowFixture::CurrentLevel() const {
    return *Manager().CurrentLevel();
}

Gameplay::EnemyWaveSystem& LevelFlowFixture::Waves() const {
    return *CurrentLevel().GetNode().GetComponentInChildren<Gameplay::EnemyWaveSystem>();
}

SceneUIDouble& LevelFlowFixture::UI() const {
    return *runtime_->Scenes().FindFirstObjectOfType<SceneUIDouble>();
}

std::string LevelFlowFixture::CurrentLevelName() const {
    return CurrentLevel().GetNode().Name();
}

void LevelFlowFixture::Win() {
    // Raises the wave system's own event, so the level is won without an enemy having spawned.
    Waves().OnAllEnemiesDestroyed.Raise();
}

void LevelFlowFixture::Lose() {
    // The Shelter is written with 50 health, so 1000 destroys it in one blow and the loss takes
    // the game's normal path.
    CurrentLevel().GetNode().GetComponentInChildren<Gameplay::Entities::Shelter>()->TakeDamage(1000);
}

}  // namespace levelflow
