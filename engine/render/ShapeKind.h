#pragma once
// What a renderer draws. Primitives are unit-sized around the node's origin and take the node's
// scale: box 1 x 1 x 1; sphere diameter 1; capsule and cylinder diameter 1, height 2 along y;
// plane 1 x 1 in x-z facing +y. Mesh draws the renderer's mesh.
#include <optional>
#include <string_view>

namespace engine {

enum class ShapeKind { Box, Sphere, Capsule, Cylinder, Plane, Mesh };

std::string_view ShapeKindName(ShapeKind kind);
std::optional<ShapeKind> ParseShapeKind(std::string_view name);

}  // namespace engine
