/*
 * Settles where the data and log folders lie once, when the Application is built, and keeps the
 * results as optionals. A folder that cannot be found therefore raises StorageError at the
 * accessor, not in the constructor. The device id builds on the data folder: it is read or made on
 * first request, then served from memory. Links are filtered, recorded and only then handed to the
 * opener program.
 */
#include "engine/platform/Application.h"

#include <pwd.h>
#include <unistd.h>
#include <uuid/uuid.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/platform/Links.h"
#include "engine/storage/Files.h"
#include "engine/storage/StorageError.h"

namespace engine {

namespace {

Application* g_current = nullptr;
constexpr const char* kDeviceIdFile = "device-id";

// HOME wins over the password database. A relative path from either source is passed over, since
// it would depend on the working directory.
std::optional<std::filesystem::path> HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return std::filesystem::path(home);
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
        return std::filesystem::path(pw->pw_dir);
    return std::nullopt;
}

std::optional<std::filesystem::path> Resolve(const std::filesystem::path& override, const char* variable,
                                             const char* fallback) {
    if (!override.empty()) return override;
    return Application::XdgFolder(variable, fallback);
}

// uuid_parse sees a C string that ends at the first null byte; checking the std::string's size as
// well rejects text with an embedded null.
bool IsUuid(const std::string& text) {
    uuid_t parsed;
    return text.size() == 36 && uuid_parse(text.c_str(), parsed) == 0;
}

std::string NewUuid() {
    uuid_t id;
    uuid_generate_random(id);
    // 36 characters of UUID text plus the terminating null.
    char text[37];
    uuid_unparse_lower(id, text);
    return text;
}

const std::filesystem::path& Require(const std::optional<std::filesystem::path>& folder, const char* what) {
    if (!folder)
        throw StorageError({}, std::string("cannot find a ") + what +
                                   " folder: neither its XDG variable nor HOME names an absolute path");
    return *folder;
}

}  // namespace

// Both Resolve calls read settings_, so settings_ must stay declared ahead of the folders in the
// class: members are initialized in declaration order.
Application::Application(ApplicationSettings settings)
    : settings_(std::move(settings)),
      dataFolder_(Resolve(settings_.dataFolder, "XDG_DATA_HOME", "/.local/share")),
      logFolder_(Resolve(settings_.logFolder, "XDG_STATE_HOME", "/.local/state")),
      hardware_(HardwareInfo::Detect()) {}

std::optional<std::filesystem::path> Application::XdgFolder(const char* variable, const char* fallback) {
    // The XDG rules: a relative or empty value is ignored.
    if (const char* value = std::getenv(variable); value && value[0] == '/')
        return std::filesystem::path(value) / "shelterline";
    // The leading slash is cut because joining an absolute path would replace the home folder.
    // "/.local/share" under /home/player gives /home/player/.local/share/shelterline.
    if (auto home = HomeFolder()) return *home / (std::string(fallback).substr(1)) / "shelterline";
    return std::nullopt;
}

const std::filesystem::path& Application::DataFolder() const {
    return Require(dataFolder_, "data");
}
const std::filesystem::path& Application::LogFolder() const {
    return Require(logFolder_, "log");
}

void Application::PrepareDataFolder() const {
    Files::EnsureWritableDirectory(DataFolder());
}

const std::string& Application::DeviceIdentifier() {
    if (!deviceId_.empty()) return deviceId_;
    try {
        const auto file = DataFolder() / kDeviceIdFile;
        if (auto text = Files::ReadWhole(file)) {
            // Only the first line counts, which drops the newline written below. Without a line
            // break the whole text is taken.
            std::string id = text->substr(0, text->find_first_of("\r\n"));
            if (IsUuid(id)) return deviceId_ = id;
            Log::Warning("The device id file {} is damaged; making a new device id", file.string());
        }
        // Set before the writes, so when one of them throws, the id survives for this run.
        deviceId_ = NewUuid();
        Files::EnsureWritableDirectory(DataFolder());
        Files::WriteWholeAtomic(file, deviceId_ + "\n");
    } catch (const StorageError& e) {
        // Still empty only if the failure came before an id was made, while finding the folder or
        // reading the file.
        if (deviceId_.empty()) deviceId_ = NewUuid();
        Log::Warning("The device id cannot be kept ({}); it lasts for this run only", e.what());
    }
    return deviceId_;
}

bool Application::OpenLink(std::string_view url) {
    if (!Links::IsWebLink(url)) {
        Log::Warning("Refused to open the link \"{}\": only http and https addresses are opened",
                     Links::Printable(url));
        return false;
    }
    // Recorded before the opener starts, so OpenedLinks() also holds links whose opener failed to
    // start.
    openedLinks_.emplace_back(url);
    if (settings_.linkOpener.empty()) {
        Log::Message("Link (not opened on this run): {}", openedLinks_.back());
        return true;
    }
    if (!Links::SpawnDetached(settings_.linkOpener, openedLinks_.back())) {
        Log::Warning("Cannot open the link {}: {} could not be started", openedLinks_.back(),
                     settings_.linkOpener);
        return false;
    }
    Log::Message("Opened the link {}", openedLinks_.back());
    return true;
}

Application& Application::Current() {
    if (g_current) return *g_current;
    static Application fallback;
    return fallback;
}

// The pointer is not owned: reset it before the Application is destroyed. Null brings back the
// fallback in Current().
void Application::SetCurrent(Application* application) {
    g_current = application;
}

}  // namespace engine
