#pragma once
// The developer log. Lines go to stderr (and a log file when the app opens one) through spdlog.
// Tests attach a LogCapture to read the lines back.
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Message, Warning, Error };

class Log {
public:
    static void Write(LogLevel level, std::string_view text);

    template <class... A>
    static void Message(fmt::format_string<A...> f, A&&... a) {
        if (LogLevel::Message < Level())
            return;  // filtered lines cost no formatting (hot paths log at debug)
        Write(LogLevel::Message, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) {
        if (LogLevel::Warning < Level())
            return;  // filtered lines cost no formatting (hot paths log at debug)
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        if (LogLevel::Error < Level()) return;  // filtered lines cost no formatting (hot paths log at debug)
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Debug(fmt::format_string<A...> f, A&&... a) {
        if (LogLevel::Debug < Level()) return;  // filtered lines cost no formatting (hot paths log at debug)
        Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...));
    }

    // Also write every line to this file (appending). Returns false when it cannot be opened.
    static bool OpenFile(const std::string& path);
    // Lines below this level are dropped (stderr, file and captures alike).
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    // Silences stderr (tests); captures and the file still receive lines.
    static void SetConsoleEnabled(bool enabled);
};

struct LogLine {
    LogLevel level;
    std::string text;
};

// Records every line written while it lives. Nesting is allowed.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    std::size_t Count(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines_;
};

}  // namespace engine
