// Attacker, weapon and shell values from content: wrong ones fail the load naming file and path.
#include "tests/game/attackers/CombatFixture.h"

namespace attackertest {
namespace {

class AttackerContentTest : public CombatTest {};

TEST_F(AttackerContentTest, BadNumbersFailTheLoadNamingFileAndPath) {
    struct Case {
        const char* component;
        const char* field;
        const char* value;
    };
    // The numbers sit outside a limit or have the wrong type. Zero fails for _speedPerUnit, while
    // GoodValuesAreRead accepts it for _damage and _range. _enemiesLayer is tried both as a list
    // of layers and as a mask.
    const Case cases[] = {
        {"Bow", "_damage", "-1"},
        {"Bow", "_speedPerUnit", "0"},
        {"Bow", "_speedPerUnit", "-3"},
        {"MeleeAttacker", "_damage", "-5"},
        {"ArcherAttacker", "_damage", "2.5"},
        {"Weapon", "_damage", "-1"},
        {"MortarProjectile", "_range", "-0.5"},
        {"MortarProjectile", "_range", "\"far\""},
        {"MortarProjectile", "_enemiesLayer", "[32]"},
        {"MortarProjectile", "_enemiesLayer", "-1"},
        {"MortarRotator", "_rotateSpeed", "-90"},
        {"ProjectilePool", "_template", "\"\""},
    };
    for (const Case& c : cases) {
        // The value is pasted in as raw JSON, so a case can hold a number, a list or a string that
        // brings its own quotes. The first case becomes {"name": "T", "components": [{"type":
        // "Bow", "_damage": -1}]}.
        const std::string text = std::string(R"({"name": "T", "components": [{"type": ")") + c.component +
                                 R"(", ")" + c.field + R"(": )" + c.value + "}]}";
        // With exceptions off, a mistyped case yields a discarded value and stops at the assert,
        // instead of passing for a content error.
        nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << text;
        try {
            Templates().Add("bad", j, "content/templates/bad.json");
            ADD_FAILURE() << c.component << "." << c.field << " = " << c.value << " was accepted";
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(e.File(), "content/templates/bad.json");
            // rfind from position 0 tests for a prefix, so an error that points deeper, such as at
            // an element of the layer list, also matches.
            EXPECT_EQ(e.Path().rfind(std::string("/components/0/") + c.field, 0), 0u)
                << c.component << " " << c.value;
        }
    }
}

TEST_F(AttackerContentTest, GoodValuesAreRead) {
    // 768 is 256 + 512, the mask with bits 8 and 9 set.
    Templates().Add("shell2", nlohmann::json::parse(R"({"name": "S", "components": [
        {"type": "MortarProjectile", "_range": 0, "_enemiesLayer": 768, "_damageEffect": ""}]})"),
                    "shell2.json");
    Templates().Add("bow", nlohmann::json::parse(R"({"name": "B", "components": [
        {"type": "Bow", "_damage": 0, "_speedPerUnit": 12.5}]})"),
                    "bow.json");
    EXPECT_NO_THROW(Templates().Instantiate("shell2", scene, {}, {}));
    EXPECT_NO_THROW(Templates().Instantiate("bow", scene, {}, {}));
}

}  // namespace
}  // namespace attackertest
