/*
 * Derives automatic voxel sizes and rejects settings that cannot build a mesh.
 */
#include "engine/navigation/NavMeshBuildSettings.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Radius 0.5 gives max(0.1, 0.25) = 0.25; radius 0.1 gives 0.1, the floor that keeps small agents
// from exploding the grid.
float NavMeshBuildSettings::EffectiveCellSize() const {
    return cellSize > 0 ? cellSize : std::max(0.1f, agentRadius / 2.0f);
}

// Based on the effective width, so an explicit cellSize of 0.2 gives a height of 0.1.
float NavMeshBuildSettings::EffectiveCellHeight() const {
    return cellHeight > 0 ? cellHeight : EffectiveCellSize() * 0.5f;
}

std::string NavMeshBuildSettings::Problem() const {
    auto bad = [](float v) { return !std::isfinite(v) || v < 0; };
    if (bad(agentRadius) || bad(agentHeight) || bad(agentMaxClimb) || bad(cellSize) || bad(cellHeight) ||
        bad(maxEdgeLength) || bad(maxSimplificationError) || bad(detailSampleDistance) ||
        bad(detailSampleMaxError))
        return "agent and voxel sizes must be finite and not negative";
    // Zero passes the check above, yet would leave the agent no cells of headroom.
    if (agentHeight <= 0) return "agent height must be positive";
    if (!std::isfinite(agentMaxSlope) || agentMaxSlope < 0 || agentMaxSlope >= 90)
        return "agent max slope must be in [0, 90) degrees";
    if (minRegionArea < 0 || mergeRegionArea < 0) return "region areas must not be negative";
    return {};
}

}  // namespace engine
