#pragma once
// The battlefield as the autoplayer sees it through the main camera: where the Shelter's front is,
// the roads drawn on the ground (each a chain of straight strips), and where a road passes at a
// given distance from the Shelter, so strokes can be laid across it.
#include <optional>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {
class Node;
}

struct RoadCrossing {
    engine::Vector3 point;  // on the road's middle line
    engine::Vector3 along;  // the road's direction there, towards the Shelter, on the ground
};

class Battlefield {
public:
    struct Segment {
        engine::Vector3 from, to;
    };

    // Reads the level under `levelRoot`: the Shelter's front and the visible road strips. Empty when
    // the level shows no Shelter.
    static std::optional<Battlefield> Read(const engine::Node& levelRoot);
    // A field from known parts (tests, and the fallback when no road is drawn).
    Battlefield(engine::Vector3 shelterFront, std::vector<Segment> roads);

    engine::Vector3 ShelterFront() const { return front_; }
    const std::vector<Segment>& Roads() const { return roads_; }
    // Where the roads are `distance` metres from the Shelter's front, one point per road passing
    // there (points closer than a road's width are one), nearest the field's middle first.
    std::vector<RoadCrossing> CrossingsAt(float distance) const;

private:
    engine::Vector3 front_;
    std::vector<Segment> roads_;
};
