// A player's store edited by hand or damaged on disk: values of the wrong type or out of range.
// The program boots on it, plays a level to its end, and says once what it could not use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <string_view>

#include "engine/storage/KeyValueStore.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

// Each case puts one damaged value into a new store, then the real program plays one level on it
// with the autoplayer. The run must end with code 0, print the warning exactly once, load the
// expected level, finish it won or lost, and print no error. warning and levelLoaded are matched
// as parts of the output, so they need enough text not to turn up in some other line.
struct DamagedValue {
    const char* what;
    std::function<void(engine::KeyValueStore&)> write;
    const char* warning;      // the line that says what was wrong
    const char* levelLoaded;  // which level the program plays on it
};

// Goes on after the end of each match, so matches do not overlap: "aa" is found twice in "aaaa".
// The part must not be empty, or the search would never move forward.
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// A printed level line: "level N won in ..." or "level N lost in ..." at the start of a line.
bool HasLevelLine(const std::string& output) {
    for (std::size_t at = 0; at < output.size();) {
        // A last line without a line break makes find return npos, which min turns into the size
        // of the text. The next start then lies past the end and the loop stops.
        const std::size_t end = std::min(output.find('\n', at), output.size());
        const std::string_view line(output.data() + at, end - at);
        if (line.starts_with("level ")) {
            // Starts at 6, the length of "level ", and moves to the first character that is not a
            // digit. "level 12 won in 30" gives 8, leaving " won in 30"; a value still at 6 means
            // there was no number. The cast is needed because isdigit does not accept negative
            // char values.
            std::size_t digits = 6;
            while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) ++digits;
            const std::string_view rest = line.substr(digits);
            if (digits > 6 && (rest.starts_with(" won in ") || rest.starts_with(" lost in "))) return true;
        }
        at = end + 1;
    }
    return false;
}

TEST(SavedValues, WrongTypesAndOutOfRangeValuesBootAndPlayWithOneWarning) {
    using Store = engine::KeyValueStore;
    // An index outside the list moves to the nearest end: -3 plays index 0 and 1000000 plays index
    // 9. The decimal 2.5 is not cut down to 2 but falls back to index 0.
    const DamagedValue cases[] = {
        {"negative level", [](Store& s) { s.SetInt("Level", -5); }, "Saved Level is -5, below 1",
         "Level 1 loaded"},
        {"level as text", [](Store& s) { s.SetString("Level", "seven"); },
         "Saved value \"Level\" is text where a whole number belongs", "Level 1 loaded"},
        {"level index below the list", [](Store& s) { s.SetInt("CurrentLevelNumber", -3); },
         "Saved level index -3 is outside", "(index 0)"},
        {"level index far past the list", [](Store& s) { s.SetInt("CurrentLevelNumber", 1000000); },
         "Saved level index 1000000 is outside", "(index 9)"},
        {"level index as a decimal", [](Store& s) { s.SetFloat("CurrentLevelNumber", 2.5f); },
         "\"CurrentLevelNumber\" is a decimal number where a whole number belongs", "(index 0)"},
        {"money below zero", [](Store& s) { s.SetInt("IntDataValue Money", -100); },
         "Saved IntDataValue Money is -100, below 0", "Level 1 loaded"},
        {"money as text", [](Store& s) { s.SetString("IntDataValue Money", "lots"); },
         "\"IntDataValue Money\" is text where a whole number belongs", "Level 1 loaded"},
        {"upgrade level below one", [](Store& s) { s.SetInt("ShelterLevel", -3); },
         "Saved ShelterLevel is -3, below 1", "Level 1 loaded"},
        {"upgrade record not JSON", [](Store& s) { s.SetString("BaseUpgrade", "x;;"); },
         "Saved record \"BaseUpgrade\" is not readable", "Level 1 loaded"},
        {"upgrade record with a bad part", [](Store& s) { s.SetString("BaseUpgrade", "\"2;x;1\""); },
         "BaseUpgrade record \"2;x;1\" is damaged (part 2 is not an integer)", "Level 1 loaded"},
        {"game speed out of range", [](Store& s) { s.SetInt("GameSpeed", 7); },
         "Saved game speed 7 is out of range", "Level 1 loaded"},
    };
    for (const DamagedValue& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const auto data = dir.Path() / "data";
        // The store is written before the program has run, so the test makes the folder itself.
        std::filesystem::create_directories(data);
        {
            // The block ends the store's life before the program starts, so the two do not have
            // the same file open at once.
            Store store(data / "progress.db");
            c.write(store);
        }
        const auto r = testsupport::RunProgram(
            SHELTERLINE_BINARY,
            "--headless --autoplay --levels 1 --seed 1 --data-dir " + testsupport::Quote(data));
        EXPECT_EQ(r.code, 0) << r.output;
        EXPECT_TRUE(HasLevelLine(r.output)) << r.output;
        // Exactly one, so a value that is read again during the run must not repeat its warning.
        EXPECT_EQ(Count(r.output, c.warning), 1u) << r.output;
        EXPECT_NE(r.output.find(c.levelLoaded), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    }
}

}  // namespace
