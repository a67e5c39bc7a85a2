/*
 * Ties content names to component types and their fields, so that loading can create attackers,
 * weapons, projectiles and defenders and fill them in. References to parts are bound by member
 * pointer, while numbers, the pool's template name and the layer mask pass through readers that
 * check them before storing. Fields shared by several types are added by the small templates above
 * the registration function. The quoted names are the keys content uses, so renaming a member does
 * not require renaming its key, but changing a key breaks content that uses it.
 */
#include "game/gameplay/entities/attackers/AttackerComponents.h"

#include "engine/effects/ParticleEffect.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/ComponentRegistry.h"
#include "game/gameplay/defenders/Defender.h"
#include "game/gameplay/defenders/MortarAttacker.h"
#include "game/gameplay/defenders/MortarProjectile.h"
#include "game/gameplay/defenders/MortarRotator.h"
#include "game/gameplay/entities/AttackAnimator.h"
#include "game/gameplay/entities/ContentFields.h"
#include "game/gameplay/entities/Health.h"
#include "game/gameplay/entities/Movement.h"
#include "game/gameplay/entities/UnitDetector.h"
#include "game/gameplay/entities/attackers/ArcherAttacker.h"
#include "game/gameplay/entities/attackers/MeleeAttacker.h"
#include "game/gameplay/entities/projectiles/Arrow.h"
#include "game/gameplay/entities/projectiles/ProjectilePool.h"
#include "game/gameplay/entities/weapons/Bow.h"

