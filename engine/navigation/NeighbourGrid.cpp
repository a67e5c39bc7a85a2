#include "engine/navigation/NeighbourGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Past this many cells per side the grid coarsens instead of growing: spread-out agents then share
// cells, which costs a few extra distance tests but keeps memory bounded.
constexpr int kMaxCellsPerSide = 256;
}  // namespace

int NeighbourGrid::CellX(float x) const {
    return std::clamp(static_cast<int>((x - minX_) * inv_), 0, cellsX_ - 1);
}

int NeighbourGrid::CellZ(float z) const {
    return std::clamp(static_cast<int>((z - minZ_) * inv_), 0, cellsZ_ - 1);
}

void NeighbourGrid::Reserve(int count) {
    const auto n = static_cast<std::size_t>(std::max(count, 0));
    items_.reserve(n);
    cellOf_.reserve(n);
    itemX_.reserve(n);
    itemZ_.reserve(n);
}

void NeighbourGrid::Build(const float* xs, const float* zs, const std::uint8_t* skip, int count,
                          float cellSize) {
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
    bool any = false;
    for (int i = 0; i < count; ++i) {
        if (skip[i]) continue;
        if (!any) {
            minX = maxX = xs[i];
            minZ = maxZ = zs[i];
            any = true;
            continue;
        }
        minX = std::min(minX, xs[i]);
        maxX = std::max(maxX, xs[i]);
        minZ = std::min(minZ, zs[i]);
        maxZ = std::max(maxZ, zs[i]);
    }
    if (!any) {
        cellsX_ = cellsZ_ = 0;
        return;
    }
    float size = std::max(cellSize, 0.01f);
    size = std::max({size, (maxX - minX) / kMaxCellsPerSide, (maxZ - minZ) / kMaxCellsPerSide});
    size_ = size;
    inv_ = 1.0f / size;
    minX_ = minX;
    minZ_ = minZ;
    cellsX_ = static_cast<int>((maxX - minX) * inv_) + 1;
    cellsZ_ = static_cast<int>((maxZ - minZ) * inv_) + 1;
    const auto cells = static_cast<std::size_t>(cellsX_ * cellsZ_);
    if (start_.size() < cells + 1) start_.resize(cells + 1);
    if (items_.size() < static_cast<std::size_t>(count)) items_.resize(static_cast<std::size_t>(count));
    if (cellOf_.size() < static_cast<std::size_t>(count)) {
        cellOf_.resize(static_cast<std::size_t>(count));
        itemX_.resize(static_cast<std::size_t>(count));
        itemZ_.resize(static_cast<std::size_t>(count));
    }

    std::fill(start_.begin(), start_.begin() + static_cast<std::ptrdiff_t>(cells + 1), 0);
    int placed = 0;
    for (int i = 0; i < count; ++i) {
        if (skip[i]) continue;
        ++placed;
        const int c = CellZ(zs[i]) * cellsX_ + CellX(xs[i]);
        cellOf_[i] = c;
        ++start_[c + 1];
    }
    for (std::size_t c = 0; c < cells; ++c) start_[c + 1] += start_[c];
    // Fill back to front so each cell lists its items in index order (deterministic queries).
    for (int i = count - 1; i >= 0; --i) {
        if (skip[i]) continue;
        const int at = --start_[cellOf_[i] + 1];
        items_[at] = i;
        itemX_[at] = xs[i];
        itemZ_[at] = zs[i];
    }
    // start_[c + 1] was walked down to the beginning of cell c; shift it into place.
    for (std::size_t c = 0; c < cells; ++c) start_[c] = start_[c + 1];
    start_[cells] = placed;
}

}  // namespace engine
