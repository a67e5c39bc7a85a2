#pragma once
// The in-game developer console's command side: commands registered by name with a description
// and parameter texts, a line parser, the output pane (every log line written while a command
// runs, plus the console's own replies), the history of entered lines and completion of command
// names. The window that shows it (DevConsoleWindow) is immediate-mode; all of this runs headless.
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DevConsole {
public:
    // Arguments as typed (split on blanks; "double quotes" group). A handler that cannot use them
    // throws ArgumentError: its message goes to the output.
    using Handler = std::function<void(const std::vector<std::string>& arguments)>;
    struct Command {
        std::string name;
        std::string description;
        std::vector<std::string> parameters;  // texts shown in the help (the values a parameter takes)
        std::size_t argumentCount = 0;        // arguments the command takes
        Handler handler;
    };

    // Replaces a command of the same name.
    void Register(Command command);
    const Command* Find(std::string_view name) const;  // names compare without case
    const std::vector<Command>& Commands() const { return commands_; }

    // Runs one line: adds it to the history, echoes it, runs the command and appends what it
    // logged. "help" lists the commands. Answers whether a command ran without error.
    bool Execute(std::string_view line);

    // Names starting with `prefix` (without case), sorted.
    std::vector<std::string> Complete(std::string_view prefix) const;
    // The line after pressing Tab: the longest common start of the matching names ("Debug.Stats"
    // when it is the only match, plus a blank); unchanged when nothing matches.
    std::string CompleteLine(std::string_view line) const;

    // History: the previous/next entered line from the browsing position (Up/Down keys); empty
    // past the newest. Entering a line resets the position.
    std::string HistoryPrevious();
    std::string HistoryNext();
    const std::deque<std::string>& History() const { return history_; }

    const std::deque<std::string>& Output() const { return output_; }
    void Print(std::string line);
    void ClearOutput() { output_.clear(); }

    static std::vector<std::string> Split(std::string_view line);
    // An integer argument, or ArgumentError naming the command.
    static int IntArgument(const std::vector<std::string>& arguments, std::size_t index,
                           std::string_view command);

    bool IsOpen() const { return open_; }
    void SetOpen(bool open) { open_ = open; }
    // The key that opens and closes the console window.
    static constexpr char kToggleKey = '`';
    void Toggle() { open_ = !open_; }

    static constexpr std::size_t kMaxOutput = 1000;
    static constexpr std::size_t kMaxHistory = 100;

private:
    std::vector<Command> commands_;
    std::deque<std::string> output_;
    std::deque<std::string> history_;
    std::size_t browse_ = 0;  // == history_.size(): not browsing
    bool open_ = false;
};

}  // namespace engine
