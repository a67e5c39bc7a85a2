#pragma once
// Boots the game the same way for the window and for headless runs: data folder, saved progress,
// content, the scene build list; then runs frames. Everything the player could break (a folder,
// a store file, a content file) ends in one clear message and exit code 2, never a crash.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/AppOptions.h"
#include "app/LevelReport.h"
#include "app/ReplayFile.h"

class Autoplayer;
namespace engine {
class Application;
class KeyValueStore;
class Runtime;
class Window;
}  // namespace engine

class GameHost {
public:
    explicit GameHost(AppOptions options);
    ~GameHost();

    // Returns the process exit code.
    int Run();

private:
    int Boot();
    int RunFrames();
    std::filesystem::path ContentDir() const;
    int LoadReplay();
    void SaveRecording() const;
    // After a frame: the level lines so far; true once an autoplay run has played its levels.
    bool AfterFrame();
    int FinishReport() const;

    AppOptions options_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    std::unique_ptr<engine::Window> window_;  // null when headless; outlives the runtime's GL backend
    std::unique_ptr<engine::Application> application_;
    std::unique_ptr<engine::KeyValueStore> store_;
    std::unique_ptr<LevelReport> report_;  // autoplay and replay runs; outlives the runtime
    std::unique_ptr<engine::Runtime> runtime_;
    std::optional<ReplayFile> replay_;
    Autoplayer* autoplayer_ = nullptr;  // owned by the input system
};
