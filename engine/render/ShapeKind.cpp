/*
 * Converts shape kinds to names and back through one table.
 */
#include "engine/render/ShapeKind.h"

#include <array>

namespace engine {

namespace {
// Indexed by the enum's value, so the order must match ShapeKind: "Capsule" is entry 2.
constexpr std::array<std::string_view, 6> kNames = {"Box", "Sphere", "Capsule", "Cylinder", "Plane", "Mesh"};
}

std::string_view ShapeKindName(ShapeKind kind) {
    return kNames[static_cast<std::size_t>(kind)];
}

std::optional<ShapeKind> ParseShapeKind(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<ShapeKind>(i);
    return std::nullopt;
}

}  // namespace engine
