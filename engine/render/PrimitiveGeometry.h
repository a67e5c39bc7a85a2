#pragma once
// Triangle lists of the primitive shapes, at the sizes ShapeKind describes (unit box, sphere of
// diameter 1, capsule and cylinder of diameter 1 and height 2, 1 x 1 plane facing +y), with smooth
// normals where the surface is round. Built once by a backend; counter-clockwise from outside.
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/render/ShapeKind.h"

namespace engine {

struct PrimitiveGeometry {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<std::uint32_t> indices;

    // ShapeKind::Mesh has no primitive: an empty geometry.
    static PrimitiveGeometry Build(ShapeKind shape);
};

}  // namespace engine
