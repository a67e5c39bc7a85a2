/*
 * Takes a run from its options to its exit code. Run opens the window if there is one, then Boot
 * checks a replay, loads the content, opens the player's data, wires the input source and loads
 * the first scene. RunFrames steps the runtime itself when headless and otherwise hands it to
 * DesktopLoop; both call AfterFrame, which feeds the level report and can end the run. Saving,
 * reporting and recording follow, in that order. Boot's steps depend on each other and on their
 * sequence, and the destructor takes things down in an order of its own.
 */
#include "app/GameHost.h"

#include "app/CrashTrace.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <system_error>

#include "app/Autoplayer.h"
#include "app/ContentLocation.h"
#include "app/DesktopLoop.h"
#include "app/StopRequest.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/platform/Application.h"
#include "engine/platform/Window.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "engine/storage/JsonView.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/StorageError.h"
#include "game/GameComponents.h"
#include "game/content/BuildListLoader.h"
#include "game/content/ContentRoot.h"
#include "game/content/SharedContent.h"
#include "game/devtools/SimulationHash.h"
#include "game/gameplay/entities/factories/EntityTemplates.h"
#include "game/infrastructure/installers/CompositionRoot.h"

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;

// A variable that is set but empty counts as unset, hence the test of the first character.
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

}  // namespace

GameHost::GameHost(AppOptions options) : options_(std::move(options)) {}

// The order is spelled out because the members' own reverse order would destroy the store before
// the window, and would leave the two current pointers set. The store stays open while the runtime
// goes down, so progress written then still reaches it.
GameHost::~GameHost() {
    runtime_.reset();  // scenes first: their components may still write progress
    window_.reset();   // after the runtime: its GL backend frees GPU objects in this context
    store_.reset();    // flushes
    engine::KeyValueStore::SetCurrent(nullptr);
    engine::Application::SetCurrent(nullptr);
}

std::filesystem::path GameHost::ContentDir() const {
    // A folder given in the options wins over both places FindContentDir would look.
    if (!options_.contentDir.empty()) return options_.contentDir;
    return FindContentDir(RunningProgram(), SHELTERLINE_CONTENT_DIR);
}

// A replay is checked before anything else: a file that cannot reproduce its run touches nothing.
int GameHost::LoadReplay() {
    // Returns 0 for "carry on", also when no replay was asked for; another value is the exit code
    // Boot passes up.
    if (options_.replay.empty()) return 0;
    try {
        replay_ =
            ReplayFile::Load(options_.replay, SHELTERLINE_VERSION, ReplayFile::HashContent(ContentDir()));
    } catch (const ReplayError& e) {
        std::cerr << "shelterline: " << e.what() << "\n";
        return 2;
    }
    // The file's seed and frame count replace those in the options, so this has to run before Boot
    // seeds the random generator and before RunFrames reads the frame limit.
    options_.seed = replay_->seed;
    options_.frames = replay_->frames;
    // Positions are pixels of the screen they were recorded on: replay on that screen.
    if (auto screen = replay_->input.RecordedScreen()) engine::Screen::SetSize(*screen);
    return 0;
}

// Writes what LoadReplay later compares and restores: version, content hash, seed, frame count and
// input. Throws when the file cannot be saved, which Run turns into exit code 2.
void GameHost::SaveRecording() const {
    ReplayFile file;
    file.version = SHELTERLINE_VERSION;
    file.contentHash = ReplayFile::HashContent(ContentDir());
    file.seed = options_.seed;
    // The count of frames really run, since options_.frames may be -1 for no limit, or the run may
    // have stopped early.
    file.frames = static_cast<int>(engine::Time::FrameCount());
    file.input = runtime_->Service<engine::InputSystem>().Recording();
    file.Save(options_.record);
}

// Returns 0 when the first scene is loaded, else an exit code. Content errors are not caught here:
// they pass to Run, which prints them and returns 2.
int GameHost::Boot() {
    if (int code = LoadReplay(); code != 0) return code;
    engine::Random::Global().Seed(options_.seed);

    // Content first, all of it: a broken file must stop the game before anything touches the
    // player's data (not even the data folder is made).
    engine::Log::Message("Content from {}", ContentDir().string());
    // The content root and the component types are set up before the loaders below, which work
    // from them.
    game::SetContentRoot(ContentDir());
    game::RegisterGameComponents();
    runtime_ = std::make_unique<engine::Runtime>();
    Gameplay::Entities::InstallTemplateLoader(*runtime_);  // scenes place UI layouts by name
    runtime_->Scenes().SetBuildList(game::LoadBuildList(ContentDir()));
    game::LoadSharedContent();
    // Goes through the whole build list, although the game starts with scene 0 alone, so that a
    // fault in a later scene shows at start and not in the middle of play.
    for (int i = 0; i < runtime_->Scenes().SceneCountInBuildSettings(); ++i) runtime_->Scenes().CheckScene(i);

    engine::ApplicationSettings settings;
    settings.dataFolder = options_.dataDir;
    settings.linkOpener = options_.headless ? "" : "xdg-open";  // a headless run never opens a browser
    // Storage errors are handled on the spot because Run has no handler for them.
    try {
        application_ = std::make_unique<engine::Application>(settings);
        application_->PrepareDataFolder();
        store_ = std::make_unique<engine::KeyValueStore>(application_->DataFolder() / "progress.db");
    } catch (const engine::StorageError& e) {
        std::cerr << "shelterline: " << e.what() << "\n";
        return 2;
    }
    engine::Application::SetCurrent(application_.get());
    engine::KeyValueStore::SetCurrent(store_.get());

    // A log that cannot be opened costs a warning, not the run. The crash handler is given the
    // file name once the log has opened; until then its trace goes to stderr alone.
    std::error_code ec;
    std::filesystem::create_directories(application_->LogFolder(), ec);
    const std::string logFile = (application_->LogFolder() / "shelterline.log").string();
    if (ec || !engine::Log::OpenFile(logFile))
        engine::Log::Warning("Could not open the log file in {}", application_->LogFolder().string());
    else
        CrashTrace::SetLogFile(logFile);

    Infrastructure::Installers::CompositionRoot::Attach(*runtime_);
    // Subscribed ahead of LoadSceneImmediate below, so the first scene is logged too.
    runtime_->Scenes().SceneLoaded.Subscribe(
        [](engine::Scene& scene) { engine::Log::Message("Scene '{}' loaded", scene.Name()); });
    auto& input = runtime_->Service<engine::InputSystem>();
    if (replay_) input.SetSource(std::make_unique<engine::ScriptedInputSource>(replay_->input));
    if (options_.autoplay) {
        auto autoplayer = std::make_unique<Autoplayer>(*runtime_, options_.seed);
        // Kept as a raw pointer before the move, so AfterFrame can still tell the autoplayer to
        // rest.
        autoplayer_ = autoplayer.get();
        input.SetSource(std::move(autoplayer));
    }
    if (options_.autoplay || replay_) report_ = std::make_unique<LevelReport>(*runtime_);
    // Starts once the input source is chosen and before the first scene loads, so the recording
    // covers the run from its first frame.
    if (!options_.record.empty()) input.StartRecording();
    runtime_->Scenes().LoadSceneImmediate(0);
    return 0;
}

