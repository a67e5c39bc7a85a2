#pragma once
// A uniform grid over the x/z plane rebuilt every tick by a counting sort: flat arrays, no
// allocation once it has seen its largest crowd. Answers "who is near this point" for steering.
#include <cstdint>
#include <vector>

namespace engine {

class NeighbourGrid {
public:
    // Fills the grid with `count` items at (xs[i], zs[i]); items with skip[i] set are left out.
    void Build(const float* xs, const float* zs, const std::uint8_t* skip, int count, float cellSize);

    // Calls visit(item, x, z) for every item in the cells touching the square of half size `range`
    // around (x, z), in a fixed order. Coordinates are stored in cell order for cache-friendly scans.
    template <class F>
    void Query(float x, float z, float range, F&& visit) const {
        if (cellsX_ == 0) return;
        const int x0 = CellX(x - range), x1 = CellX(x + range);
        const int z0 = CellZ(z - range), z1 = CellZ(z + range);
        for (int cz = z0; cz <= z1; ++cz)
            for (int cx = x0; cx <= x1; ++cx) {
                const int c = cz * cellsX_ + cx;
                for (int k = start_[c]; k < start_[c + 1]; ++k) visit(items_[k], itemX_[k], itemZ_[k]);
            }
    }

private:
    int CellX(float x) const;
    int CellZ(float z) const;
    float minX_ = 0, minZ_ = 0, inv_ = 1;
    int cellsX_ = 0, cellsZ_ = 0;
    std::vector<int> start_;  // per cell, then one past the end
    std::vector<int> items_;
    std::vector<float> itemX_, itemZ_;
    std::vector<int> cellOf_;
};

}  // namespace engine
