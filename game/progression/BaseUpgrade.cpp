/*
 * Builds the three stats from levels and keeps their text record in step with Statistics.
 * Deserialize parses a record and falls back to the Statistics levels when it is refused;
 * LoadSaved passes the stored text through it, compares the outcome with Statistics and saves
 * again on a difference. The order Shelter, Energy, Earnings is shared by Serialize, the parsed
 * vector and the indices given to LevelAt, so these must change together.
 */
#include "game/progression/BaseUpgrade.h"

#include <fmt/format.h>

#include <charconv>
#include <optional>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "game/progression/SaveSystem.h"
#include "game/progression/Statistics.h"

namespace {

// A decimal integer with optional surrounding white space and sign, as the record was always read.
std::optional<int> ParseInt(std::string_view part) {
    auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    };
    while (!part.empty() && isSpace(part.front())) part.remove_prefix(1);
    while (!part.empty() && isSpace(part.back())) part.remove_suffix(1);
    // std::from_chars takes a minus sign but no plus, so a leading plus is removed by hand.
    if (!part.empty() && part.front() == '+') part.remove_prefix(1);
    if (part.empty()) return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // A number too large for int is reported as an error, and stopping early means trailing
    // characters: "3x" is refused, not read as 3.
    if (error != std::errc() || end != part.data() + part.size()) return std::nullopt;
    return value;
}

// The levels of a well-formed record, or why it is not one.
std::optional<std::vector<int>> ParseRecord(std::string_view text, std::string& problem) {
    std::vector<int> levels;
    std::size_t start = 0;
    // For "3;1;2" the parts start at 0, 2 and 4, and the missing separator after the last ends the
    // loop. Empty text still gives one empty part, and a trailing separator gives an empty fourth,
    // so both are refused as not an integer.
    while (true) {
        const std::size_t end = text.find(';', start);
        const std::string_view part =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        const std::optional<int> level = ParseInt(part);
        if (!level) {
            problem = fmt::format("part {} is not an integer", levels.size() + 1);
            return std::nullopt;
        }
        // Caught here because the constructor throws on a level below 1, while a damaged record
        // has to end in a fallback.
        if (*level < 1) {
            problem = fmt::format("part {} is level {}, below 1", levels.size() + 1, *level);
            return std::nullopt;
        }
        levels.push_back(*level);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (levels.size() != 3) {
        problem = fmt::format("{} parts instead of 3", levels.size());
        return std::nullopt;
    }
    return levels;
}

// The record as it may be echoed in one log line: printable characters only, and not too long.
std::string Printable(std::string_view text) {
    constexpr std::size_t kMax = 64;
    std::string out;
    // Line breaks and bytes outside ASCII become question marks, so the record cannot split the
    // log line.
    for (char c : text.substr(0, kMax)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (text.size() > kMax) out += "...";
    return out;
}

int LevelAt(std::span<const int> levels, std::size_t index) {
    // Only a shortage throws; levels after the third are ignored here, while ParseRecord insists
    // on exactly three.
    if (levels.size() < 3)
        throw engine::ArgumentError("levels", "Expected three levels: Shelter, Energy, Earnings");
    return levels[index];
}

}  // namespace

BaseUpgrade::BaseUpgrade(const BaseUpgradeData& data)
    : _shelterStat(data.ShelterStatInfo(), Statistics::ShelterLevel()),
      _energyStat(data.EnergyStatInfo(), Statistics::EnergyLevel()),
      _earningsStat(data.EarningsStatInfo(), Statistics::EarningsLevel()) {}

BaseUpgrade::BaseUpgrade(const BaseUpgradeData& data, std::span<const int> levels)
    : _shelterStat(data.ShelterStatInfo(), LevelAt(levels, 0)),
      _energyStat(data.EnergyStatInfo(), LevelAt(levels, 1)),
      _earningsStat(data.EarningsStatInfo(), LevelAt(levels, 2)) {}

UpgradableStat& BaseUpgrade::Stat(UpgradeType type) {
    switch (type) {
        case UpgradeType::Shelter:
            return _shelterStat;
        case UpgradeType::Energy:
            return _energyStat;
        case UpgradeType::Earnings:
            return _earningsStat;
    }
    // Reached only by a value outside the three cases, such as a cast integer.
    throw engine::ArgumentOutOfRangeError("type", fmt::format("No upgrade type {}", static_cast<int>(type)));
}

std::string BaseUpgrade::Serialize() const {
    return fmt::format("{};{};{}", _shelterStat.Level(), _energyStat.Level(), _earningsStat.Level());
}

std::unique_ptr<BaseUpgrade> BaseUpgrade::Deserialize(const BaseUpgradeData& data, std::string_view text) {
    std::string problem;
    if (auto levels = ParseRecord(text, problem)) return std::make_unique<BaseUpgrade>(data, *levels);
    engine::Log::Warning(
        "BaseUpgrade record \"{}\" is damaged ({}); using the stat levels kept in Statistics",
        Printable(text), problem);
    return std::make_unique<BaseUpgrade>(data);
}

std::unique_ptr<BaseUpgrade> BaseUpgrade::LoadSaved(const BaseUpgradeData& data) {
    auto fromStatistics = std::make_unique<BaseUpgrade>(data);
    std::string text;
    // With no record the Statistics levels are returned and nothing is written.
    if (!SaveSystem::TryLoad<std::string>(kSaveKey, text)) return fromStatistics;
    // A damaged record has already given way to Statistics (with its own warning) here.
    const std::string saved = Deserialize(data, text)->Serialize();
    const std::string truth = fromStatistics->Serialize();
    // Both sides come from Serialize, so spaces or a plus sign in the stored text do not count as
    // a difference. With "3;1;2" saved and "3;2;2" in Statistics, the second is returned and
    // stored.
    if (saved != truth) {
        engine::Log::Warning("BaseUpgrade record \"{}\" disagrees with Statistics ({}); Statistics holds",
                             saved, truth);
        fromStatistics->Save();
    }
    return fromStatistics;
}

void BaseUpgrade::Save() const {
    SaveSystem::Save<std::string>(kSaveKey, Serialize());
}
