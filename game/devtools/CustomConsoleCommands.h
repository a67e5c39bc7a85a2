#pragma once
// The developer console's commands: the ad-mediation debugger, the kit's user and statistics
// records (loaded and from their files), the kit's log threshold and the device identifiers.
namespace engine {
class DevConsole;
}

class CustomConsoleCommands {
public:
    static void RegisterAll(engine::DevConsole& console);

    static void OpenMediationDebugger();
    static void LogUserId();
    static void LogUserIdFomFile();
    static void LogCurrentStatsFromClass();
    static void LogCurrentStatsFromFile();
    static void SwitchLogLevelMode(int logLevelInt);
    static void LogAppIds();
};