// A negative frame limit means none: the run then ends by AfterFrame, by a signal or, with a
// window, by the player quitting.
int GameHost::RunFrames() {
    if (!window_) {
        for (int frame = 0; (options_.frames < 0 || frame < options_.frames) && !StopRequest::Signal();
             ++frame) {
            runtime_->Step(kHeadlessFrame);
            if (AfterFrame()) break;
            // One line per N frames, on stdout and alone, so two runs compare with diff.
            if (options_.hashEvery > 0 && (frame + 1) % options_.hashEvery == 0)
                std::printf("frame %d hash %016llx\n", frame + 1,
                            static_cast<unsigned long long>(DevTools::SimulationHash(*runtime_)));
        }
        return 0;
    }
    // Filled by position, in the order of DesktopLoop::Settings; the fourth value is its mouse
    // flag, off for autoplay.
    DesktopLoop loop(*runtime_, *window_,
                     {options_.frames, options_.screenshot, started_, !options_.autoplay,
                      [this] { return AfterFrame(); }});
    return loop.Run();
}

bool GameHost::AfterFrame() {
    if (!report_) return false;
    // Tick goes first, so a level that ended in this frame is already among the lines counted
    // below. With levels = 3, Rest is called from the frame that adds the third line until
    // Finished lets the run end.
    report_->Tick();
    // Its levels played, the autoplayer leaves the last window as it is while the run settles.
    if (autoplayer_ && options_.levels > 0 && static_cast<int>(report_->Lines().size()) >= options_.levels)
        autoplayer_->Rest();
    return report_->Finished(options_.levels);
}

// The summary and the JSON report, also after a stop by signal: what was played is still told.
int GameHost::FinishReport() const {
    if (!report_) return 0;
    report_->PrintSummary();
    if (options_.report.empty()) return 0;
    try {
        report_->WriteJson(options_.report);
    } catch (const std::runtime_error& e) {
        std::cerr << "shelterline: " << e.what() << "\n";
        return 2;
    }
    return 0;
}

// Exit codes: 0 for a full run, 1 when the progress cannot be flushed, 2 for a reported error, and
// 128 plus the number after a signal, so SIGTERM (15) gives 143.
int GameHost::Run() {
    if (!options_.headless && !HasDisplay()) {
        std::cerr << "shelterline: no display found (DISPLAY and WAYLAND_DISPLAY are unset); "
                     "run with --headless to play without a window\n";
        return 2;
    }
    try {
        if (!options_.headless) {
            engine::WindowSettings settings;
            settings.size = options_.size;
            // Screenshot runs use fixed time steps, so waiting for the display would only slow
            // them down.
            settings.vsync = options_.screenshot.empty();
            window_ = std::make_unique<engine::Window>(settings);
        }
        if (int code = Boot(); code != 0) return code;
        if (options_.crashOnPurpose) CrashTrace::CrashOnPurpose();
        // Unbounded runs (autoplay, until a signal) end on their own: tell the frames really run.
        const std::int64_t firstFrame = engine::Time::FrameCount();
        if (int code = RunFrames(); code != 0) return code;
        const std::int64_t framesRun = engine::Time::FrameCount() - firstFrame;
        // Progress is flushed before the report and the recording, so a failure to write either of
        // those does not cost the player's progress.
        if (!store_->Flush()) return 1;
        if (int code = FinishReport(); code != 0) return code;
        if (!options_.record.empty()) {
            try {
                SaveRecording();
            } catch (const std::runtime_error& e) {
                std::cerr << "shelterline: " << e.what() << "\n";
                return 2;
            }
        }
        // Checked last, so a stopped run still writes its report and recording before it returns
        // the signal's code.
        if (int signal = StopRequest::Signal()) {
            engine::Log::Message("Stopped by signal {}; progress saved", signal);
            return 128 + signal;
        }
        engine::Log::Message("Ran {} frames", framesRun);
        return 0;
    } catch (const engine::WindowError& e) {
        std::cerr << "shelterline: " << e.what() << "\n";
        return 2;
    } catch (const engine::ContentError& e) {
        std::cerr << "shelterline: " << e.what() << "\n";
        return 2;
    }
}
