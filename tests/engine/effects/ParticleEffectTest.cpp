/*
 * Drives the ParticleEffect component through a whole Runtime: a test spawns nodes from a JSON
 * template, advances frames of 1/60 s and checks what the component reports. The fixture writes an
 * effect file into a temporary folder, points EffectLibrary at that folder and registers a
 * template naming the file, so a spawn exercises file, library, template and component together.
 * What is checked is mostly timing: how long an effect plays, when its node goes away, and what
 * inactivity does to its clock.
 */
#include "engine/effects/ParticleEffect.h"

#include <gtest/gtest.h>

#include "engine/effects/EffectLibrary.h"
#include "engine/effects/EffectsComponents.h"
#include "engine/effects/EffectsSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/TemplateLibrary.h"
#include "engine/storage/JsonView.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

// A one-shot: 4 particles at once plus 20/s for 0.5 s, about 14 in all, so the pool of 32 is never
// full. The last particle is emitted by 0.5 s and lives 0.5 s, so everything is over after 1.0 s,
// or 60 frames.
constexpr const char* kSparks =
    R"({"duration": 0.5, "rate": 20, "bursts": [{"time": 0, "count": 4}], "lifetime": 0.5, "maxParticles": 32})";

class ParticleEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before Add below, which already reads the component entries: a broken one
        // throws there.
        RegisterEffectsComponents(ComponentRegistry::Instance());
        testsupport::WriteFile(dir.Path() / "effects" / "sparks.json", kSparks);
        rt.Service<EffectLibrary>().SetRoot(dir.Path().string());
        rt.Service<TemplateLibrary>().Add("sparks",
                                          nlohmann::json::parse(R"({"name": "Sparks", "components": [
            {"type": "ParticleEffect", "effect": "effects/sparks.json", "playOnAwake": false}]})"),
                                          "sparks.json");
    }
    Node& Spawn(Vector3 at = {}) {
        return rt.Service<TemplateLibrary>().Instantiate("sparks", scene, at, Quaternion::Identity());
    }
    void Frames(int n) { rt.Run(n, 1.0f / 60.0f); }

    // Order matters: members are destroyed in reverse, so the folder outlives the runtime, and
    // scene can only be initialised once rt exists.
    testsupport::TempDir dir;
    Runtime rt;
    Scene& scene = rt.Scenes().CreateScene("Test");
};

}  // namespace

TEST_F(ParticleEffectTest, PlayStopIsPlayingAtTheNodesPosition) {
    Node& n = Spawn({5, 0, 0});
    auto* fx = n.GetComponent<ParticleEffect>();
    ASSERT_NE(fx, nullptr);
    Frames(2);
    EXPECT_FALSE(fx->IsPlaying());
    fx->Play();
    Frames(6);
    EXPECT_TRUE(fx->IsPlaying());
    ASSERT_FALSE(fx->Particles().empty());
    EXPECT_NEAR(fx->Particles()[0].position.x, 5.0f, 0.5f);
    fx->Stop();
    EXPECT_TRUE(fx->IsPlaying()) << "its particles are still flying";
    // 40 frames are 0.67 s, longer than the 0.5 s lifetime, so even a particle emitted just before
    // Stop has expired.
    Frames(40);
    EXPECT_FALSE(fx->IsPlaying());
    EXPECT_TRUE(Object::IsAlive(n.Id())) << "not asked to destroy itself";
}

TEST_F(ParticleEffectTest, DestroysItsNodeOnceStoppedAndFinished) {
    // As the arrow and the shell do: copy, move, play, and let it go when done.
    Node& n = Spawn({1, 2, 3});
    auto* fx = n.GetComponent<ParticleEffect>();
    fx->Play();
    fx->SetDestroyWhenStopped(true);
    // Taken while the node is alive; once it is destroyed, n and fx dangle and only the id may be
    // used.
    const ObjectId id = n.Id();
    Frames(45);  // 0.5 s of emission, particles live 0.5 s more
    EXPECT_TRUE(Object::IsAlive(id));
    // 65 frames in total are 1.08 s, just past the 1.0 s at which the last particle can die.
    Frames(20);
    EXPECT_FALSE(Object::IsAlive(id));
    EXPECT_TRUE(rt.Service<EffectsSystem>().Effects().empty());

    // A looping one only goes after Stop; an effect that never played is left alone.
    Node& idle = Spawn();
    idle.GetComponent<ParticleEffect>()->SetDestroyWhenStopped(true);
    Frames(10);
    EXPECT_TRUE(Object::IsAlive(idle.Id()));
}

TEST_F(ParticleEffectTest, FreezesWhileInactiveAndRepeatsForTheSameSeed) {
    auto spawnAndRun = [&] {
        // Reseeding before the spawn gives both runs the same random start, and DestroyImmediate
        // removes the first effect before the second run begins.
        rt.Service<EffectsSystem>().SetSeed(99);
        Node& n = Spawn();
        n.GetComponent<ParticleEffect>()->Play();
        Frames(5);
        std::vector<float> xs;
        for (const Particle& p : n.GetComponent<ParticleEffect>()->Particles()) xs.push_back(p.position.x);
        DestroyImmediate(n);
        return xs;
    };
    EXPECT_EQ(spawnAndRun(), spawnAndRun());

    Node& n = Spawn();
    auto* fx = n.GetComponent<ParticleEffect>();
    fx->Play();
    Frames(3);
    float cycle = fx->Emitter().CycleTime();
    n.SetActive(false);
    // A full second would carry a running effect past its 0.5 s duration, so an unchanged cycle
    // time means that it was not stepped.
    Frames(60);
    EXPECT_FLOAT_EQ(fx->Emitter().CycleTime(), cycle);
    n.SetActive(true);
    Frames(1);
    EXPECT_GT(fx->Emitter().CycleTime(), cycle);
}

TEST_F(ParticleEffectTest, InlineDefinitionsPlayOnAwakeAndBrokenOnesFailAtLoad) {
    auto& lib = rt.Service<TemplateLibrary>();
    lib.Add("fireworks", nlohmann::json::parse(R"({"components": [{"type": "ParticleEffect",
        "effect": {"duration": 1, "loop": true, "rate": 30, "maxParticles": 16}}]})"),
            "fireworks.json");
    Node& n = lib.Instantiate("fireworks", scene, {}, Quaternion::Identity());
    // No frame has run yet and Play was not called, so Instantiate itself must have started it.
    EXPECT_TRUE(n.GetComponent<ParticleEffect>()->IsEmitting()) << "plays on awake by default";
    EXPECT_EQ(lib.Instantiate("fireworks", scene, {}, Quaternion::Identity())
                  .GetComponent<ParticleEffect>()
                  ->Definition(),
              n.GetComponent<ParticleEffect>()->Definition())
        << "read once and shared, as a definition from a file is";
    // The error is expected from Add, before anything is instantiated. Its text joins the source
    // name given as the third argument with the JSON path of the bad value.
    try {
        lib.Add("broken", nlohmann::json::parse(R"({"components": [{"type": "ParticleEffect",
            "effect": {"rate": "lots"}}]})"),
                "broken.json");
        ADD_FAILURE();
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("broken.json: /components/0/effect/rate: expected a number"),
                  std::string::npos)
            << e.what();
    }
}
