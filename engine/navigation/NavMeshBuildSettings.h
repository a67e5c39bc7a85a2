#pragma once
// The agent kind a navigation mesh is built for, and the voxel settings of the build.
// Distances in world units, angles in degrees.
#include <string>

namespace engine {

struct NavMeshBuildSettings {
    // Agent kind.
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;   // highest step an agent walks up
    float agentMaxSlope = 45.0f;  // steepest walkable ground
    // Voxels: 0 picks a cell half the agent radius wide (at least 0.1) and half as tall: a third
    // costs 2.4x the build for no better clearance (see the corner test and bench_navigation).
    float cellSize = 0;
    float cellHeight = 0;
    // Regions smaller than this (in cells) are dropped; smaller than merge are merged into neighbours.
    int minRegionArea = 8;
    int mergeRegionArea = 20;
    float maxEdgeLength = 12.0f;
    float maxSimplificationError = 1.3f;
    float detailSampleDistance = 6.0f;  // in cells
    float detailSampleMaxError = 1.0f;  // in cell heights

    // Why these settings cannot build a mesh, or empty.
    std::string Problem() const;
    float EffectiveCellSize() const;
    float EffectiveCellHeight() const;
};

}  // namespace engine
