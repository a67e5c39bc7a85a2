#include "engine/physics/SpatialGrid.h"

#include <cmath>

namespace engine {

void SpatialGrid::SetCellSize(float size) {
    if (!(size > 0) || !std::isfinite(size)) return;
    cell_ = size;
    inv_ = 1.0f / size;
}

void SpatialGrid::Add(const GridProxy& proxy, Vector3 min, Vector3 max) {
    entries_.push_back({CellOf(min.x), CellOf(min.z), CellOf(max.x), CellOf(max.z), {min, max}, proxy});
}

void SpatialGrid::Build() {
    large_.clear();
    looseX_ = looseZ_ = 0;
    // The extent of the entries that go into cells, in fine cells: small ones by their centre,
    // larger ones by every cell they cover.
    std::int64_t fx0 = 0, fz0 = 0, fx1 = -1, fz1 = -1;
    std::size_t placements = 0, spreadPlacements = 0;
    auto extend = [&](std::int64_t x0, std::int64_t z0, std::int64_t x1, std::int64_t z1) {
        if (fx1 < fx0) {
            fx0 = x0, fz0 = z0, fx1 = x1, fz1 = z1;
            return;
        }
        fx0 = std::min(fx0, x0), fz0 = std::min(fz0, z0), fx1 = std::max(fx1, x1), fz1 = std::max(fz1, z1);
    };
    for (std::uint32_t k = 0; k < entries_.size(); ++k) {
        Entry& e = entries_[k];
        if (k == 0) {
            boundsMin_ = e.box.min;
            boundsMax_ = e.box.max;
        } else {
            boundsMin_ = {std::min(boundsMin_.x, e.box.min.x), std::min(boundsMin_.y, e.box.min.y),
                          std::min(boundsMin_.z, e.box.min.z)};
            boundsMax_ = {std::max(boundsMax_.x, e.box.max.x), std::max(boundsMax_.y, e.box.max.y),
                          std::max(boundsMax_.z, e.box.max.z)};
        }
        if (!Covered(e)) {
            large_.push_back(k);
            continue;
        }
        if (Small(e)) {
            // From here on a small entry's x0/z0 name the fine cell of its centre.
            const Vector3 c = (e.box.min + e.box.max) * 0.5f;
            e.x0 = e.x1 = CellOf(c.x);
            e.z0 = e.z1 = CellOf(c.z);
            looseX_ = std::max(looseX_, e.box.max.x - c.x);
            looseZ_ = std::max(looseZ_, e.box.max.z - c.z);
            extend(e.x0, e.z0, e.x0, e.z0);
            ++placements;
            continue;
        }
        extend(e.x0, e.z0, e.x1, e.z1);
        const std::size_t n = std::size_t((std::int64_t(e.x1) - e.x0 + 1) * (std::int64_t(e.z1) - e.z0 + 1));
        placements += n;
        spreadPlacements += n;
    }
    shift_ = 0;
    width_ = height_ = 0;
    gx0_ = gz0_ = 0;
    start_.assign(1, 0);
    spreadStart_.clear();
    if (fx1 < fx0) return;  // nothing in cells
    // Merge cells until the array is no larger than a few cells per placement.
    const std::int64_t limit = std::max<std::int64_t>(1024, std::int64_t(placements) * 4);
    auto span = [&](std::int64_t lo, std::int64_t hi) { return (hi >> shift_) - (lo >> shift_) + 1; };
    while (span(fx0, fx1) * span(fz0, fz1) > limit) ++shift_;
    gx0_ = int(fx0 >> shift_);
    gz0_ = int(fz0 >> shift_);
    width_ = int(span(fx0, fx1));
    height_ = int(span(fz0, fz1));

    const std::size_t cells = std::size_t(width_) * std::size_t(height_);
    auto cellOf = [&](int x, int z) {
        return std::size_t((z >> shift_) - gz0_) * std::size_t(width_) + std::size_t((x >> shift_) - gx0_);
    };
    // Counting sort of the small entries by cell.
    start_.assign(cells + 1, 0);
    for (const Entry& e : entries_)
        if (Covered(e) && Small(e)) ++start_[cellOf(e.x0, e.z0) + 1];
    for (std::size_t c = 0; c < cells; ++c) start_[c + 1] += start_[c];
    fill_.assign(start_.begin(), start_.end() - 1);
    // Only grows: every item a cell points at is written below, so nothing needs clearing.
    if (items_.size() < start_[cells]) {
        items_.resize(start_[cells]);
        discs_.resize(start_[cells]);
    }
    for (const Entry& e : entries_)
        if (Covered(e) && Small(e)) {
            const std::uint32_t at = fill_[cellOf(e.x0, e.z0)]++;
            const float hx = (e.box.max.x - e.box.min.x) * 0.5f, hz = (e.box.max.z - e.box.min.z) * 0.5f;
            items_[at] = {e.box, e.proxy};
            // Widened by a hair so rounding never makes the disc miss a corner of the bounds.
            discs_[at] = {e.box.min.x + hx, e.box.min.z + hz, std::sqrt(hx * hx + hz * hz) * 1.0001f + 1e-6f};
        }
    if (spreadPlacements == 0) return;

    auto forCells = [&](const Entry& e, auto&& visit) {
        const int x0 = e.x0 >> shift_, z0 = e.z0 >> shift_, x1 = e.x1 >> shift_, z1 = e.z1 >> shift_;
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                visit(std::size_t(z - gz0_) * std::size_t(width_) + std::size_t(x - gx0_), x0, z0, x);
    };
    spreadStart_.assign(cells + 1, 0);
    for (const Entry& e : entries_)
        if (Covered(e) && !Small(e))
            forCells(e, [&](std::size_t c, int, int, int) { ++spreadStart_[c + 1]; });
    for (std::size_t c = 0; c < cells; ++c) spreadStart_[c + 1] += spreadStart_[c];
    fill_.assign(spreadStart_.begin(), spreadStart_.end() - 1);
    if (spread_.size() < spreadStart_[cells]) spread_.resize(spreadStart_[cells]);
    for (const Entry& e : entries_)
        if (Covered(e) && !Small(e))
            forCells(e, [&](std::size_t c, int x0, int z0, int x) {
                spread_[fill_[c]++] = {x0, z0, x, e.box, e.proxy};
            });
}

}  // namespace engine
