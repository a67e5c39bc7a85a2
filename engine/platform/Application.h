#pragma once
// Application services: the app's identifier, the player's data and log folders, the platform
// kind, a device identifier that stays the same across runs, opening links and hardware info.
// One Application is current per process (the game's static classes reach it through Current()).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/HardwareInfo.h"

namespace engine {

// Where the game branches on the platform, the desktop build takes the Android branches.
enum class PlatformKind { Android, IPhonePlayer };

struct ApplicationSettings {
    std::string identifier = "org.shelterline.game";  // package name; store links use it
    std::filesystem::path dataFolder;  // empty: $XDG_DATA_HOME/shelterline or ~/.local/share/shelterline
    std::filesystem::path logFolder;   // empty: $XDG_STATE_HOME/shelterline or ~/.local/state/shelterline
    PlatformKind platform = PlatformKind::Android;
    // Program that opens web links (run without a shell). Empty: links are only recorded (tests,
    // headless runs).
    std::string linkOpener = "xdg-open";
};

class Application {
public:
    explicit Application(ApplicationSettings settings = {});

    const std::string& Identifier() const { return settings_.identifier; }
    PlatformKind Platform() const { return settings_.platform; }

    // The folders, resolved when the Application is made (an override wins over the environment).
    // Throws StorageError when neither the override, the XDG variable nor a home folder exists.
    const std::filesystem::path& DataFolder() const;
    const std::filesystem::path& LogFolder() const;
    // Creates the data folder if needed and proves it can be written; throws StorageError naming it.
    void PrepareDataFolder() const;

    // A UUID made once and kept in <data folder>/device-id; the same on every later run. When the
    // folder cannot be written, the id lives for this run only (with a warning).
    const std::string& DeviceIdentifier();

    // Opens an http/https link with the link opener. Anything else is refused with a warning and
    // answers false. Accepted links are recorded in OpenedLinks().
    bool OpenLink(std::string_view url);
    const std::vector<std::string>& OpenedLinks() const { return openedLinks_; }

    HardwareInfo& Hardware() { return hardware_; }
    const HardwareInfo& Hardware() const { return hardware_; }

    // XDG resolution, exposed for tests: `variable`'s value + "/shelterline" when it holds an
    // absolute path, else $HOME + `fallback` + "/shelterline"; nothing when no home is known.
    static std::optional<std::filesystem::path> XdgFolder(const char* variable, const char* fallback);

    // The current application: the one set, else a process-wide default one.
    static Application& Current();
    static void SetCurrent(Application* application);

private:
    ApplicationSettings settings_;
    std::optional<std::filesystem::path> dataFolder_;
    std::optional<std::filesystem::path> logFolder_;
    std::string deviceId_;
    std::vector<std::string> openedLinks_;
    HardwareInfo hardware_;
};

}  // namespace engine
