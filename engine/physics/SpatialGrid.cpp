#include "engine/physics/SpatialGrid.h"

#include <cmath>

namespace engine {

void SpatialGrid::SetCellSize(float size) {
    if (!(size > 0) || !std::isfinite(size)) return;
    cell_ = size;
    inv_ = 1.0f / size;
}

int SpatialGrid::CellOf(float v) const {
    // Clamped so far-away or broken coordinates cannot overflow the cell arithmetic.
    float c = std::floor(v * inv_);
    if (!(c > -1e9f)) return -1000000000;
    if (c > 1e9f) return 1000000000;
    return int(c);
}

void SpatialGrid::Add(const GridProxy& proxy, Vector3 min, Vector3 max) {
    entries_.push_back({CellOf(min.x), CellOf(min.z), CellOf(max.x), CellOf(max.z), {min, max}, proxy});
}

void SpatialGrid::Build() {
    large_.clear();
    // The extent of the entries that go into cells, in fine cells.
    std::int64_t fx0 = 0, fz0 = 0, fx1 = -1, fz1 = -1;
    std::size_t placements = 0;
    for (std::uint32_t k = 0; k < entries_.size(); ++k) {
        const Entry& e = entries_[k];
        if (!Covered(e)) {
            large_.push_back(k);
            continue;
        }
        if (fx1 < fx0) {
            fx0 = e.x0, fz0 = e.z0, fx1 = e.x1, fz1 = e.z1;
        } else {
            fx0 = std::min<std::int64_t>(fx0, e.x0), fz0 = std::min<std::int64_t>(fz0, e.z0);
            fx1 = std::max<std::int64_t>(fx1, e.x1), fz1 = std::max<std::int64_t>(fz1, e.z1);
        }
        placements += std::size_t((std::int64_t(e.x1) - e.x0 + 1) * (std::int64_t(e.z1) - e.z0 + 1));
    }
    shift_ = 0;
    width_ = height_ = 0;
    if (fx1 < fx0) {  // nothing in cells
        gx0_ = gz0_ = 0;
        return;
    }
    // Merge cells until the array is no larger than a few cells per placement.
    const std::int64_t limit = std::max<std::int64_t>(1024, std::int64_t(placements) * 4);
    auto span = [&](std::int64_t lo, std::int64_t hi) { return (hi >> shift_) - (lo >> shift_) + 1; };
    while (span(fx0, fx1) * span(fz0, fz1) > limit) ++shift_;
    gx0_ = int(fx0 >> shift_);
    gz0_ = int(fz0 >> shift_);
    width_ = int(span(fx0, fx1));
    height_ = int(span(fz0, fz1));

    const std::size_t cells = std::size_t(width_) * std::size_t(height_);
    start_.assign(cells + 1, 0);
    auto forCells = [&](const Entry& e, auto&& visit) {
        const int x0 = e.x0 >> shift_, z0 = e.z0 >> shift_, x1 = e.x1 >> shift_, z1 = e.z1 >> shift_;
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                visit(std::size_t(z - gz0_) * std::size_t(width_) + std::size_t(x - gx0_), x0, z0);
    };
    for (const Entry& e : entries_)
        if (Covered(e)) forCells(e, [&](std::size_t c, int, int) { ++start_[c + 1]; });
    for (std::size_t c = 0; c < cells; ++c) start_[c + 1] += start_[c];
    fill_.assign(start_.begin(), start_.end() - 1);
    // Only grows: every item a cell points at is written below, so nothing needs clearing.
    if (items_.size() < start_[cells]) items_.resize(start_[cells]);
    for (const Entry& e : entries_)
        if (Covered(e))
            forCells(e, [&](std::size_t c, int x0, int z0) {
                items_[fill_[c]++] = {x0, z0, e.box, e.proxy};
            });
}

}  // namespace engine
