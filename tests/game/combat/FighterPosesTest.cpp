// Fighters built from the real templates show what their animators do, on every kind and both
// sides: legs swing apart while they walk, the weapon arm moves into each blow, the dead fall over
// and fade before they go; and while alive their feet stay on the ground, neither floating above
// it nor sunk into it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Node.h"
#include "game/gameplay/entities/Enemy.h"
#include "game/gameplay/entities/Movement.h"
#include "game/gameplay/entities/Unit.h"
#include "game/gameplay/entities/attackers/Attacker.h"
#include "game/gameplay/entities/factories/AgentKinds.h"
#include "tests/game/combat/RealLevelBattle.h"

namespace combattest {
namespace {

using namespace Gameplay::Entities;
using engine::Quaternion;

// The lowest point of the model's shapes, from the corners of each unit shape's box.
float LowestPoint(const engine::Node& model) {
    std::vector<engine::Renderer*> renderers;
    model.GetComponentsInChildren<engine::Renderer>(renderers);
    float lowest = 1e9f;
    for (const engine::Renderer* r : renderers) {
        const float half =
            r->Shape() == engine::ShapeKind::Capsule || r->Shape() == engine::ShapeKind::Cylinder ? 1.0f
                                                                                                  : 0.5f;
        const engine::Matrix4 m = r->WorldMatrix();
        if (r->Shape() == engine::ShapeKind::Sphere) {
            lowest = std::min(lowest, m.MultiplyPoint3x4({}).y - 0.5f * r->GetNode().LossyScale().y);
            continue;
        }
        for (float x : {-0.5f, 0.5f})
            for (float y : {-half, half})
                for (float z : {-0.5f, 0.5f}) lowest = std::min(lowest, m.MultiplyPoint3x4({x, y, z}).y);
    }
    return lowest;
}

float Turned(const engine::Node& node) {
    return Quaternion::Angle(Quaternion::Identity(), node.LocalRotation());
}

struct Seen {
    const Agent* agent = nullptr;
    bool enemy = false;
    float legsApart = 0;                   // degrees between the two legs while walking
    float armTurn = 0;                     // degrees the weapon arm turned in a blow
    float armMin = 1e9f, armMax = -1e9f;   // how far forward the arm reached in a blow
    float fell = 0;                        // degrees the rig turned once dead
    float faded = 1;                       // lowest body alpha once dead, while still shown
    float lowest = 1e9f, highest = -1e9f;  // lowest point of the model above the ground, alive
};

TEST(FighterPoses, WalkBlowAndDeathShowOnEveryKindAndFeetStayOnTheGround) {
    RealLevelBattle battle(11);
    battle.ShowPoses();
    battle.LoadLevel();
    const engine::Vector3 shelter = battle.ShelterPosition();
    const std::vector<AgentType> kinds{AgentType::MeleeA, AgentType::ArcherA, AgentType::ArcherB,
                                       AgentType::MeleeB, AgentType::Spear,   AgentType::BerserkA};
    auto stroke = [&](AgentType type, float x0, float x1, float z) {
        battle.DrawUnits(type, shelter + engine::Vector3{x0, 0, z}, shelter + engine::Vector3{x1, 0, z});
    };
    stroke(AgentType::Spear, -3, 0, 10);
    stroke(AgentType::BerserkA, 0, 3, 10);
    stroke(AgentType::MeleeB, -3, 3, 8);
    stroke(AgentType::MeleeA, -3, 3, 7);
    // Archers stand ahead of the line, so they shoot before the melee has done the work.
    stroke(AgentType::ArcherA, -2, 0, 13);
    stroke(AgentType::ArcherB, 0, 2, 13);
    std::vector<AgentType> wave;
    for (int i = 0; i < 3; ++i) wave.insert(wave.end(), kEnemyAgentTypes.begin(), kEnemyAgentTypes.end());
    battle.ReplaceWaves({battle.Wave(wave, 0.4f)});
    battle.StartLevel();

    std::map<const Agent*, Seen> seen;
    auto look = [&](const Agent& agent, bool enemy) {
        const engine::Node& node = agent.GetNode();
        if (!node.ActiveInHierarchy()) return;
        const engine::Node* model = node.Find("Model");
        const engine::Node* rig = node.Find("Model/Rig");
        ASSERT_TRUE(model && rig) << node.Name();
        Seen& s = seen[&agent];
        s.agent = &agent;
        s.enemy = enemy;
        if (agent.IsDead()) {
            s.fell = std::max(s.fell, Turned(*rig));
            const auto* body = node.Find("Model/Rig/Torso/Body")->GetComponent<engine::Renderer>();
            s.faded = std::min(s.faded, body->GetColor(engine::Material::kColor).a);
            return;
        }
        // Grown to full size (fighters pop in) before the ground is judged.
        if (model->LossyScale().y > 0.99f) {
            const float over = LowestPoint(*model) - node.Position().y;
            s.lowest = std::min(s.lowest, over);
            s.highest = std::max(s.highest, over);
        }
        if (agent.Movement()->Velocity().Magnitude() > 1.0f)
            s.legsApart =
                std::max(s.legsApart, Quaternion::Angle(node.Find("Model/Rig/LegL")->LocalRotation(),
                                                        node.Find("Model/Rig/LegR")->LocalRotation()));
        if (agent.Attacker()->IsAttacking()) {
            const engine::Node* arm = node.Find("Model/Rig/Torso/Arm");
            s.armTurn = std::max(s.armTurn, Turned(*arm));
            s.armMin = std::min(s.armMin, arm->LocalPosition().z);
            s.armMax = std::max(s.armMax, arm->LocalPosition().z);
        }
    };
    for (int frame = 0; frame < 60 * 60; ++frame) {
        battle.Frames(1);
        for (const Unit* u : Unit::List) look(*u, false);
        for (const Enemy* e : Enemy::List) look(*e, true);
        if (HasFatalFailure()) return;
    }

    // Per side and kind: walked with swinging legs (friendly archers stand), struck with a moving
    // arm, and every one that died fell and faded first.
    int dead = 0;
    for (bool enemy : {false, true}) {
        for (AgentType kind : kinds) {
            if (enemy &&
                std::find(kEnemyAgentTypes.begin(), kEnemyAgentTypes.end(), kind) == kEnemyAgentTypes.end())
                continue;  // no enemy of this kind
            SCOPED_TRACE(std::string(enemy ? "enemy " : "friendly ") + std::string(ToString(kind)));
            const bool archer = kind == AgentType::ArcherA || kind == AgentType::ArcherB;
            float walked = 0, struck = 0;
            int count = 0;
            for (const auto& [id, s] : seen) {
                if (s.enemy != enemy || s.agent->AgentType() != kind) continue;
                ++count;
                walked = std::max(walked, s.legsApart);
                struck = std::max(struck, s.armTurn + 100 * std::max(0.0f, s.armMax - s.armMin));
                EXPECT_GT(s.lowest, -0.05f) << "sunk into the ground";
                EXPECT_LT(s.highest, 0.05f) << "floating";
                if (s.fell > 0 || s.faded < 1) {
                    ++dead;
                    EXPECT_GT(s.fell, 70) << "fell over";
                    EXPECT_LT(s.faded, 0.5f) << "faded";
                }
            }
            ASSERT_GT(count, 0);
            if (enemy || !archer) {
                EXPECT_GT(walked, 30) << "legs swing apart";
            }
            EXPECT_GT(struck, archer ? 10 : 40) << "the arm moves in a blow";
        }
    }
    EXPECT_GT(dead, 4);
}

}  // namespace
}  // namespace combattest
