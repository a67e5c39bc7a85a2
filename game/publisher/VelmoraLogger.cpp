/*
 * Filters the kit's log lines by priority and hands the rest to the engine log.
 */
#include "game/publisher/VelmoraLogger.h"

#include "engine/core/Log.h"
#include "game/publisher/VelmoraSettings.h"

namespace Publisher {

const char* VelmoraLogLevelName(VelmoraLogLevel level) {
    switch (level) {
        case VelmoraLogLevel::Debug:
            return "Debug";
        case VelmoraLogLevel::Verbose:
            return "Verbose";
        // Suppress and values outside the enum both end here.
        default:
            return "Suppress";
    }
}

void VelmoraLogger::LogMessage(std::string_view message, VelmoraLogLevel priority, H_LogType logType) {
    // Compares the enum numbers: with the default threshold Debug (1), a Verbose line (2) is
    // dropped.
    if (static_cast<int>(priority) >
        static_cast<int>(VelmoraSettings::Instance().general.m_velmoraEventsLogLevel))
        return;
    // The type sets the engine's level only; it does not help a line past the threshold.
    engine::LogLevel level = logType == H_LogType::Error     ? engine::LogLevel::Error
                             : logType == H_LogType::Warning ? engine::LogLevel::Warning
                                                             : engine::LogLevel::Message;
    engine::Log::Write(level, message);
}

}  // namespace Publisher
