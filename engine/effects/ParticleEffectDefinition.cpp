/*
 * Turns effect JSON into a shared, read-only definition and samples its colour keys. Reading
 * starts from the struct's defaults, so an absent key keeps its default. The order of reading
 * matters: loop sets the least duration, and duration limits burst times. ColourAt relies on the
 * colour keys being non-empty and in time order, which reading enforces.
 */
#include "engine/effects/ParticleEffectDefinition.h"

#include <algorithm>

#include "engine/storage/JsonView.h"

namespace engine {

namespace {
// A single number becomes a range with equal ends: 0.2 reads as {0.2, 0.2}.
ParticleRange ReadRange(const JsonView& v, float lo, float hi) {
    if (v.IsNumber()) {
        float x = v.Float(lo, hi);
        return {x, x};
    }
    if (!v.IsArray() || v.Size() != 2) v.Fail("expected a number or [min, max]");
    ParticleRange r{v.At(0).Float(lo, hi), v.At(1).Float(lo, hi)};
    if (r.max < r.min) v.Fail("max is below min");
    return r;
}
}  // namespace

// Finds the first key at or after t and blends from the one before it: with keys at 0.2 and 0.6, t
// = 0.3 gives a weight of 0.25. Where two keys share a time, the earlier applies at that exact
// time and the later just after, giving a hard step.
Color ParticleEffectDefinition::ColourAt(float t) const {
    if (t <= colour.front().time) return colour.front().colour;
    for (std::size_t i = 1; i < colour.size(); ++i) {
        const ParticleColourKey& b = colour[i];
        if (t <= b.time) {
            const ParticleColourKey& a = colour[i - 1];
            float span = b.time - a.time;
            return span > 0 ? Color::Lerp(a.colour, b.colour, (t - a.time) / span) : b.colour;
        }
    }
    return colour.back().colour;
}

std::shared_ptr<const ParticleEffectDefinition> ParticleEffectDefinition::LoadFile(const std::string& file) {
    nlohmann::json json = JsonView::LoadFile(file);
    return FromJson(JsonView(json, file));
}

std::shared_ptr<const ParticleEffectDefinition> ParticleEffectDefinition::FromJson(const JsonView& j) {
    j.RequireOnly({"duration", "loop", "rate", "bursts", "lifetime", "speed", "size", "endSizeScale",
                   "colour", "gravity", "maxParticles", "shape", "radius", "angle"});
    auto d = std::make_shared<ParticleEffectDefinition>();
    d->file = j.File();
    d->loop = j.Bool("loop", false);
    // A looping cycle needs a length, or one frame would run through endless cycles.
    if (auto v = j.Optional("duration")) d->duration = v->Float(d->loop ? 0.01f : 0.0f, 1e5f);
    if (auto v = j.Optional("rate")) d->rate = v->Float(0.0f, 1e5f);
    if (auto bursts = j.Optional("bursts")) {
        for (const JsonView& b : bursts->Items()) {
            b.RequireOnly({"time", "count"});
            d->bursts.push_back({b["time"].Float(0.0f, d->duration), b["count"].Int(0, 100000)});
        }
        // Stable, so bursts with equal times keep their written order.
        std::stable_sort(d->bursts.begin(), d->bursts.end(),
                         [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    }
    if (auto v = j.Optional("lifetime")) d->lifetime = ReadRange(*v, 0.001f, 1e4f);
    if (auto v = j.Optional("speed")) d->speed = ReadRange(*v, 0.0f, 1e4f);
    if (auto v = j.Optional("size")) d->size = ReadRange(*v, 0.0f, 1e4f);
    if (auto v = j.Optional("endSizeScale")) d->endSizeScale = v->Float(0.0f, 1e3f);
    if (auto v = j.Optional("colour")) {
        // Drops the default white key, which would otherwise stay in front of the keys read.
        d->colour.clear();
        // An array whose first item is an object is a key list. Other values, such as [1, 0.2, 0,
        // 0], are read as one colour and stored as a key at time 0.
        if (v->IsArray() && v->Size() > 0 && v->At(0).IsObject()) {
            for (const JsonView& k : v->Items()) {
                k.RequireOnly({"time", "colour"});
                float t = k["time"].Float(0.0f, 1.0f);
                if (!d->colour.empty() && t < d->colour.back().time)
                    k["time"].Fail("keys must be in time order");
                d->colour.push_back({t, k["colour"].Colour()});
            }
        } else {
            d->colour.push_back({0, v->Colour()});
        }
    }
    if (auto v = j.Optional("gravity")) d->gravity = v->Float(-1e4f, 1e4f);
    if (auto v = j.Optional("maxParticles")) d->maxParticles = v->Int(0, 100000);
    // The names must stay in the order of ParticleShape, as the result is cast straight to it.
    if (auto v = j.Optional("shape"))
        d->shape = static_cast<ParticleShape>(v->Enum({"sphere", "hemisphere", "cone"}));
    if (auto v = j.Optional("radius")) d->radius = v->Float(0.0f, 1e4f);
    if (auto v = j.Optional("angle")) d->angle = v->Float(0.0f, 90.0f);
    return d;
}

}  // namespace engine
