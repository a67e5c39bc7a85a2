// The developer console: every command prints what it should, bad arguments are answered, the
// history and the completion of command names work, and the window takes a typed command.
#include <gtest/gtest.h>
#include <imgui.h>

#include <SDL2/SDL_scancode.h>

#include "engine/platform/DevConsole.h"
#include "engine/platform/OutsideServices.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UiSystem.h"
#include "game/devtools/CustomConsoleCommands.h"
#include "game/devtools/InGameConsole.h"
#include "game/publisher/ExternalData.h"
#include "game/publisher/VelmoraSettings.h"
#include "tests/game/publisher/KitFixture.h"

namespace {

class Console : public kittest::KitFixture {
protected:
    Console() {
        Publisher::VelmoraSettings::Load((dir_.Path() / "none.json").string());
        services_ = std::make_unique<engine::OutsideServices>(settings_, dir_.Path(), "");
        engine::OutsideServices::SetCurrent(services_.get());
        CustomConsoleCommands::RegisterAll(console_);
    }
    // The destructor body runs before the members are destroyed, so the global pointer is reset
    // while services_ still exists and never dangles.
    ~Console() override { engine::OutsideServices::SetCurrent(nullptr); }
    // The output lines the command printed (its echo excluded).
    std::string Run(const std::string& line) {
        // The echo of the line lands at index `before`, so the answer starts one further: with 4
        // lines present, the echo is index 4 and the reply begins at 5.
        std::size_t before = console_.Output().size();
        console_.Execute(line);
        std::string out;
        for (std::size_t i = before + 1; i < console_.Output().size(); ++i)
            out += console_.Output()[i] + "\n";
        return out;
    }
    // Declared ahead of services_, which is built from it, so it also outlives it.
    engine::OutsideServicesSettings settings_;
    std::unique_ptr<engine::OutsideServices> services_;
    engine::DevConsole console_;
};

TEST_F(Console, EveryCommandPrintsItsRecordOrItsError) {
    EXPECT_EQ(Run("Debug.UserInfoFile"), "File with UserId not found!\n");
    EXPECT_EQ(Run("Debug.StatsFile"), "File with stats not found!\n");
    const std::string uuid = Publisher::ExternalData::AnonUserData().m_uuid;
    const std::string user = "==================\n User_id is saveFile: " + uuid +
                             "\n\nUser consent in file: none \n==================\n";
    EXPECT_EQ(Run("Debug.UserInfo"), user);
    // The same command failed at the top of the test. The user data has been asked for since then,
    // and that alone put it in the file, with no explicit save.
    EXPECT_EQ(Run("Debug.UserInfoFile"), user);
    Publisher::ExternalData::StatsData().CountNewLevel();
    EXPECT_EQ(Run("Debug.Stats"),
              "==================\nLevel count: 1 \nInter count: 0 \nReward count: 0\n==================\n");
    // Debug.Stats shows the counters in memory; the file variant sees the new level only after
    // this save.
    Publisher::ExternalData::SaveStatsData();
    EXPECT_EQ(
        Run("Debug.StatsFile"),
        "==================\nLevel count in file: 1 \n\nInter count in file: 0 \n\nReward count in file: "
        "0\n==================\n");
    // The reply is the old level, the number after clamping and the new level: 7 becomes 2, and -3
    // below becomes 0. The lower-case spelling below shows that command names ignore case.
    EXPECT_EQ(Run("Debug.LogLevel 7"), "Debug\n2\nVerbose\n");
    EXPECT_EQ(Run("debug.loglevel -3"), "Verbose\n0\nSuppress\n");
    EXPECT_EQ(Publisher::VelmoraSettings::Instance().general.m_velmoraEventsLogLevel,
              Publisher::VelmoraLogLevel::Suppress);
    EXPECT_EQ(Run("Debug.LogLevel many"), "Debug.LogLevel: \"many\" is not an integer\n");
    EXPECT_EQ(Run("Debug.LogLevel"), "Debug.LogLevel takes 1 argument(s), got 0\n");
    EXPECT_EQ(Run("Debug.LogIDs"), "Attribution advertising ID: \nIDFV: " + app_->DeviceIdentifier() + "\n");
    EXPECT_NE(Run("Debug.Mediation").find("[Mediation debugger] initialised false"), std::string::npos);
    EXPECT_EQ(Run("Debug.Nope"), "Unknown command \"Debug.Nope\" (type help for the list)\n");
    EXPECT_NE(Run("help").find("Debug.LogLevel [0 = Supress] [1 = Debug] [2 =  Verbose] - Switch log level"),
              std::string::npos);
}

TEST_F(Console, NamesCompleteAndEnteredLinesComeBackFromTheHistory) {
    EXPECT_EQ(console_.Complete("debug.u"),
              (std::vector<std::string>{"Debug.UserInfo", "Debug.UserInfoFile"}));
    // Several matches grow the line only to their common prefix: "Debug.St" fits Stats and
    // StatsFile and stops at "Debug.Stats". A single match is completed with a space, ready for
    // arguments. A line that already has an argument, or matches nothing, comes back unchanged.
    EXPECT_EQ(console_.CompleteLine("deb"), "Debug.");
    EXPECT_EQ(console_.CompleteLine("Debug.St"), "Debug.Stats");
    EXPECT_EQ(console_.CompleteLine("Debug.M"), "Debug.Mediation ");
    EXPECT_EQ(console_.CompleteLine("Debug.LogLevel 2"), "Debug.LogLevel 2");
    EXPECT_EQ(console_.CompleteLine("zz"), "zz");
    console_.Execute("Debug.Stats");
    console_.Execute("Debug.LogLevel 1");
    console_.Execute("Debug.LogLevel 1");
    EXPECT_EQ(console_.History().size(), 2u) << "a repeated line is kept once";
    EXPECT_EQ(console_.HistoryPrevious(), "Debug.LogLevel 1");
    EXPECT_EQ(console_.HistoryPrevious(), "Debug.Stats");
    // Going back stops at the oldest line and repeats it; going forward past the newest gives an
    // empty line.
    EXPECT_EQ(console_.HistoryPrevious(), "Debug.Stats");
    EXPECT_EQ(console_.HistoryNext(), "Debug.LogLevel 1");
    EXPECT_EQ(console_.HistoryNext(), "");
}

TEST_F(Console, TheWindowOpensOnTheBackquoteAndRunsATypedCommand) {
    engine::Runtime runtime;
    auto& console = runtime.Scenes().CreateScene("Start").CreateNode("Console").AddComponent<InGameConsole>();
    auto& ui = runtime.Service<engine::UiSystem>();
    ui.BuildFrame();
    // ImGui::GetIO() belongs to the current context, so the UI system's context has to be selected
    // first.
    ui.MakeCurrent();
    ImGuiIO& io = ImGui::GetIO();
    // ImGui finds its named keys in KeysDown through this map. Mapping them to scancodes lets the
    // test press a key by setting KeysDown at that scancode.
    io.KeyMap[ImGuiKey_Enter] = SDL_SCANCODE_RETURN;
    io.KeyMap[ImGuiKey_Tab] = SDL_SCANCODE_TAB;
    io.AddInputCharacter('`');
    ui.BuildFrame();
    EXPECT_TRUE(console.Console().IsOpen());
    // ImGui discards queued characters at the end of a frame, so the opened window gets a frame of
    // its own before text is typed into it.
    ui.BuildFrame();
    ui.MakeCurrent();
    io.AddInputCharactersUTF8("Debug.Sta");
    ui.BuildFrame();
    ui.MakeCurrent();
    // A key press is a frame with the key down followed by one with it up; without the release,
    // ImGui would see the key as still held.
    io.KeysDown[SDL_SCANCODE_TAB] = true;
    ui.BuildFrame();
    ui.MakeCurrent();
    io.KeysDown[SDL_SCANCODE_TAB] = false;
    ui.BuildFrame();
    EXPECT_STREQ(console.Window().Input(), "Debug.Stats");
    ui.MakeCurrent();
    io.KeysDown[SDL_SCANCODE_RETURN] = true;
    ui.BuildFrame();
    ui.MakeCurrent();
    io.KeysDown[SDL_SCANCODE_RETURN] = false;
    ui.BuildFrame();
    ASSERT_FALSE(console.Console().History().empty());
    EXPECT_EQ(console.Console().History().back(), "Debug.Stats");
    // The whole record is a single output entry with line breaks inside, so back() contains the
    // counter line although the text ends in a row of equals signs.
    EXPECT_NE(console.Console().Output().back().find("Level count: 0"), std::string::npos);
}

}  // namespace
