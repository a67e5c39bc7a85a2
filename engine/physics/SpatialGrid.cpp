#include "engine/physics/SpatialGrid.h"

#include <cmath>

namespace engine {

void SpatialGrid::SetCellSize(float size) {
    if (!(size > 0) || !std::isfinite(size)) return;
    cell_ = size;
    inv_ = 1.0f / size;
}

void SpatialGrid::Add(const GridProxy& proxy, Vector3 min, Vector3 max) {
    if (entryOf_.size() <= proxy.id) entryOf_.resize(std::size_t(proxy.id) + 1);
    entryOf_[proxy.id] = std::uint32_t(entries_.size());
    entries_.push_back({CellOf(min.x), CellOf(min.z), CellOf(max.x), CellOf(max.z), {min, max}, proxy});
}

bool SpatialGrid::Stays(float v, int fine) const {
    const int cell = fine >> shift_;
    // Near the origin the cell's edges are exact enough that rounding cannot eat the margin; far
    // out only the cell itself will do.
    if (!(std::fabs(v) < drift_ * 1e4f)) return Cell(v) == cell;
    const float lo = float(std::int64_t(cell) << shift_) * cell_;
    const float hi = float((std::int64_t(cell) + 1) << shift_) * cell_;
    return v >= lo - drift_ * 0.5f && v <= hi + drift_ * 0.5f;  // half the margin queries allow
}

bool SpatialGrid::Move(const GridProxy& proxy, Vector3 min, Vector3 max) {
    moved_ = true;
    if (proxy.id >= entryOf_.size()) return false;
    const std::uint32_t k = entryOf_[proxy.id];
    if (k >= slotOf_.size() || entries_[k].proxy.id != proxy.id) return false;
    Entry& e = entries_[k];
    const std::uint32_t at = slotOf_[k];
    if (at == kSpread) return false;  // filed in every cell it covers
    if (at == kLarge) {
        const Entry moved{CellOf(min.x), CellOf(min.z), CellOf(max.x), CellOf(max.z), {min, max}, proxy};
        if (Covered(moved)) return false;  // would go into cells now
        e = moved;
    } else {
        // Still small (so it covers a few cells at most), no larger than the queries allow for, and
        // near the cell it is filed in.
        const Vector3 c = (min + max) * 0.5f;
        if (!(max.x - min.x <= cell_ * 0.25f && max.z - min.z <= cell_ * 0.25f) || max.x - c.x > halfX_ ||
            max.z - c.z > halfZ_ || !Stays(c.x, e.x0) || !Stays(c.z, e.z0))
            return false;
        e.box = {min, max};  // x0/z0 keep naming the cell it is filed in
        e.proxy = proxy;
        items_[at] = {e.box, proxy};
        SetDisc(at, e.box);
    }
    boundsStale_ = true;
    return true;
}

void SpatialGrid::UpdateBounds() const {
    for (std::size_t k = 0; k < entries_.size(); ++k) {
        const Box& b = entries_[k].box;
        if (k == 0) {
            boundsMin_ = b.min;
            boundsMax_ = b.max;
            continue;
        }
        boundsMin_ = {std::min(boundsMin_.x, b.min.x), std::min(boundsMin_.y, b.min.y),
                      std::min(boundsMin_.z, b.min.z)};
        boundsMax_ = {std::max(boundsMax_.x, b.max.x), std::max(boundsMax_.y, b.max.y),
                      std::max(boundsMax_.z, b.max.z)};
    }
    boundsStale_ = false;
}

void SpatialGrid::Build() {
    if (found_.size() < entries_.size()) found_.resize(entries_.size());  // a query reports each once
    slotOf_.assign(entries_.size(), kSpread);
    large_.clear();
    looseX_ = looseZ_ = halfX_ = halfZ_ = 0;
    UpdateBounds();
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
        if (!Covered(e)) {
            large_.push_back(k);
            slotOf_[k] = kLarge;
            continue;
        }
        if (Small(e)) {
            // From here on a small entry's x0/z0 name the fine cell of its centre.
            const Vector3 c = (e.box.min + e.box.max) * 0.5f;
            e.x0 = e.x1 = CellOf(c.x);
            e.z0 = e.z1 = CellOf(c.z);
            halfX_ = std::max(halfX_, e.box.max.x - c.x);
            halfZ_ = std::max(halfZ_, e.box.max.z - c.z);
            extend(e.x0, e.z0, e.x0, e.z0);
            ++placements;
            continue;
        }
        extend(e.x0, e.z0, e.x1, e.z1);
        const std::size_t n = std::size_t((std::int64_t(e.x1) - e.x0 + 1) * (std::int64_t(e.z1) - e.z0 + 1));
        placements += n;
        spreadPlacements += n;
    }
    // Queries reach the small entries' half size and the drift beyond each cell.
    // Only while things move: a still scene's queries need not reach beyond the cells.
    drift_ = moved_ && placements > spreadPlacements ? cell_ * kDrift : 0.0f;
    moved_ = false;
    looseX_ = halfX_ + drift_;
    looseZ_ = halfZ_ + drift_;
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

    if (rowBand_.size() < 2 * std::size_t(height_)) rowBand_.resize(2 * std::size_t(height_));
    const float slack = cell_ * 1e-3f;
    for (int z = 0; z < height_; ++z) {
        // The outermost fine cells hold every clamped coordinate: unbounded on that side.
        const std::int64_t first = std::int64_t(gz0_ + z) << shift_,
                           last = ((std::int64_t(gz0_ + z) + 1) << shift_) - 1;
        rowBand_[2 * std::size_t(z)] =
            first <= -kClampCell ? -INFINITY : float(first) * cell_ - looseZ_ - slack;
        rowBand_[2 * std::size_t(z) + 1] =
            last >= kClampCell ? INFINITY : float(last + 1) * cell_ + looseZ_ + slack;
    }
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
        for (auto* d : {&discX_, &discZ_, &discR_}) d->resize(start_[cells] + 3);
    }
    for (std::uint32_t k = 0; k < entries_.size(); ++k) {
        const Entry& e = entries_[k];
        if (!Covered(e) || !Small(e)) continue;
        const std::uint32_t at = fill_[cellOf(e.x0, e.z0)]++;
        items_[at] = {e.box, e.proxy};
        SetDisc(at, e.box);
        slotOf_[k] = at;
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
