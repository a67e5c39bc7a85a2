/*
 * Parses materials from JSON text and checks that properties can be reached by name or by id, that
 * missing ones read as zero, and that a bad description throws an error naming its place in the
 * file.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"

using namespace engine;

namespace {
// The file name and path are made up; they become the start of each error message that the second
// test looks for.
Material FromText(const std::string& text) {
    const nlohmann::json json = JsonView::Parse(text, "materials.json");
    return Material::FromJson(JsonView(json, "materials.json", "/materials/Unit"), "Unit");
}
}  // namespace

TEST(Material, PropertiesByNameAndByIdAreTheSame) {
    Material m = FromText(R"({"colors": {"_Color": "#ff8000", "_EmissionColor": [0, 0, 0]},
                              "floats": {"_Glossiness": 0.25}})");
    EXPECT_EQ(m.Name(), "Unit");
    // In the hex colour 80 is 128, and alpha is 1 when the text gives none.
    EXPECT_EQ(m.GetColor("_Color"), (Color{1, 128 / 255.0f, 0, 1}));
    EXPECT_EQ(m.GetColor(Material::kEmissionColor), Color::Black());
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.25f);
    m.SetColor(Material::PropertyId("_EmissionColor"), Color::Red());
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color::Red());
    EXPECT_EQ(m.Colors().size(), 2u);
    // Missing properties read as zero and are told apart by Has*.
    EXPECT_FALSE(m.HasColor("_RimColor"));
    EXPECT_EQ(m.GetColor("_RimColor"), Color::Clear());
    EXPECT_EQ(m.GetFloat("_Metallic"), 0);
    m.SetFloat("_Metallic", 1);
    EXPECT_TRUE(m.HasFloat("_Metallic"));
}

TEST(Material, BrokenDescriptionsNameThePath) {
    struct Case {
        const char* text;
        const char* message;
    };
    // A misspelt key such as "colours" is an error, not silently ignored.
    for (const Case& c :
         {Case{R"({"colors": {"_Color": "red"}})", "/materials/Unit/colors/_Color"},
          Case{R"({"colours": {}})", "/materials/Unit"},
          Case{R"({"floats": {"_Glossiness": "high"}})", "/materials/Unit/floats/_Glossiness"},
          Case{R"([1, 2])", "/materials/Unit: expected a material object"}}) {
        try {
            FromText(c.text);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const ContentError& e) {
            // Only file, path and opening words are matched.
            EXPECT_NE(std::string(e.what()).find(std::string("materials.json: ") + c.message),
                      std::string::npos)
                << e.what();
        }
    }
}
