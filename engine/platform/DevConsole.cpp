/*
 * Turns a typed line into a command call: Execute splits it, records and echoes it, finds the
 * command without regard to case, checks the argument count and runs the handler. Replies and
 * captured log lines end up in one bounded output queue. History browsing shares an index that
 * Execute resets with each non-blank line, and completion works on the registered names alone.
 */
#include "engine/platform/DevConsole.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values other than EOF, hence the casts to
               // unsigned char.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool StartsNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && EqualNoCase(s.substr(0, prefix.size()), prefix);
}

}  // namespace

void DevConsole::Register(Command command) {
    for (Command& c : commands_)
        if (EqualNoCase(c.name, command.name)) {
            // Replaced in place, so the command keeps its position in the help list.
            c = std::move(command);
            return;
        }
    commands_.push_back(std::move(command));
}

// The pointer refers into commands_, so a later Register can invalidate it or change what it
// points to.
const DevConsole::Command* DevConsole::Find(std::string_view name) const {
    for (const Command& c : commands_)
        if (EqualNoCase(c.name, name)) return &c;
    return nullptr;
}

void DevConsole::Print(std::string line) {
    output_.push_back(std::move(line));
    while (output_.size() > kMaxOutput) output_.pop_front();
}

// Quotes are dropped and only switch grouping on and off: `give "two words" ""` yields give, two
// words and an empty string. An unclosed quote runs to the end of the line.
std::vector<std::string> DevConsole::Split(std::string_view line) {
    std::vector<std::string> parts;
    std::string current;
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            // Marks a part as begun even with no characters in it, which is how "" becomes an
            // empty argument.
            any = true;
        } else if (!quoted && std::isspace(static_cast<unsigned char>(c))) {
            if (any) parts.push_back(std::move(current));
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any) parts.push_back(std::move(current));
    return parts;
}

int DevConsole::IntArgument(const std::vector<std::string>& arguments, std::size_t index,
                            std::string_view command) {
    if (index >= arguments.size())
        throw ArgumentError(std::string(command) + " expects " + std::to_string(index + 1) + " argument(s)");
    const std::string& text = arguments[index];
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12x" is caught by the end check.
    // A number too large for long long sets ec and gets the same message.
    if (ec != std::errc() || end != text.data() + text.size())
        throw ArgumentError(std::string(command) + ": \"" + text + "\" is not an integer");
    // Values outside int are clamped, not refused: 3000000000 becomes 2147483647.
    return static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

bool DevConsole::Execute(std::string_view line) {
    std::vector<std::string> parts = Split(line);
    if (parts.empty()) return false;
    std::string entered(line);
    // Only an immediate repeat is skipped; entering A, B, A keeps three entries.
    if (history_.empty() || history_.back() != entered) history_.push_back(entered);
    while (history_.size() > kMaxHistory) history_.pop_front();
    browse_ = history_.size();
    Print("> " + entered);

    // Handled before the lookup, so a registered command named "help" would not be run from here.
    if (EqualNoCase(parts[0], "help")) {
        for (const Command& c : commands_) {
            std::string text = c.name;
            for (const std::string& p : c.parameters) text += " [" + p + "]";
            if (!c.description.empty()) text += " - " + c.description;
            Print(text);
        }
        return true;
    }
    const Command* command = Find(parts[0]);
    if (!command) {
        Print("Unknown command \"" + parts[0] + "\" (type help for the list)");
        return false;
    }
    // With the name removed, the count check and the handler see arguments only.
    parts.erase(parts.begin());
    if (parts.size() != command->argumentCount) {
        Print(command->name + " takes " + std::to_string(command->argumentCount) + " argument(s), got " +
              std::to_string(parts.size()));
        return false;
    }
    LogCapture capture;
    bool ok = true;
    try {
        command->handler(parts);
    } catch (const ArgumentError& e) {
        Print(e.what());
        ok = false;
    }
    // Printed after the handler ends, so captured lines follow anything the handler printed itself
    // and any ArgumentError text. Other exception types leave Execute before this step.
    for (const LogLine& l : capture.Lines()) Print(l.text);
    return ok;
}

std::vector<std::string> DevConsole::Complete(std::string_view prefix) const {
    std::vector<std::string> names;
    for (const Command& c : commands_)
        if (StartsNoCase(c.name, prefix)) names.push_back(c.name);
    std::sort(names.begin(), names.end());
    return names;
}

std::string DevConsole::CompleteLine(std::string_view line) const {
    if (line.find(' ') != std::string_view::npos)
        return std::string(line);  // only the command name completes
    std::vector<std::string> names = Complete(line);
    if (names.empty()) return std::string(line);
    if (names.size() == 1) return names.front() + " ";
    std::string common = names.front();
    // Shrinks `common` to what it shares with each name: Debug.Stats and Debug.Step leave
    // "Debug.St". Letter case comes from the first name in sorted order.
    for (const std::string& n : names) {
        std::size_t i = 0;
        while (i < common.size() && i < n.size() &&
               std::tolower(static_cast<unsigned char>(common[i])) ==
                   std::tolower(static_cast<unsigned char>(n[i])))
            ++i;
        common.resize(i);
    }
    return common.size() >= line.size() ? common : std::string(line);
}

std::string DevConsole::HistoryPrevious() {
    if (history_.empty()) return {};
    // Stops at the oldest entry: with three lines, repeated calls give indices 2, 1, 0, 0.
    if (browse_ > 0) --browse_;
    return history_[browse_];
}

std::string DevConsole::HistoryNext() {
    if (browse_ < history_.size()) ++browse_;
    return browse_ < history_.size() ? history_[browse_] : std::string();
}

}  // namespace engine
