#pragma once
// What a particle effect looks like, as authored in content (shared by every effect using it):
//   {"duration": 1.0, "loop": false,            // seconds of emission per cycle
//    "rate": 10,                                // particles per second while emitting
//    "bursts": [{"time": 0, "count": 20}],      // extra particles at cycle times, once per cycle
//    "lifetime": [0.4, 0.8], "speed": [2, 4], "size": 0.2,   // a number or [min, max]
//    "endSizeScale": 0,                         // size multiplier reached at the end of life
//    "colour": [{"time": 0, "colour": "#ffcc00"}, {"time": 1, "colour": [1, 0.2, 0, 0]}],
//    "gravity": 9.8,                            // world units/s², downwards
//    "maxParticles": 64,                        // the pool; particles beyond it are not emitted
//    "shape": "sphere" | "hemisphere" | "cone", "radius": 0.1, "angle": 25}
// "colour" may also be a single colour. Cone and hemisphere open along the node's up axis.
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

class JsonView;

struct ParticleRange {
    float min = 1, max = 1;
};

struct ParticleBurst {
    float time = 0;  // cycle seconds
    int count = 0;
};

struct ParticleColourKey {
    float time = 0;  // 0..1 of a particle's life
    Color colour = Color::White();
};

enum class ParticleShape { Sphere, Hemisphere, Cone };

struct ParticleEffectDefinition {
    std::string file;  // where it came from, for messages
    float duration = 1;
    bool loop = false;
    float rate = 10;
    std::vector<ParticleBurst> bursts;  // sorted by time
    ParticleRange lifetime{1, 1};
    ParticleRange speed{1, 1};
    ParticleRange size{0.1f, 0.1f};
    float endSizeScale = 1;
    std::vector<ParticleColourKey> colour{{0, Color::White()}};  // sorted by time, never empty
    float gravity = 0;
    int maxParticles = 64;
    ParticleShape shape = ParticleShape::Sphere;
    float radius = 0;
    float angle = 25;  // cone half-angle, degrees

    // Colour at `t` (0..1 of life), linear between keys, clamped at the ends.
    Color ColourAt(float t) const;

    // Throw ContentError naming the file and JSON path of the fault.
    static std::shared_ptr<const ParticleEffectDefinition> LoadFile(const std::string& file);
    static std::shared_ptr<const ParticleEffectDefinition> FromJson(const JsonView& root);
};

}  // namespace engine
