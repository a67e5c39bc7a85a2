#include "engine/render/PrimitiveGeometry.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

namespace engine {
namespace {

constexpr int kSegments = 12;  // around the y axis
constexpr int kRings = 4;      // per hemisphere

void Quad(PrimitiveGeometry& g, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
    const auto base = static_cast<std::uint32_t>(g.positions.size());
    for (Vector3 p : {a, b, c, d}) {
        g.positions.push_back(p);
        g.normals.push_back(n);
    }
    g.indices.insert(g.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Box(PrimitiveGeometry& g) {
    const float h = 0.5f;
    // Each face: corners counter-clockwise seen from outside.
    Quad(g, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
    Quad(g, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
    Quad(g, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
    Quad(g, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
    Quad(g, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});
    Quad(g, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
}

// Rows of rings from bottom to top joined into a strip; each ring has kSegments + 1 vertices (the
// seam repeats so normals stay smooth).
void Lathe(PrimitiveGeometry& g, const std::vector<std::pair<Vector3, Vector3>>& profile) {
    // profile: (radius, y, unused) as position.x/.y and the profile normal in x-y.
    const auto base = static_cast<std::uint32_t>(g.positions.size());
    for (const auto& [p, n] : profile) {
        for (int s = 0; s <= kSegments; ++s) {
            const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / kSegments;
            const float c = std::cos(a), si = std::sin(a);
            g.positions.push_back({p.x * c, p.y, p.x * si});
            g.normals.push_back(Vector3{n.x * c, n.y, n.x * si}.Normalized());
        }
    }
    const std::uint32_t row = kSegments + 1;
    for (std::uint32_t r = 0; r + 1 < profile.size(); ++r) {
        for (std::uint32_t s = 0; s < kSegments; ++s) {
            const std::uint32_t a = base + r * row + s, b = a + 1, c = a + row, d = c + 1;
            g.indices.insert(g.indices.end(), {a, c, b, b, c, d});
        }
    }
}

void Disc(PrimitiveGeometry& g, float y, float ny) {
    const auto center = static_cast<std::uint32_t>(g.positions.size());
    g.positions.push_back({0, y, 0});
    g.normals.push_back({0, ny, 0});
    for (int s = 0; s <= kSegments; ++s) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / kSegments;
        g.positions.push_back({0.5f * std::cos(a), y, 0.5f * std::sin(a)});
        g.normals.push_back({0, ny, 0});
    }
    for (std::uint32_t s = 0; s < kSegments; ++s) {
        const std::uint32_t a = center + 1 + s, b = a + 1;
        if (ny > 0)
            g.indices.insert(g.indices.end(), {center, b, a});
        else
            g.indices.insert(g.indices.end(), {center, a, b});
    }
}

// A sphere of radius 0.5 split at the equator and moved apart by `halfGap` (0: a sphere).
void RoundShape(PrimitiveGeometry& g, float halfGap) {
    std::vector<std::pair<Vector3, Vector3>> profile;
    const float r = 0.5f;
    for (int i = 0; i <= kRings; ++i) {  // bottom pole to equator
        const float t =
            -std::numbers::pi_v<float> / 2 + std::numbers::pi_v<float> / 2 * static_cast<float>(i) / kRings;
        profile.push_back({{r * std::cos(t), r * std::sin(t) - halfGap, 0}, {std::cos(t), std::sin(t), 0}});
    }
    for (int i = 0; i <= kRings; ++i) {  // equator to top pole
        const float t = std::numbers::pi_v<float> / 2 * static_cast<float>(i) / kRings;
        profile.push_back({{r * std::cos(t), r * std::sin(t) + halfGap, 0}, {std::cos(t), std::sin(t), 0}});
    }
    Lathe(g, profile);
}

}  // namespace

PrimitiveGeometry PrimitiveGeometry::Build(ShapeKind shape) {
    PrimitiveGeometry g;
    switch (shape) {
        case ShapeKind::Box:
            Box(g);
            break;
        case ShapeKind::Sphere:
            RoundShape(g, 0);
            break;
        case ShapeKind::Capsule:
            RoundShape(g, 0.5f);  // hemispheres of radius 0.5 at y = +-0.5: height 2
            break;
        case ShapeKind::Cylinder:
            Lathe(g, {{{0.5f, -1, 0}, {1, 0, 0}}, {{0.5f, 1, 0}, {1, 0, 0}}});
            Disc(g, 1, 1);
            Disc(g, -1, -1);
            break;
        case ShapeKind::Plane:
            Quad(g, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
            break;
        case ShapeKind::Mesh:
            break;
    }
    // The builders above wind counter-clockwise in a right-handed frame; our world is left-handed
    // (x right, y up, z forward), where the same faces seen from outside need the other order.
    for (std::size_t i = 0; i + 2 < g.indices.size(); i += 3) std::swap(g.indices[i + 1], g.indices[i + 2]);
    return g;
}

}  // namespace engine
