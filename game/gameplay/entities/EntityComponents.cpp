/*
 * Tells the component registry how content fills in the fighters' components. Each Register call
 * names a type and chains its fields: plain members and references are bound by member pointer,
 * while values that need a range check or conversion go through a lambda using the ContentFields
 * readers. Health and Enemy also register a Construct method for the container to call.
 */
#include "game/gameplay/entities/EntityComponents.h"

#include "engine/di/ComponentInjection.h"
#include "engine/render/Renderer.h"
#include "game/gameplay/entities/AnimatorRandomBehaviour.h"
#include "game/gameplay/entities/AttackAnimator.h"
#include "game/gameplay/entities/ContentFields.h"
#include "game/gameplay/entities/DeathAnimator.h"
#include "game/gameplay/entities/DeathHandler.h"
#include "game/gameplay/entities/Enemy.h"
#include "game/gameplay/entities/Health.h"
#include "game/gameplay/entities/HealthBar.h"
#include "game/gameplay/entities/Movement.h"
#include "game/gameplay/entities/MovementAnimator.h"
#include "game/gameplay/entities/OneTimeHighlighting.h"
#include "game/gameplay/entities/SkinRandomChanger.h"
#include "game/gameplay/entities/Unit.h"
#include "game/gameplay/entities/attackers/Attacker.h"
#include "game/gameplay/obstacles/Shelter.h"

namespace Gameplay::Entities {

namespace {

using engine::BuildContext;
using engine::JsonView;
namespace F = ContentFields;

// The parts every agent template wires up.
template <class T>
engine::ComponentTypeBuilder<T>& AgentFields(engine::ComponentTypeBuilder<T>& b) {
    // For an inherited member, &T::_health has the base class's pointer type, so Member converts
    // it to a pointer into T. Naming members through T also lets _detector differ by type: in
    // Enemy it refers to an EnemyDetector.
    return b.Field("_modelContainer", F::Member<T>(&T::_modelContainer))
        .Field("_health", F::Member<T>(&T::_health))
        .Field("_movement", F::Member<T>(&T::_movement))
        .Field("_attacker", F::Member<T>(&T::_attacker))
        .Field("_deathHandler", F::Member<T>(&T::_deathHandler))
        .Field("_detector", F::Member<T>(&T::_detector));
}

}  // namespace

void RegisterEntityComponents() {
    auto& registry = engine::ComponentRegistry::Instance();

    registry.Register<Health>("Health").Field("_maxAmount", [](Health& h, const JsonView& v, BuildContext&) {
        h._maxAmount = F::NonNegativeInt(v);
    });
    // Construct copies _maxAmount into the current amount, so it relies on the field having been
    // read. Run before that, a content value of 250 would leave the amount at the default 100.
    engine::di::RegisterConstruct<Health>(&Health::Construct);

    registry.Register<HealthBar>("HealthBar")
        .Field("_health", &HealthBar::_health)
        .Field("_bar", &HealthBar::_bar)
        .Field("_fill", &HealthBar::_fill);

    registry.Register<OneTimeHighlighting>("OneTimeHighlighting")
        .Field("data",
               [](OneTimeHighlighting& h, const JsonView& v, BuildContext&) {
                   v.RequireOnly({"Duration", "EmissionColor"});
                   // A duration of 0 is within the accepted range; a negative one is not.
                   h.data.Duration = F::NonNegativeFloat(v["Duration"]);
                   h.data.EmissionColor = v["EmissionColor"].Colour();
               })
        .Field("renderers", &OneTimeHighlighting::renderers);

    // Kept in a named variable because AgentFields takes the builder by non-const reference, which
    // a temporary cannot bind to.
    auto unit = registry.Register<Unit>("Unit");
    AgentFields(unit);
    auto enemy = registry.Register<Enemy>("Enemy");
    AgentFields(enemy);
    // Hands the enemy its Shelter, which must happen before Enemy::Initialize, since that throws
    // when the reference is empty.
    engine::di::RegisterConstruct<Enemy>(&Enemy::Construct);

    registry.Register<Movement>("Movement")
        .Field("_navMeshAgent", &Movement::_navMeshAgent)
        .Field("_movementAnimator", &Movement::_movementAnimator);
    registry.Register<MovementAnimator>("MovementAnimator")
        .Field("_animator", &MovementAnimator::_animator)
        .Field("_animationSpeedMultiplier", [](MovementAnimator& m, const JsonView& v, BuildContext&) {
            m._animationSpeedMultiplier = F::NonNegativeFloat(v);
        });
    registry.Register<AttackAnimator>("AttackAnimator").Field("_animator", &AttackAnimator::_animator);
    registry.Register<DeathAnimator>("DeathAnimator").Field("_animator", &DeathAnimator::_animator);
    registry.Register<DeathHandler>("DeathHandler")
        .Field("_animator", &DeathHandler::_animator)
        .Field("_deathEffect", &DeathHandler::_deathEffect);

    // The detectors take no fields: they differ only in IsValidTarget, and their target lists fill
    // from trigger callbacks at run time.
    registry.Register<UnitDetector>("UnitDetector");
    registry.Register<EnemyDetector>("EnemyDetector");

    registry.Register<SkinRandomChanger>("SkinRandomChanger").Field("_skins", &SkinRandomChanger::_skins);
    // State names are hashed as they are read, so the behaviour compares and cross-fades by hash
    // without handling strings. The names must be non-empty, and a fade time of 0 is accepted.
    registry.Register<AnimatorRandomStates>("AnimatorRandomStates")
        .Field("state", [](AnimatorRandomStates& s, const JsonView& v,
                           BuildContext&) { s.state = engine::HashName(v.NonEmptyString()); })
        .Field("_crossfadeTime", [](AnimatorRandomStates& s, const JsonView& v,
                                    BuildContext&) { s._crossfadeTime = F::NonNegativeFloat(v); })
        .Field("_statesNames", [](AnimatorRandomStates& s, const JsonView& v, BuildContext&) {
            s._statesNames = F::NameHashes(v);
        });
}

}  // namespace Gameplay::Entities
