#pragma once
// The kit's own log: a line passes when its priority does not exceed the kit's threshold
// (VelmoraGeneralSettings::m_velmoraEventsLogLevel); Suppress lines (priority 0) always pass.
#include <string_view>

namespace Publisher {

enum class VelmoraLogLevel { Suppress = 0, Debug = 1, Verbose = 2 };
enum class H_LogType { Message = 0, Warning = 1, Error = 2 };

const char* VelmoraLogLevelName(VelmoraLogLevel level);

class VelmoraLogger {
public:
    static void LogMessage(std::string_view message, VelmoraLogLevel priority = VelmoraLogLevel::Suppress,
                           H_LogType logType = H_LogType::Message);
};

}  // namespace Publisher
