/*
 * Steps ParticleEmitter by hand, without a runtime, so a test can choose the step length, the
 * origin and the seed. Def turns JSON text into a shared definition, an emitter is built on it,
 * and Play followed by Step calls moves it through time. The recurring rule is that results depend
 * on the time elapsed and not on how it was cut into steps. The last test covers the definition
 * reader alone and the messages of its errors.
 */
#include "engine/effects/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Errors.h"
#include "engine/storage/JsonView.h"

using namespace engine;

namespace {

// Throws ContentError for a bad definition, which the last test relies on. The kept values stay
// until the program ends, but a later push_back may move them, so no view may be used after its
// own call.
std::shared_ptr<const ParticleEffectDefinition> Def(const std::string& text) {
    static std::vector<nlohmann::json> keep;  // JsonView refers into the value while it reads
    keep.push_back(nlohmann::json::parse(text));
    return ParticleEffectDefinition::FromJson(JsonView(keep.back(), "effects/test.json"));
}

// Runs `total` seconds in steps of `dt` (the last one shortened).
void RunFor(ParticleEmitter& e, double total, float dt, Vector3 origin = {}) {
    // Needs a positive dt, or the loop never ends. With total 3.5, a dt of 1 gives steps of 1, 1,
    // 1 and 0.5, while a dt of 10 gives a single step of 3.5.
    double done = 0;
    while (done < total) {
        float h = static_cast<float>(std::min<double>(dt, total - done));
        e.Step(h, origin, Quaternion::Identity());
        // Adds the rounded float that was really stepped, so done stays in line with the emitter's
        // own time.
        done += h;
    }
}

}  // namespace

TEST(ParticleEmitter, RateAndBurstsEmitTheSameCountWhateverTheStep) {
    // 1 s loop: a burst of 5 at 0 and of 3 at 1 (the same instant as the next cycle's 0), rate 10.
    // Over 3.5 s: bursts at 0,1,2,3 (5 each) and 1,2,3 (3 each) + 35 by rate = 64.
    auto def = Def(R"({"duration": 1, "loop": true, "rate": 10, "lifetime": 100, "maxParticles": 500,
                       "bursts": [{"time": 1, "count": 3}, {"time": 0, "count": 5}]})");
    // The steps range from a small part of a cycle to several cycles at once. The single 3.5 s
    // step has to emit the bursts of all the cycles it crosses.
    for (float dt : {1.0f / 60.0f, 0.1f, 0.35f, 1.0f, 2.0f, 10.0f}) {
        SCOPED_TRACE(dt);
        ParticleEmitter e(def);
        e.Play();
        RunFor(e, 3.5, dt);
        // With a lifetime of 100 s and room for 500, nothing dies or is dropped, so the live count
        // equals the number emitted: 20 + 9 + 35.
        EXPECT_EQ(e.Particles().size(), 64u);
        EXPECT_EQ(e.Dropped(), 0u);
        EXPECT_TRUE(e.IsEmitting());
    }
}

TEST(ParticleEmitter, ThePoolBoundsTheParticlesAndFreedSlotsAreReused) {
    auto def = Def(R"({"duration": 0.5, "loop": true, "rate": 0, "lifetime": 0.3, "maxParticles": 10,
                       "bursts": [{"time": 0, "count": 50}]})");
    ParticleEmitter e(def);
    EXPECT_EQ(e.Capacity(), 10u);
    e.Play();
    e.Step(0.01f, {}, Quaternion::Identity());
    EXPECT_EQ(e.Particles().size(), 10u);
    // The burst asks for 50 and the pool holds 10; the other 40 are counted and lost, not queued
    // for later.
    EXPECT_EQ(e.Dropped(), 40u);
    RunFor(e, 0.49, 0.05f);  // the first burst dies; the next cycle's burst fills the pool again
    // The time so far is about 0.5 s, where rounding could put the new cycle's burst on either
    // side. Another 0.02 s makes sure that it has happened.
    e.Step(0.02f, {}, Quaternion::Identity());
    EXPECT_EQ(e.Particles().size(), 10u);
    EXPECT_EQ(e.Capacity(), 10u);
}

TEST(ParticleEmitter, StopLetsParticlesFinishAndOneShotsEndOnTheirOwn) {
    auto def = Def(R"({"duration": 0.5, "rate": 20, "lifetime": 1, "maxParticles": 64})");
    ParticleEmitter e(def);
    EXPECT_FALSE(e.IsPlaying());
    e.Play();
    RunFor(e, 0.6, 0.1f);
    EXPECT_FALSE(e.IsEmitting()) << "a one-shot stops emitting after its duration";
    EXPECT_TRUE(e.IsPlaying()) << "while particles remain";
    EXPECT_FALSE(e.TakeFinished());
    // 1.6 s in total: the last particle is emitted by 0.5 s and dies by 1.5 s.
    RunFor(e, 1.0, 0.1f);
    EXPECT_FALSE(e.IsPlaying());
    // Reading the flag clears it, so whoever acts on the end of an effect does so once per run.
    EXPECT_TRUE(e.TakeFinished());
    EXPECT_FALSE(e.TakeFinished()) << "reported once";

    e.Play();
    e.Step(0.2f, {}, Quaternion::Identity());
    e.Stop();
    EXPECT_TRUE(e.IsPlaying());
    e.Play();  // restarts emission beside the particles still alive
    EXPECT_TRUE(e.IsEmitting());
    // Passing true also removes the live particles, so the effect is finished at once, without
    // another Step.
    e.Stop(true);
    EXPECT_FALSE(e.IsPlaying());
    EXPECT_TRUE(e.Particles().empty());
    EXPECT_TRUE(e.TakeFinished());
}