namespace Gameplay::Entities {

namespace {

// More would only be a typing mistake costing memory for every weapon of the kind.
constexpr int kMaxPreload = 64;

using engine::BuildContext;
using engine::JsonView;
namespace F = ContentFields;

// A layer mask as a list of layer numbers ([8, 9]) or as the mask's bits (768).
engine::LayerMask ReadLayerMask(const JsonView& v) {
    // In the list form each layer sets one bit: layer 8 gives 256 and layer 9 gives 512, together
    // 768. A repeated layer changes nothing, and an empty list gives 0, a mask with no layers.
    if (v.IsArray()) {
        engine::LayerMask mask = 0;
        for (const JsonView& layer : v.Items())
            mask |= engine::LayerBit(layer.Int(0, engine::kLayerCount - 1));
        return mask;
    }
    // Read as a double because a mask with layer 31 set exceeds a signed 32-bit int, while a
    // double holds every whole number in this range exactly.
    const double bits = v.Double();
    // The range test is negated so that NaN, which fails every comparison, is rejected too. It
    // also runs before the cast, which would be undefined for a negative or huge value. The cast
    // drops any fraction, so 2.5 becomes 2, differs from the original and fails.
    if (!(bits >= 0.0 && bits <= 4294967295.0) ||
        bits != static_cast<double>(static_cast<std::uint64_t>(bits)))
        v.Fail("expected a layer mask (a whole number from 0 to 4294967295) or a list of layers 0-31");
    return static_cast<engine::LayerMask>(bits);
}

// The damage every attacker and weapon carries.
template <class T>
void DamageField(engine::ComponentTypeBuilder<T>& b) {
    // Works for any type with an accessible _damage member. The value is stored directly, without
    // calling a setter.
    b.Field("_damage", [](T& t, const JsonView& v, BuildContext&) { t._damage = F::NonNegativeInt(v); });
}

// An archer's and a fighter's attack clip and legs.
template <class T>
void AttackPartsFields(engine::ComponentTypeBuilder<T>& b) {
    // These members are declared in AnimatedAttacker, so the type of &T::_attackAnimator names
    // that base and not T; Member<T> is therefore given the registered type explicitly.
    b.Field("_attackAnimator", F::Member<T>(&T::_attackAnimator))
        .Field("_movement", F::Member<T>(&T::_movement));
}

}  // namespace

void RegisterAttackerComponents() {
    auto& registry = engine::ComponentRegistry::Instance();

    // The builder is kept in a variable because the shared helpers take it by non-const reference
    // and add their fields to it.
    auto melee = registry.Register<MeleeAttacker>("MeleeAttacker");
    AttackPartsFields(melee);
    DamageField(melee);

    auto archer = registry.Register<ArcherAttacker>("ArcherAttacker");
    AttackPartsFields(archer);
    // This fills the archer's own number only. The bow has a separate _damage key below, and
    // SetAttackDamage is what later hands one value to both.
    DamageField(archer);
    archer.Field("_bow", &ArcherAttacker::_bow);

    auto weapon = registry.Register<Weapon>("Weapon");
    DamageField(weapon);

    auto bow = registry.Register<Bow>("Bow");
    DamageField(bow);
    bow.Field("_projectilePool", &Bow::_projectilePool)
        .Field("_attackAnimator", &Bow::_attackAnimator)
        .Field("_arrowImitator", &Bow::_arrowImitator)
        .Field("_projectileSpawnPoint", &Bow::_projectileSpawnPoint)
        .Field("_speedPerUnit",
               [](Bow& b, const JsonView& v, BuildContext&) { b._speedPerUnit = F::PositiveFloat(v); });

    registry.Register<ProjectilePool>("ProjectilePool")
        .Field("_template",
               [](ProjectilePool& p, const JsonView& v, BuildContext&) { p._template = v.NonEmptyString(); })
        .Field("_preload", [](ProjectilePool& p, const JsonView& v, BuildContext&) {
            // Both ends are allowed: 0 and 64 pass, while -1 and 65 fail the load.
            const int count = v.Int();
            if (count < 0 || count > kMaxPreload)
                v.Fail("expected a count from 0 to " + std::to_string(kMaxPreload));
            p._preload = count;
        });
    // Registered without fields of its own; the arrow below adds its damage effect.
    registry.Register<Projectile>("Projectile");
    registry.Register<Arrow>("Arrow").Field("_damageEffect", &Arrow::_damageEffect);

    registry.Register<Defenders::Defender>("Defender")
        .Field("_modelContainer", &Defenders::Defender::_modelContainer)
        .Field("_health", &Defenders::Defender::_health)
        .Field("_attacker", &Defenders::Defender::_attacker)
        .Field("_unitDetector", &Defenders::Defender::_unitDetector);
    // Only parts are read here. Damage, interval and speeds have no key, as the Attacker and
    // TimingAttacker interfaces take them through setters.
    registry.Register<Defenders::MortarAttacker>("MortarAttacker")
        .Field("_projectileSpawnPoint", &Defenders::MortarAttacker::_projectileSpawnPoint)
        .Field("_attackEffect", &Defenders::MortarAttacker::_attackEffect)
        .Field("_projectilePool", &Defenders::MortarAttacker::_projectilePool);
    registry.Register<Defenders::MortarRotator>("MortarRotator")
        .Field("_detector", &Defenders::MortarRotator::_detector)
        .Field("_detectCollider", &Defenders::MortarRotator::_detectCollider)
        .Field("_rotateSpeed", [](Defenders::MortarRotator& r, const JsonView& v, BuildContext&) {
            r._rotateSpeed = F::NonNegativeFloat(v);
        });
    // The enemy layers may be written in either form ReadLayerMask accepts, so [8] and 256 select
    // the same layer.
    registry.Register<Defenders::MortarProjectile>("MortarProjectile")
        .Field("_range", [](Defenders::MortarProjectile& p, const JsonView& v,
                            BuildContext&) { p._range = F::NonNegativeFloat(v); })
        .Field("_enemiesLayer", [](Defenders::MortarProjectile& p, const JsonView& v,
                                   BuildContext&) { p._enemiesLayer = ReadLayerMask(v); })
        .Field("_damageEffect", &Defenders::MortarProjectile::_damageEffect);
}

}  // namespace Gameplay::Entities
