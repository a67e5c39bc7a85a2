/*
 * Exercises Application through its folders, its device identifier and the process-wide current
 * instance, and then checks hardware detection. InFolder builds an Application on a chosen data
 * folder. Building another one on the same folder plays the part of a later run, so an identifier
 * that returns has to come from that folder. Tests that need an unusable folder place it beneath a
 * regular file.
 */
#include "engine/platform/Application.h"

#include <gtest/gtest.h>
#include <uuid/uuid.h>

#include <cstdlib>
#include <optional>

#include "engine/core/Log.h"
#include "engine/storage/StorageError.h"
#include "tests/support/TempDir.h"

using engine::Application;
using engine::ApplicationSettings;

namespace {

// Sets (or unsets) an environment variable for a scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copies the old value now, because the pointer from getenv may stop being valid once
        // setenv or unsetenv runs.
        if (const char* old = std::getenv(name)) old_ = old;
        // A null value unsets the variable, and the 1 lets setenv overwrite an existing one.
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive this object; the callers pass literals.
    const char* name_;
    // No value means the variable was unset before, so the destructor unsets it again.
    std::optional<std::string> old_;
};

Application InFolder(const std::filesystem::path& data) {
    ApplicationSettings settings;
    settings.dataFolder = data;
    settings.linkOpener = "";
    return Application(settings);
}

TEST(Application, FoldersFollowXdgThenHome) {
    const struct {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/xdg/data", "/home/p", "/xdg/data/shelterline"},
        {"relative/ignored", "/home/p", "/home/p/.local/share/shelterline"},
        {"", "/home/p", "/home/p/.local/share/shelterline"},
        {nullptr, "/home/p", "/home/p/.local/share/shelterline"},
    };
    for (const auto& c : cases) {
        // Both objects end with each pass, so every case starts from the original environment. A
        // relative XDG path counts as no path: "relative/ignored" gives way to HOME plus
        // .local/share.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
        EXPECT_EQ(Application().DataFolder(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    ScopedEnv state("XDG_STATE_HOME", nullptr), home("HOME", "/home/p");
    EXPECT_EQ(Application().LogFolder(), "/home/p/.local/state/shelterline");
    ApplicationSettings settings;
    settings.dataFolder = "/given";
    EXPECT_EQ(Application(settings).DataFolder(), "/given");
}

TEST(Application, DataFolderThatCannotBeMadeNamesThePath) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.Path() / "file", "x");
    // No directory can be made under a regular file, so this fails whatever rights the test runs
    // with.
    const auto bad = dir.Path() / "file" / "shelterline";
    try {
        InFolder(bad).PrepareDataFolder();
        // Without this line a call that throws nothing would let the test pass.
        FAIL() << "expected a StorageError";
    } catch (const engine::StorageError& e) {
        EXPECT_NE(std::string(e.what()).find(bad.string()), std::string::npos) << e.what();
    }
    InFolder(dir.Path() / "ok").PrepareDataFolder();
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "ok"));
}

TEST(Application, DeviceIdentifierIsAUuidKeptAcrossRuns) {
    testsupport::TempDir dir;
    const std::string first = InFolder(dir.Path() / "data").DeviceIdentifier();
    uuid_t parsed;
    EXPECT_EQ(uuid_parse(first.c_str(), parsed), 0) << first;
    EXPECT_EQ(InFolder(dir.Path() / "data").DeviceIdentifier(), first);
    // A different folder yields a different id, so the id is not worked out from the machine
    // alone.
    EXPECT_NE(InFolder(dir.Path() / "other").DeviceIdentifier(), first);

    // A damaged file gets a fresh id, which then sticks.
    testsupport::WriteFile(dir.Path() / "data" / "device-id", "not a uuid");
    engine::LogCapture log;
    const std::string replaced = InFolder(dir.Path() / "data").DeviceIdentifier();
    EXPECT_NE(replaced, first);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "damaged"));
    EXPECT_EQ(InFolder(dir.Path() / "data").DeviceIdentifier(), replaced);
}

TEST(Application, DeviceIdentifierWithoutAWritableFolderLastsTheRun) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.Path() / "file", "x");
    engine::LogCapture log;
    Application app = InFolder(dir.Path() / "file" / "data");
    const std::string id = app.DeviceIdentifier();
    // A UUID in text form is 32 hex digits and 4 hyphens, 36 characters.
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(app.DeviceIdentifier(), id);
    // Two requests on the same object give one warning, as the second finds the id already held.
    EXPECT_EQ(log.Count("lasts for this run only"), 1u);
}

TEST(Application, CurrentFallsBackToADefaultAndCanBeSet) {
    Application& fallback = Application::Current();
    EXPECT_EQ(fallback.Platform(), engine::PlatformKind::Android);
    Application mine = InFolder("/x");
    Application::SetCurrent(&mine);
    EXPECT_EQ(&Application::Current(), &mine);
    // Has to come before mine goes out of scope, or the current pointer would be left on a
    // destroyed object.
    Application::SetCurrent(nullptr);
    EXPECT_EQ(&Application::Current(), &fallback);
}

TEST(HardwareInfo, DetectsWhatTheSystemTells) {
    auto info = engine::HardwareInfo::Detect();
    EXPECT_GE(info.processorCount, 1);
    EXPECT_GT(info.systemMemoryMB, 0);
    EXPECT_FALSE(info.processorType.empty());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(info.operatingSystem.rfind("Linux", 0), 0u) << info.operatingSystem;
    EXPECT_EQ(info.graphicsDeviceName, "unknown");
}

}  // namespace
