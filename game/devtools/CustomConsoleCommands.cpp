/*
 * Binds console command names to static handlers that print or change state held elsewhere; the
 * class keeps none of its own. RegisterAll has to run once a console exists, and from then on the
 * console calls the handlers. User and statistics records each have two commands, one for the copy
 * in memory and one that reads the file again, so the two can be compared. Those records go
 * through VelmoraLogger, while the log level and device identifiers go straight to the engine log.
 */
#include "game/devtools/CustomConsoleCommands.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/DevConsole.h"
#include "engine/platform/OutsideServices.h"
#include "game/publisher/ExternalData.h"
#include "game/publisher/VelmoraLogger.h"
#include "game/publisher/VelmoraSettings.h"

using Publisher::H_LogType;
using Publisher::VelmoraLogger;
using Publisher::VelmoraLogLevel;

namespace {

// Shared by both user commands, so the loaded and the stored record print in the same layout.
void LogUser(const Publisher::AnonymusUserData& user) {
    VelmoraLogger::LogMessage(
        fmt::format("==================\n User_id is saveFile: {}\n\nUser consent in file: {} "
                    "\n==================",
                    user.m_uuid, Publisher::ConsentValueName(user.Consent())),
        VelmoraLogLevel::Suppress, H_LogType::Message);
}

}  // namespace

void CustomConsoleCommands::RegisterAll(engine::DevConsole& console) {
    // Adapts a handler without parameters to the console's callback shape by dropping the argument
    // list. The pointer is captured by value, so the callbacks stay usable after RegisterAll
    // returns.
    auto none = [](void (*f)()) { return [f](const std::vector<std::string>&) { f(); }; };
    console.Register({"Debug.Mediation",
                      "Open the ad-mediation SDK's mediation debugger",
                      {},
                      0,
                      none(&OpenMediationDebugger)});
    console.Register({"Debug.UserInfo", "Log loaded user ID", {}, 0, none(&LogUserId)});
    console.Register(
        {"Debug.UserInfoFile", "Read file and log stored user id", {}, 0, none(&LogUserIdFomFile)});
    console.Register({"Debug.Stats", "Log stats from loaded class", {}, 0, none(&LogCurrentStatsFromClass)});
    console.Register({"Debug.StatsFile", "Log stats from file", {}, 0, none(&LogCurrentStatsFromFile)});
    // The handler needs its argument, so it gets its own lambda instead of none(). The listed
    // choices describe the numbers; SwitchLogLevelMode enforces the range.
    console.Register({"Debug.LogLevel",
                      "Switch log level",
                      {"0 = Supress", "1 = Debug", "2 =  Verbose"},
                      1,
                      [](const std::vector<std::string>& a) {
                          SwitchLogLevelMode(engine::DevConsole::IntArgument(a, 0, "Debug.LogLevel"));
                      }});
    console.Register({"Debug.LogIDs", "", {}, 0, none(&LogAppIds)});
}

void CustomConsoleCommands::OpenMediationDebugger() {
    // Tested before Current() is used, so running without outside services ends in a warning.
    if (!engine::OutsideServices::HasCurrent()) {
        engine::Log::Warning("No ad-mediation SDK is running");
        return;
    }
    engine::OutsideServices::Current().AdMediation().ShowMediationDebugger();
}

void CustomConsoleCommands::LogUserId() {
    LogUser(Publisher::ExternalData::AnonUserData());
}

void CustomConsoleCommands::LogUserIdFomFile() {
    if (!Publisher::ExternalData::IsAnonUserDataFileExist()) {
        VelmoraLogger::LogMessage("File with UserId not found!", VelmoraLogLevel::Suppress, H_LogType::Error);
        return;
    }
    // A file that exists but gives no record prints nothing from here; the error above covers only
    // an absent file.
    if (auto user = Publisher::ExternalData::ReadAnonUserDataFromFile()) LogUser(*user);
}

void CustomConsoleCommands::LogCurrentStatsFromClass() {
    const Publisher::AnonStatisticsData& s = Publisher::ExternalData::StatsData();
    VelmoraLogger::LogMessage(
        fmt::format(
            "==================\nLevel count: {} \nInter count: {} \nReward count: {}\n==================",
            s.m_levelCount, s.m_interCount, s.m_rewardCount),
        VelmoraLogLevel::Suppress, H_LogType::Message);
}

void CustomConsoleCommands::LogCurrentStatsFromFile() {
    if (!Publisher::ExternalData::IsStatsFileExist()) {
        VelmoraLogger::LogMessage("File with stats not found!", VelmoraLogLevel::Suppress, H_LogType::Error);
        return;
    }
    // As with the user file, an empty result prints nothing from this command.
    if (auto s = Publisher::ExternalData::ReadStatsDataFromFile())
        VelmoraLogger::LogMessage(
            fmt::format("==================\nLevel count in file: {} \n\nInter count in file: {} "
                        "\n\nReward count in file: {}\n==================",
                        s->m_levelCount, s->m_interCount, s->m_rewardCount),
            VelmoraLogLevel::Suppress, H_LogType::Message);
}

void CustomConsoleCommands::SwitchLogLevelMode(int logLevelInt) {
    // Numbers out of range go to the nearest level, so 7 becomes 2 and -3 becomes 0; the cast
    // below then cannot give a value outside the three levels.
    int clamped = std::clamp(logLevelInt, 0, 2);
    // A reference into the shared settings, so the assignment below changes the threshold for
    // later readers of those settings. Nothing here writes it to a file.
    VelmoraLogLevel& threshold = Publisher::VelmoraSettings::Instance().general.m_velmoraEventsLogLevel;
    // Logged before the assignment because the reference would show the new level afterwards. The
    // output is the old name, the clamped number, then the new name.
    engine::Log::Message("{}", Publisher::VelmoraLogLevelName(threshold));
    threshold = static_cast<VelmoraLogLevel>(clamped);
    engine::Log::Message("{}", clamped);
    engine::Log::Message("{}", Publisher::VelmoraLogLevelName(threshold));
}

void CustomConsoleCommands::LogAppIds() {
    // Without outside services Attribution() is not called, and the device identifier is still
    // logged.
    std::string advertisingId = engine::OutsideServices::HasCurrent()
                                    ? engine::OutsideServices::Current().Attribution().AdvertisingId()
                                    : "";
    engine::Log::Message("Attribution advertising ID: {}", advertisingId);
    engine::Log::Message("IDFV: {}", engine::Application::Current().DeviceIdentifier());
}