TEST(ParticleEmitter, SameSeedSameParticlesAndMotionIsExactForAnyStep) {
    auto def = Def(R"({"duration": 1, "rate": 0, "bursts": [{"time": 0, "count": 8}], "lifetime": 10,
                       "speed": [2, 4], "size": [0.1, 0.3], "gravity": 9.8, "shape": "cone", "angle": 30,
                       "radius": 0.5, "maxParticles": 8})");
    // a and b share a seed but not a step length, so they isolate the effect of stepping; c
    // differs from b only in its seed.
    ParticleEmitter a(def, 7), b(def, 7), c(def, 8);
    a.Play();
    b.Play();
    c.Play();
    const Vector3 origin{1, 2, 3};
    // About 60 small steps for a against 2 large ones for b. Adding gravity up step by step would
    // show here: two half-second steps that update the speed first give a fall of 7.35, where the
    // exact value is 4.9.
    RunFor(a, 1.0, 1.0f / 60.0f, origin);
    RunFor(b, 1.0, 0.5f, origin);
    RunFor(c, 1.0, 0.5f, origin);
    ASSERT_EQ(a.Particles().size(), 8u);
    bool differs = false;
    for (std::size_t i = 0; i < 8; ++i) {
        const Particle& p = a.Particles()[i];
        const Particle& q = b.Particles()[i];
        // Position and velocity get a tolerance for float rounding over many steps. Size is
        // compared more tightly because stepping does not alter it.
        EXPECT_NEAR(p.position.x, q.position.x, 1e-3f);
        EXPECT_NEAR(p.position.y, q.position.y, 1e-3f);
        EXPECT_NEAR(p.velocity.y, q.velocity.y, 1e-3f);
        EXPECT_FLOAT_EQ(p.size, q.size);
        differs |= p.size != c.Particles()[i].size;
        // Within the cone around up, launched upwards: after 1 s gravity has taken 9.8 of its climb speed.
        EXPECT_GT(p.velocity.y + 9.8f, 0.0f);
        EXPECT_GE(p.size, 0.1f);
        EXPECT_LE(p.size, 0.3f);
    }
    EXPECT_TRUE(differs);
}

TEST(ParticleEmitter, ColourAndSizeFollowTheParticlesLife) {
    auto def = Def(R"({"colour": [{"time": 0, "colour": [1, 0, 0, 1]}, {"time": 1, "colour": [0, 0, 1, 0]}],
                       "size": 2, "endSizeScale": 0})");
    ParticleEmitter e(def);
    // Filled in by hand and never emitted: ColourOf and SizeOf need only the particle and the
    // definition, so no Play or Step is required.
    Particle p;
    p.lifetime = 2;
    p.age = 1;
    p.size = 2;
    // Age 1 of lifetime 2 is halfway. Red to blue gives 0.5 of each with alpha 0.5, and the size
    // factor going from 1 to 0 gives 2 * 0.5 = 1.
    EXPECT_EQ(e.ColourOf(p), (Color{0.5f, 0, 0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(e.SizeOf(p), 1.0f);
}

TEST(ParticleEffectDefinition, BadFilesNameTheFileAndThePath) {
    struct Case {
        const char* json;
        const char* message;
    };
    // The messages are matched as parts of the full text, so a case may leave out the file name or
    // the exact limits. Some inputs are well-formed values that clash with another field, such as
    // a burst at 2 s in an effect lasting 1 s, or a loop of zero length.
    const Case cases[] = {
        {R"({"rat": 10})", "effects/test.json: /rat: unknown field"},
        {R"({"lifetime": [2, 1]})", "/lifetime: max is below min"},
        {R"({"duration": 1, "bursts": [{"time": 2, "count": 1}]})", "/bursts/0/time: expected a number in"},
        {R"({"loop": true, "duration": 0})", "/duration: expected a number in"},
        {R"({"shape": "box"})", "/shape: unknown value \"box\""},
        {R"({"maxParticles": -1})", "/maxParticles: expected an integer in"},
        {R"({"colour": [{"time": 0.5, "colour": "#fff"}]})", "/colour/0/colour: expected a colour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            Def(c.json);
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}
