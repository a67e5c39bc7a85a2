/*
 * Reduces a level's scene to flat road segments leading to the Shelter, and finds where those
 * roads lie at a given distance from its front. Read gathers the segments from the node tree, the
 * constructor turns each one towards the Shelter, and CrossingsAt then works on that geometry
 * alone, without the scene. Heights are set to zero, so distances are measured on the ground
 * plane.
 */
#include "app/Battlefield.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/runtime/Node.h"
#include "game/gameplay/obstacles/EnemyDestination.h"
#include "game/gameplay/waves/EnemySpawnPoint.h"

namespace {

constexpr float kRoadWidth = 3.2f;

engine::Vector3 Flat(engine::Vector3 v) {
    return {v.x, 0, v.z};
}

void CollectStrips(const engine::Node& node, std::vector<Battlefield::Segment>& out) {
    if (!node.ActiveInHierarchy()) return;
    // A road strip is a long flat box; its length runs along its forward axis.
    if (std::string_view(node.Name()).starts_with("Strip")) {
        const float half = node.LocalScale().z * 0.5f;
        const engine::Vector3 centre = Flat(node.Position());
        const engine::Vector3 forward = Flat(node.Forward()).Normalized();
        out.push_back({centre - forward * half, centre + forward * half});
    }
    for (const auto& child : node.Children()) CollectStrips(*child, out);
}

}  // namespace

Battlefield::Battlefield(engine::Vector3 shelterFront, std::vector<Segment> roads)
    : front_(Flat(shelterFront)), roads_(std::move(roads)) {
    // Each strip runs from its far end to its Shelter end, so "along" points at the Shelter.
    for (Segment& s : roads_)
        if ((s.from - front_).SqrMagnitude() < (s.to - front_).SqrMagnitude()) std::swap(s.from, s.to);
}

std::optional<Battlefield> Battlefield::Read(const engine::Node& levelRoot) {
    const auto* destination = levelRoot.GetComponentInChildren<Gameplay::Entities::EnemyDestination>();
    if (!destination) return std::nullopt;
    const engine::Vector3 front = destination->GetNode().Position();
    std::vector<Segment> roads;
    CollectStrips(levelRoot, roads);
    if (roads.empty()) {
        // No road drawn: enemies still walk from where they enter straight at the Shelter.
        std::vector<Gameplay::EnemySpawnPoint*> spawns;
        levelRoot.GetComponentsInChildren<Gameplay::EnemySpawnPoint>(spawns);
        for (const auto* spawn : spawns) roads.push_back({Flat(spawn->GetNode().Position()), Flat(front)});
    }
    return Battlefield(front, std::move(roads));
}

std::vector<RoadCrossing> Battlefield::CrossingsAt(float distance) const {
    std::vector<RoadCrossing> found;
    for (const Segment& s : roads_) {
        // Solve |from + t (to - from) - front| = distance for t in [0, 1].
        const engine::Vector3 d = s.to - s.from, f = s.from - front_;
        const float a = engine::Vector3::Dot(d, d);
        // A strip of almost no length has no direction, and the divisions by 2 * a below would
        // break down.
        if (a < 1e-6f) continue;
        const float b = 2 * engine::Vector3::Dot(f, d);
        const float c = engine::Vector3::Dot(f, f) - distance * distance;
        const float disc = b * b - 4 * a * c;
        if (disc < 0) continue;
        const float root = std::sqrt(disc);
        // A strip from z = 20 to z = 0 with the front at 0 and distance 8.5 gives a = 400, b =
        // -800, c = 327.75 and root = 340: t = 0.575 is the point z = 8.5, while t = 1.425 lies
        // past the strip's end and is dropped.
        for (float t : {(-b - root) / (2 * a), (-b + root) / (2 * a)}) {
            if (t < 0 || t > 1) continue;
            const engine::Vector3 p = s.from + d * t;
            // Strips that meet or overlap can each give a crossing at the same place; one closer
            // than a road's width to a point already found is left out.
            const bool known = std::any_of(found.begin(), found.end(), [&](const RoadCrossing& r) {
                return (r.point - p).Magnitude() < kRoadWidth;
            });
            if (!known) found.push_back({p, d.Normalized()});
        }
    }
    // Roads nearest x = 0 come first and the smaller x wins a tie, so -4, 0, 4 becomes 0, -4, 4.
    // Autoplayer steps through this order to spread its lines over the roads.
    std::sort(found.begin(), found.end(), [](const RoadCrossing& l, const RoadCrossing& r) {
        if (std::abs(l.point.x) != std::abs(r.point.x)) return std::abs(l.point.x) < std::abs(r.point.x);
        return l.point.x < r.point.x;
    });
    return found;
}
