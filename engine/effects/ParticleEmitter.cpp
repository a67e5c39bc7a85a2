/*
 * Steps a pool whose first count_ entries are alive. Step moves the survivors, then walks the
 * emission cycle through the frame, cutting it at cycle ends and handing each piece to
 * EmitOverCycleSpan, which works out when each particle was due. Emit places a particle as if it
 * had lived since that moment, so emission does not bunch up at frame boundaries. A definition
 * must be set before Play has any effect, and finished_ is raised when playing ends.
 */
#include "engine/effects/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

void ParticleEmitter::SetDefinition(std::shared_ptr<const ParticleEffectDefinition> definition) {
    definition_ = std::move(definition);
    particles_.assign(definition_ ? static_cast<std::size_t>(definition_->maxParticles) : 0, Particle{});
    count_ = 0;
    emitting_ = false;
    finished_ = false;
}

void ParticleEmitter::Play() {
    if (!definition_ || emitting_) return;
    emitting_ = true;
    finished_ = false;
    cycle_ = 0;
    rateDebt_ = 0;
    cycleStart_ = true;
    dropped_ = 0;
}

// Compares IsPlaying before and after, so stopping an idle emitter, or one with live particles
// left, does not raise finished_.
void ParticleEmitter::Stop(bool clear) {
    bool was = IsPlaying();
    emitting_ = false;
    if (clear) count_ = 0;
    if (was && !IsPlaying()) finished_ = true;
}

void ParticleEmitter::Clear() {
    bool was = IsPlaying();
    count_ = 0;
    if (was && !IsPlaying()) finished_ = true;
}

float ParticleEmitter::SizeOf(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return p.size * (1.0f + (definition_->endSizeScale - 1.0f) * t);
}

Vector3 ParticleEmitter::Direction(Quaternion rotation) {
    const ParticleEffectDefinition& d = *definition_;
    // Uniform over the sphere's (or cap's) area: cos(theta) uniform, around local up.
    float minCos = -1.0f;
    if (d.shape == ParticleShape::Hemisphere) minCos = 0.0f;
    if (d.shape == ParticleShape::Cone) minCos = std::cos(d.angle * std::numbers::pi_v<float> / 180.0f);
    float c = random_.Range(minCos, 1.0f);
    // Rounding could push 1 - c * c just below zero, and the root would then be NaN.
    float s = std::sqrt(std::max(0.0f, 1.0f - c * c));
    float phi = random_.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    return rotation * Vector3{s * std::cos(phi), c, s * std::sin(phi)};
}

void ParticleEmitter::Emit(float age, Vector3 origin, Quaternion rotation) {
    const ParticleEffectDefinition& d = *definition_;
    if (count_ == particles_.size()) {
        ++dropped_;
        return;
    }
    Particle p;
    p.lifetime = random_.Range(d.lifetime.min, d.lifetime.max);
    float speed = random_.Range(d.speed.min, d.speed.max);
    p.size = random_.Range(d.size.min, d.size.max);
    Vector3 dir = Direction(rotation);
    float r = d.radius > 0 ? d.radius * random_.Value() : 0.0f;
    // Checked after the draws, so the random stream advances the same whether or not the particle
    // survives.
    if (age >= p.lifetime) return;  // born and gone within this step
    // Closed form over the part of the step it has already lived.
    const Vector3 g{0, -d.gravity, 0};
    p.velocity = dir * speed + g * age;
    p.position = origin + dir * r + dir * (speed * age) + g * (0.5f * age * age);
    p.age = age;
    particles_[count_++] = p;
}

void ParticleEmitter::EmitOverCycleSpan(double from, double to, double stepEnd, double offset, Vector3 origin,
                                        Quaternion rotation) {
    // `offset` is where cycle time `from` falls within the step; ages count to the step's end.
    const ParticleEffectDefinition& d = *definition_;
    // Spans exclude their start, so a burst on the boundary between two steps fires once;
    // cycleStart_ lets in the bursts at time 0.
    for (const ParticleBurst& b : d.bursts) {
        if ((cycleStart_ ? b.time >= from : b.time > from) && b.time <= to) {
            float age = static_cast<float>(stepEnd - (offset + (b.time - from)));
            for (int i = 0; i < b.count; ++i) Emit(age, origin, rotation);
        }
    }
    cycleStart_ = false;
    if (d.rate <= 0) return;
    double before = rateDebt_;
    // With rate 10, a debt of 0.5 and a span of 0.25, the debt reaches 3, and particles are due
    // 0.05, 0.15 and 0.25 into the span.
    rateDebt_ += d.rate * (to - from);
    // The n-th owed particle is due when the debt crosses n.
    for (double n = std::floor(before) + 1; n <= rateDebt_; n += 1.0) {
        double at = offset + (n - before) / d.rate;
        Emit(static_cast<float>(stepEnd - at), origin, rotation);
    }
    rateDebt_ -= std::floor(rateDebt_);
}

void ParticleEmitter::Step(float seconds, Vector3 origin, Quaternion rotation) {
    if (!definition_) return;
    // A NaN, infinite or negative step counts as zero.
    const double dt = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
    const bool wasPlaying = IsPlaying();
    const ParticleEffectDefinition& d = *definition_;

    // Move and age the live particles; the dead leave by swapping with the last one.
    const float h = static_cast<float>(dt);
    const float fall = d.gravity * h;
    const float halfFall = 0.5f * d.gravity * h * h;
    for (std::size_t i = 0; i < count_;) {
        Particle& p = particles_[i];
        p.age += h;
        if (p.age >= p.lifetime) {
            // The index stays put because the particle moved in here has not been stepped yet.
            p = particles_[--count_];
            continue;
        }
        // Position uses the velocity from before this step plus gravity's half term, matching the
        // closed form in Emit; lowering velocity.y first would overstate the fall.
        p.position.x += p.velocity.x * h;
        p.position.y += p.velocity.y * h - halfFall;
        p.position.z += p.velocity.z * h;
        p.velocity.y -= fall;
        ++i;
    }

    double done = 0;
    while (emitting_) {
        double left = d.duration - cycle_;
        // A looping effect with duration 1, cycle_ 0.75 and dt 0.5 gets two spans: 0.75 to 1 at
        // offset 0, then 0 to 0.25 at offset 0.25.
        double sub = std::min(dt - done, left);
        EmitOverCycleSpan(cycle_, cycle_ + sub, dt, done, origin, rotation);
        done += sub;
        if (sub < left) {
            cycle_ += sub;
            break;
        }
        cycle_ = d.duration;
        if (!d.loop) {
            emitting_ = false;
            break;
        }
        cycle_ = 0;
        cycleStart_ = true;
        // Ending exactly on the boundary leaves cycleStart_ set, so the next step fires the bursts
        // at time 0.
        if (done >= dt) break;
    }
    if (wasPlaying && !IsPlaying()) finished_ = true;
}

}  // namespace engine
