/*
 * Builds a fresh runtime for each test and lets the test drive it by hand. A test takes an
 * Inactive node, adds components, wires their fields and only then activates it; after that Frames
 * or Seconds advance the game in fixed steps. Outcomes are read from the counters of Dummy and
 * from the haptics record. The component registry and the haptics device are shared by the whole
 * process, so the constructor must cope with what earlier tests left in them.
 */
#pragma once
// A small battlefield for the attacker tests: a runtime with one scene, the component types
// registered, arrow and shell templates, clip controllers with the game's events, and targets.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/effects/EffectsComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Haptics.h"
#include "engine/runtime/ComponentRegistry.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/TemplateLibrary.h"
#include "engine/storage/KeyValueStore.h"
#include "game/gameplay/entities/AttackAnimator.h"
#include "game/gameplay/entities/IDamageable.h"
#include "game/gameplay/entities/attackers/AttackerComponents.h"

namespace attackertest {

using namespace Gameplay::Entities;
using engine::Vector3;

// Fixed step, so event times in the clips fall on the same frame in every run.
constexpr float kFrame = 1.0f / 60.0f;

// A target that counts the blows it takes.
struct Dummy : engine::Component, IDamageable {
    OnDied died;
    int health = 100;
    int blows = 0;
    int damageTaken = 0;
    OnDied& Died() override { return died; }
    bool IsDead() const override { return health <= 0; }
    // Blows and damage are counted even on a dead target, so a test can notice a hit that should
    // not have happened. Died is raised once, by the blow that empties health: four blows of 30 go
    // 70, 40, 10, 0, and a fifth changes only the counters. Writing health directly makes IsDead
    // true without raising Died.
    void TakeDamage(int amount) override {
        ++blows;
        damageTaken += amount;
        if (health <= 0) return;
        health = std::max(0, health - amount);
        if (health == 0) died.Raise(*this);
    }
    Vector3 Position() const override { return GetNode().Position(); }
    const engine::Component& DamageableOwner() const override { return *this; }
};

// Idle, and an attack clip of one second with `events` ("OnAnimationHit" at 0.5 for a fighter;
// "OnStartAttack" at 0.3 and "OnEndAttack" at 1.0 for an archer). The attack runs while
// "IsAttacking" holds and returns to Idle at its end.
inline std::shared_ptr<const engine::AnimatorController> AttackController(const nlohmann::json& events) {
    // In these nested braces a list of string-keyed pairs becomes an object and any other list an
    // array, which is why a single parameter or condition needs one more pair of braces. Attack
    // has two ways out: the parameter turning false, or the clip reaching its end.
    nlohmann::json j = {
        {"parameters", {{{"name", "IsAttacking"}, {"type", "bool"}}}},
        {"clips",
         {{{"name", "Idle"}, {"length", 1.0}, {"loop", true}},
          {{"name", "Attack"}, {"length", 1.0}, {"events", events}}}},
        {"defaultState", "Idle"},
        {"states",
         {{{"name", "Idle"},
           {"clip", "Idle"},
           {"transitions",
            {{{"to", "Attack"}, {"conditions", {{{"parameter", "IsAttacking"}, {"equals", true}}}}}}}},
          {{"name", "Attack"},
           {"clip", "Attack"},
           {"transitions",
            {{{"to", "Idle"}, {"conditions", {{{"parameter", "IsAttacking"}, {"equals", false}}}}},
             {{"to", "Idle"}, {"exitTime", 1.0}}}}}}}};
    return engine::AnimatorController::FromJson(j, "attack.json");
}

inline nlohmann::json MeleeEvents() {
    // json::array keeps the one event inside a list.
    return nlohmann::json::array({{{"time", 0.5}, {"name", "OnAnimationHit"}}});
}
inline nlohmann::json ArcherEvents() {
    // The release comes at 0.3 and the end event on the clip's last moment, so tests can stop
    // between the two.
    return nlohmann::json::array(
        {{{"time", 0.3}, {"name", "OnStartAttack"}}, {{"time", 1.0}, {"name", "OnEndAttack"}}});
}

class CombatTest : public ::testing::Test {
protected:
    // Must agree with the "_enemiesLayer": [8] of the shell template below. MakeDummy uses the
    // friend layer unless told otherwise.
    static constexpr int kEnemyLayer = 8;
    static constexpr int kFriendLayer = 9;

    CombatTest() {
        // Types are registered before any template is added, because Add already checks component
        // fields against them.
        auto& registry = engine::ComponentRegistry::Instance();
        engine::RegisterPhysicsComponents();
        engine::RegisterEffectsComponents(registry);
        RegisterAttackerComponents();
        // The record outlives a test; without this, Haptics would count pulses of earlier ones.
        engine::HapticsDevice::Instance().ClearRecord();
        auto& templates = Templates();
        templates.Add("arrow",
                      nlohmann::json::parse(R"({"name": "Arrow", "components": [{"type": "Arrow"}]})"),
                      "arrow.json");
        templates.Add("shell", nlohmann::json::parse(R"({"name": "Shell", "components": [
            {"type": "MortarProjectile", "_range": 3, "_enemiesLayer": [8], "_damageEffect": "boom"}]})"),
                      "shell.json");
        templates.Add("boom", nlohmann::json::parse(R"({"name": "Boom", "components": [
            {"type": "ParticleEffect", "effect": {"duration": 0.2, "rate": 10, "lifetime": 0.1}}]})"),
                      "boom.json");
    }

    engine::TemplateLibrary& Templates() { return rt.Service<engine::TemplateLibrary>(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Step(kFrame);
    }
    // Adding 0.5 rounds to the nearest frame, so 0.4 s is 24 frames even if the division lands
    // slightly below 24.
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

    // A node left inactive so fields can be wired before any Awake; activate with SetActive(true).
    engine::Node& Inactive(const std::string& name, Vector3 position = {}) {
        engine::Node& node = scene.CreateNode(name);
        // Deactivated before any component is added, so nothing wakes half wired.
        node.SetActive(false);
        node.SetPosition(position);
        return node;
    }

    Dummy& MakeDummy(Vector3 position, int layer = kFriendLayer) {
        engine::Node& node = scene.CreateNode("Dummy");
        node.SetPosition(position);
        node.SetLayer(layer);
        node.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
        // The node belongs to the scene, so the reference is valid only until that node is
        // destroyed.
        return node.AddComponent<Dummy>();
    }

    // Animator + AttackAnimator on `node` (inactive).
    AttackAnimator& AddAttackClip(engine::Node& node, const nlohmann::json& events) {
        auto& animator = node.AddComponent<engine::Animator>();
        animator.SetController(AttackController(events));
        auto& attackAnimator = node.AddComponent<AttackAnimator>();
        // Has to be set while the node is still inactive; the caller activates it after wiring the
        // rest.
        attackAnimator._animator = &animator;
        return attackAnimator;
    }

    std::size_t Haptics(engine::HapticPreset preset) {
        const auto& played = engine::HapticsDevice::Instance().Played();
        return static_cast<std::size_t>(std::count(played.begin(), played.end(), preset));
    }

    // Members are built from top to bottom and destroyed in reverse. The store and its scope
    // therefore exist before the runtime starts and are still there while it shuts down, and scene
    // can be created from rt.
    engine::KeyValueStore store;
    engine::KeyValueStore::CurrentScope storeScope{store};
    engine::Runtime rt;
    engine::Scene& scene = rt.Scenes().CreateScene("Battle");
};

}  // namespace attackertest
