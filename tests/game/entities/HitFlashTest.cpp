/*
 * Puts a Health and a OneTimeHighlighting on one node, subtracts health, steps the runtime and
 * reads the renderer's emission colour as the flash rises to red and falls back to black. The
 * first test follows the timing, including a hit at zero health and a hit during a flash. The
 * second checks that prepared instances sharing one material take their own copies, so a flash
 * stays on the node that was hit.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/TemplateLibrary.h"
#include "engine/tween/TweenManager.h"
#include "game/gameplay/entities/Health.h"
#include "game/gameplay/entities/OneTimeHighlighting.h"

// Kept apart from the battlefield fixture: no physics here, only a renderer and the flash.
using namespace Gameplay::Entities;

namespace {

class HitFlashTest : public ::testing::Test {
protected:
    void Seconds(float s) {
        // Rounds to whole steps: 0.1 s is 6 of them, half of the 12 that a 0.2 s flash lasts.
        for (int i = 0, n = static_cast<int>(s * 60.0f + 0.5f); i < n; ++i) rt.Step(1.0f / 60.0f);
    }
    engine::Runtime rt;
    engine::Scene& scene = rt.Scenes().CreateScene("Flash");
};

}  // namespace

TEST_F(HitFlashTest, EveryHitFlashesTheEmissionOfItsOwnRenderersAndRestoresBlack) {
    engine::Node& node = scene.CreateNode("Fence");
    // Asleep while it is put together, so the flash wakes with its data, its renderers and the
    // Health already in place.
    node.SetActive(false);
    auto& lit = node.AddComponent<engine::Renderer>();
    // The control: it is not in the flash's renderer list, so it must stay untouched to the end.
    auto& other = scene.CreateNode("Bystander").AddComponent<engine::Renderer>();
    auto& flash = node.AddComponent<OneTimeHighlighting>();
    flash.data = {0.2f, engine::Color::Red()};
    flash.renderers = {&lit};
    auto& health = node.AddComponent<Health>();
    health.Construct();
    node.SetActive(true);
    const auto emission = [](engine::Renderer& r) { return r.GetColor(engine::Material::kEmissionColor); };

    for (int amountLeft : {100, 0}) {
        SCOPED_TRACE(amountLeft);
        // Brings the amount to 0 before the hit under test. HealthTest shows that a hit at zero
        // raises no AmountChanged, so the flash cannot hang on that event alone.
        if (amountLeft == 0) health.Subtract(1000);  // at zero the hit still flashes
        // Longer than the 0.2 s flash, so the one set off by the big hit has ended before the next
        // hit.
        Seconds(0.5f);
        health.Subtract(amountLeft == 0 ? 5 : 10);
        Seconds(0.1f);  // the peak
        EXPECT_GT(emission(lit).r, 0.9f);
        EXPECT_FLOAT_EQ(emission(lit).g, 0.0f);
        // With the 0.1 s above this makes 15 steps, past the 12 of the flash, so the colour must
        // be back at black.
        Seconds(0.15f);
        EXPECT_EQ(emission(lit), engine::Color::Black());
    }
    // A hit during a flash starts over from black.
    health.Subtract(1);
    Seconds(0.1f);
    // Comes when the first flash is at its peak. No step runs before the next check, so the reset
    // to black has to happen within this call.
    health.Subtract(1);
    EXPECT_EQ(emission(lit), engine::Color::Black());
    Seconds(0.1f);
    EXPECT_GT(emission(lit).r, 0.9f);
    EXPECT_FALSE(other.HasMaterialInstance());
    EXPECT_FALSE(other.DrawnMaterial().HasColor(engine::Material::kEmissionColor) &&
                 emission(other) != engine::Color::Black());
}

TEST_F(HitFlashTest, InstancesBuiltAheadTakeTheirOwnMaterialsSoOneFlashTintsNoOther) {
    // Two sleeping instances as a stock holds them, drawn with one shared material.
    auto shared = std::make_shared<engine::Material>(engine::Material::Default());
    auto sleeper = [&](const char* name) -> engine::Node& {
        engine::Node& node = scene.CreateNode(name);
        node.SetActive(false);
        auto& renderer = node.AddComponent<engine::Renderer>();
        renderer.SetSharedMaterial(shared);
        auto& flash = node.AddComponent<OneTimeHighlighting>();
        flash.data = {0.2f, engine::Color::Red()};
        flash.renderers = {&renderer};
        node.AddComponent<Health>().Construct();
        // Called last, with the renderer list filled and the node still asleep; each instance is
        // expected to have taken its own material by the time it returns.
        engine::TemplateLibrary::NotePrepared(node);
        return node;
    };
    engine::Node& hit = sleeper("Hit");
    engine::Node& spared = sleeper("Spared");
    auto& hitRenderer = *hit.GetComponent<engine::Renderer>();
    auto& sparedRenderer = *spared.GetComponent<engine::Renderer>();
    EXPECT_TRUE(hitRenderer.HasMaterialInstance() && sparedRenderer.HasMaterialInstance())
        << "taken while the stock builds, not when a placement wakes them";
    EXPECT_NE(&hitRenderer.GetMaterial(), &sparedRenderer.GetMaterial());
    hit.SetActive(true);
    spared.SetActive(true);

    hit.GetComponent<Health>()->Subtract(10);
    Seconds(0.1f);
    const auto emission = [](const engine::Renderer& r) {
        return r.GetColor(engine::Material::kEmissionColor);
    };
    EXPECT_GT(emission(hitRenderer).r, 0.9f);
    EXPECT_EQ(emission(sparedRenderer), engine::Color::Black());
    // The flash wrote to the hit node's own copy; a tint here would show on anything else drawn
    // with the shared material.
    EXPECT_EQ(shared->GetColor(engine::Material::kEmissionColor), engine::Color::Black());
}
