/*
 * Sends each log line to up to three places: the attached captures, stderr and an optional file.
 * They hang off one shared state that is built on first use, and Write is the single point where
 * lines are filtered and passed on. Captures add themselves to that state when constructed and
 * take themselves out when destroyed. The spdlog sinks used are the single-threaded kind and
 * nothing here locks, so logging must not run on two threads at once.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

namespace engine {

namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    std::vector<LogCapture*> captures;
    LogLevel level = LogLevel::Message;
    bool consoleEnabled = true;
};

LogState& State() {
    static LogState state = [] {
        LogState s;
        auto sink = std::make_shared<spdlog::sinks::stderr_sink_st>();
        s.console = std::make_shared<spdlog::logger>("shelterline", sink);
        s.console->set_pattern("[%l] %v");
        // Level filtering happens in Log::Write; spdlog's own default level would drop debug
        // lines.
        s.console->set_level(spdlog::level::trace);
        return s;
    }();
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Message:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    // Relies on LogLevel being declared from least to most severe.
    if (level < s.level) return;
    for (LogCapture* c : s.captures) c->lines_.push_back({level, std::string(text)});
    // The text goes in as an argument, not as the format, so braces in a message are printed as
    // they are.
    if (s.consoleEnabled) s.console->log(ToSpd(level), "{}", text);
    if (s.file) s.file->log(ToSpd(level), "{}", text);
}

bool Log::OpenFile(const std::string& path) {
    try {
        // The sink throws before the state is touched, so a failed open keeps the file logger
        // already in use.
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_st>(path, false);
        State().file = std::make_shared<spdlog::logger>("shelterline-file", sink);
        State().file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        State().file->set_level(spdlog::level::trace);
        // Lines below warning may sit in the buffer until a warning, an error or the close of the
        // file.
        State().file->flush_on(spdlog::level::warn);
        return true;
    } catch (const spdlog::spdlog_ex&) {
        return false;
    }
}

void Log::SetLevel(LogLevel level) {
    State().level = level;
}
LogLevel Log::Level() {
    return State().level;
}
void Log::SetConsoleEnabled(bool enabled) {
    State().consoleEnabled = enabled;
}

LogCapture::LogCapture() {
    State().captures.push_back(this);
}
LogCapture::~LogCapture() {
    // Removal is by address, so captures may end in any order.
    std::erase(State().captures, this);
}

bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(text) != std::string::npos;
    });
}

// Counts matching lines, not occurrences: a line holding the text twice counts once.
std::size_t LogCapture::Count(std::string_view text) const {
    return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(text) != std::string::npos;
    }));
}

}  // namespace engine
