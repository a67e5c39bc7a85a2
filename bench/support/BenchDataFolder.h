#pragma once
// A fresh data folder in the temporary directory (removed afterwards), made the current application's for the
// bench's lifetime, so what the game writes there (device id, publisher files) never reaches the player's own
// data folder.
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <unistd.h>

#include "engine/platform/Application.h"

namespace benchsupport {

class BenchDataFolder {
public:
    explicit BenchDataFolder(const std::string& name)
        : folder_(std::filesystem::temp_directory_path() /
                  ("shelterline-bench-" + name + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        engine::ApplicationSettings settings;
        settings.dataFolder = folder_;
        settings.logFolder = folder_;
        settings.linkOpener = "";
        application_ = std::make_unique<engine::Application>(settings);
        engine::Application::SetCurrent(application_.get());
    }
    ~BenchDataFolder() {
        engine::Application::SetCurrent(nullptr);
        application_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    BenchDataFolder(const BenchDataFolder&) = delete;
    BenchDataFolder& operator=(const BenchDataFolder&) = delete;

    const std::filesystem::path& Path() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::unique_ptr<engine::Application> application_;
};

}  // namespace benchsupport
