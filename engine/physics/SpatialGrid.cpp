#include "engine/physics/SpatialGrid.h"

#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

void SpatialGrid::SetCellSize(float size) {
    if (!(size > 0) || !std::isfinite(size)) return;
    cell_ = size;
    inv_ = 1.0f / size;
    invColumn_ = inv_ * float(kColumns);
}

void SpatialGrid::Add(const GridProxy& proxy, Vector3 min, Vector3 max) {
    if (entryOf_.size() <= proxy.id) entryOf_.resize(std::size_t(proxy.id) + 1);
    entryOf_[proxy.id] = std::uint32_t(entries_.size());
    entries_.push_back({CellOf(min.x), CellOf(min.z), CellOf(max.x), CellOf(max.z), {min, max}, proxy});
}

bool SpatialGrid::Move(const GridProxy& proxy, Vector3 min, Vector3 max) {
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
        // Still small, of the same kind, no larger than the queries allow for, and inside the array.
        const Vector3 c = (min + max) * 0.5f;
        if (!(max.x - min.x <= cell_ * 0.25f && max.z - min.z <= cell_ * 0.25f) || max.x - c.x > looseX_ ||
            max.z - c.z > looseZ_ || proxy.round != e.proxy.round || proxy.radius != e.proxy.radius ||
            proxy.layerBit != e.proxy.layerBit)
            return false;
        const int fx = CellOf(c.x, invColumn_), fz = CellOf(c.z);
        const std::int64_t columns = std::int64_t(width_) * kColumns;
        const std::int64_t column = (std::int64_t(fx) >> shift_) - std::int64_t(gx0_) * kColumns;
        const std::int64_t row = (fz >> shift_) - gz0_;
        if (column < 0 || column >= columns || row < 0 || row >= height_) return false;
        const std::uint32_t to = Relocate(at, ColumnIndex(e), std::size_t(row * columns + column));
        e.x0 = e.x1 = fx;
        e.z0 = e.z1 = fz;
        e.box = {min, max};
        e.proxy = proxy;
        if (to == at) {
            SetPlace(to, e.box, proxy.segment);  // its radius, layer and key stay
        } else {
            SetItem(to, e.box, proxy);
        }
        itemEntry_[to] = k;
        slotOf_[k] = to;
    }
    boundsStale_ = true;
    return true;
}

std::uint32_t SpatialGrid::Relocate(std::uint32_t at, std::size_t from, std::size_t to) {
    // Walking one column boundary at a time, the item trades places with the neighbour column's
    // edge item, so every other item stays in its own column. The caller writes the moved item.
    for (; from < to; ++from) {
        const std::uint32_t last = start_[from + 1] - 1;  // this column's last: it takes the item's slot
        if (last != at) CopyItem(last, at);
        at = last;
        --start_[from + 1];  // which is now the next column's first
    }
    for (; from > to; --from) {
        const std::uint32_t first = start_[from];
        if (first != at) CopyItem(first, at);
        at = first;
        ++start_[from];
    }
    return at;
}

void SpatialGrid::CopyItem(std::uint32_t from, std::uint32_t to) {
    boxes_[to] = boxes_[from];
    for (int k = 0; k < kLanes; ++k)
        lanes_[std::size_t(k) * laneStride_ + to] = lanes_[std::size_t(k) * laneStride_ + from];
    layers_[to] = layers_[from];
    keys_[to] = keys_[from];
    itemEntry_[to] = itemEntry_[from];
    slotOf_[itemEntry_[to]] = to;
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

void SpatialGrid::SetItem(std::uint32_t at, const Box& b, const GridProxy& p) {
    SetPlace(at, b, p.segment);
    lanes_[kRadius * laneStride_ + at] = p.round ? p.radius : NAN;  // a box never passes the round test
    layers_[at] = p.layerBit;
    keys_[at] = KeyOf(p);
}

void SpatialGrid::SetPlace(std::uint32_t at, const Box& b, const Segment& s) {
    boxes_[at] = b;
    float* lane = lanes_.data() + at;
    const std::size_t n = laneStride_;
    lane[kAx * n] = s.a.x, lane[kAy * n] = s.a.y, lane[kAz * n] = s.a.z;
    lane[kAbx * n] = s.ab.x, lane[kAby * n] = s.ab.y, lane[kAbz * n] = s.ab.z;
    lane[kInvLength2 * n] = s.invLength2;
    lane[kMinX * n] = b.min.x, lane[kMinY * n] = b.min.y, lane[kMinZ * n] = b.min.z;
    lane[kMaxX * n] = b.max.x, lane[kMaxY * n] = b.max.y, lane[kMaxZ * n] = b.max.z;
}

void SpatialGrid::Build() {
    slotOf_.assign(entries_.size(), kSpread);
    large_.clear();
    looseX_ = looseZ_ = 0;  // queries reach the small entries' largest half size beyond each cell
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
            e.x0 = e.x1 = CellOf(c.x, invColumn_);
            e.z0 = e.z1 = CellOf(c.z);
            looseX_ = std::max(looseX_, e.box.max.x - c.x);
            looseZ_ = std::max(looseZ_, e.box.max.z - c.z);
            // Its cell holds its column (floor division: kColumns is a power of two).
            extend(e.x0 >> kColumnShift, e.z0, e.x0 >> kColumnShift, e.z0);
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
    // A cell to spare on every side, so things walking at the edge are moved, not rebuilt.
    gx0_ = int(fx0 >> shift_) - 1;
    gz0_ = int(fz0 >> shift_) - 1;
    width_ = int(span(fx0, fx1)) + 2;
    height_ = int(span(fz0, fz1)) + 2;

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
    const std::size_t columns = cells * kColumns;
    // A small entry's column in the array: each cell's kColumns columns follow one another.
    auto columnOf = [&](const Entry& e) { return ColumnIndex(e); };
    // Counting sort of the small entries by column.
    start_.assign(columns + 1, 0);
    smallBoxes_ = 0;
    for (const Entry& e : entries_)
        if (Covered(e) && Small(e)) {
            ++start_[columnOf(e) + 1];
            smallBoxes_ += e.proxy.round ? 0 : 1;
        }
    for (std::size_t c = 0; c < columns; ++c) start_[c + 1] += start_[c];
    fill_.assign(start_.begin(), start_.end() - 1);
    // Only grows: every item a column points at is written below, so nothing needs clearing.
    if (boxes_.size() < start_[columns]) {
        boxes_.resize(start_[columns]);
        laneStride_ = boxes_.size() + kLaneRoom;
        lanes_.assign(laneStride_ * kLanes, 0.0f);
        layers_.assign(laneStride_, 0);
        keys_.assign(laneStride_, 0);
        boxFound_.resize(boxes_.size());
        itemEntry_.resize(boxes_.size());
    }
    for (std::uint32_t k = 0; k < entries_.size(); ++k) {
        const Entry& e = entries_[k];
        if (!Covered(e) || !Small(e)) continue;
        const std::uint32_t at = fill_[columnOf(e)]++;
        SetItem(at, e.box, e.proxy);
        itemEntry_[at] = k;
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

namespace engine {

std::size_t SpatialGrid::SphereItems(Vector3 center, float radius, LayerMask mask, std::uint64_t* keys,
                                     std::size_t& boxes) const {
    boxes = 0;
    if (width_ == 0) return 0;
    const Vector3 r{radius, radius, radius};
    const Vector3 min = center - r, max = center + r;
    const int z0 = std::max(Cell(min.z - looseZ_), gz0_);
    const int z1 = std::min(Cell(max.z + looseZ_), gz0_ + height_ - 1);
    const float slack = cell_ * 1e-3f;  // rounding must never drop a touching entry
    const std::int64_t columns = std::int64_t(width_) * kColumns, first = std::int64_t(gx0_) * kColumns;
    const float* lane = lanes_.data();
    const std::size_t stride = laneStride_;
    std::size_t n = 0;
#if defined(__SSE2__)
    const __m128 cx = _mm_set1_ps(center.x), cy = _mm_set1_ps(center.y), cz = _mm_set1_ps(center.z);
    const __m128 rad = _mm_set1_ps(radius), zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
    const __m128 loX = _mm_set1_ps(min.x), loY = _mm_set1_ps(min.y), loZ = _mm_set1_ps(min.z);
    const __m128 hiX = _mm_set1_ps(max.x), hiY = _mm_set1_ps(max.y), hiZ = _mm_set1_ps(max.z);
    const __m128i layerMask = _mm_set1_epi32(int(mask)), none = _mm_setzero_si128();
#endif
    for (int z = z0; z <= z1; ++z) {
        // Entries of the row have their centres in [lo, hi] along z, widened by their half size;
        // one that reaches the sphere has its centre within w of the sphere's along x.
        const float lo = rowBand_[2 * std::size_t(z - gz0_)], hi = rowBand_[2 * std::size_t(z - gz0_) + 1];
        const float dz = std::max({0.0f, lo - center.z, center.z - hi});
        if (dz > radius) continue;
        const float w = std::sqrt(radius * radius - dz * dz) + looseX_ + slack;
        const std::int64_t c0 = std::max<std::int64_t>(ColumnOf(center.x - w) - first, 0);
        const std::int64_t c1 = std::min<std::int64_t>(ColumnOf(center.x + w) - first, columns - 1);
        if (c0 > c1) continue;
        const std::uint32_t* row = start_.data() + std::size_t(z - gz0_) * std::size_t(columns);
        const std::uint32_t begin = row[c0], end = row[c1 + 1];
#if defined(__SSE2__)
        // Four items at a time: the exact sphere-capsule test (the very operations of
        // SphereTouchesCapsule, so the answers agree bit for bit), their bounds and their layers.
        for (std::uint32_t i = begin; i < end; i += 4) {
            auto at = [&](Lane k) { return _mm_loadu_ps(lane + std::size_t(k) * stride + i); };
            const __m128 ax = at(kAx), ay = at(kAy), az = at(kAz);
            const __m128 abx = at(kAbx), aby = at(kAby), abz = at(kAbz);
            const __m128 dot = _mm_add_ps(
                _mm_add_ps(_mm_mul_ps(_mm_sub_ps(cx, ax), abx), _mm_mul_ps(_mm_sub_ps(cy, ay), aby)),
                _mm_mul_ps(_mm_sub_ps(cz, az), abz));
            // std::clamp(v, 0, 1) is min(max(v, 0), 1) with std's operand order.
            const __m128 t = _mm_min_ps(one, _mm_max_ps(zero, _mm_mul_ps(dot, at(kInvLength2))));
            const __m128 ex = _mm_sub_ps(_mm_add_ps(ax, _mm_mul_ps(abx, t)), cx);
            const __m128 ey = _mm_sub_ps(_mm_add_ps(ay, _mm_mul_ps(aby, t)), cy);
            const __m128 ez = _mm_sub_ps(_mm_add_ps(az, _mm_mul_ps(abz, t)), cz);
            const __m128 d2 =
                _mm_add_ps(_mm_add_ps(_mm_mul_ps(ex, ex), _mm_mul_ps(ey, ey)), _mm_mul_ps(ez, ez));
            const __m128 sum = _mm_add_ps(at(kRadius), rad);
            const __m128 inBox =
                _mm_and_ps(_mm_and_ps(_mm_and_ps(_mm_cmple_ps(at(kMinX), hiX), _mm_cmple_ps(loX, at(kMaxX))),
                                      _mm_and_ps(_mm_cmple_ps(at(kMinY), hiY), _mm_cmple_ps(loY, at(kMaxY)))),
                           _mm_and_ps(_mm_cmple_ps(at(kMinZ), hiZ), _mm_cmple_ps(loZ, at(kMaxZ))));
            const __m128i layers = _mm_loadu_si128(reinterpret_cast<const __m128i*>(layers_.data() + i));
            const __m128 onLayer = _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(layers, layerMask), none));
            const __m128 wanted = _mm_andnot_ps(onLayer, inBox);
            const unsigned valid = (1u << std::min(end - i, 4u)) - 1;
            const unsigned hit =
                unsigned(_mm_movemask_ps(_mm_and_ps(wanted, _mm_cmple_ps(d2, _mm_mul_ps(sum, sum))))) & valid;
            // Written whether hit or not, counted only when hit: no branch per item.
            const std::uint64_t* k = keys_.data() + i;
            keys[n] = k[0];
            n += hit & 1;
            keys[n] = k[1];
            n += (hit >> 1) & 1;
            keys[n] = k[2];
            n += (hit >> 2) & 1;
            keys[n] = k[3];
            n += hit >> 3;
            if (smallBoxes_ == 0) continue;
            const __m128 box = _mm_cmpunord_ps(sum, sum);  // the radius lane of a box is NaN
            for (unsigned b = unsigned(_mm_movemask_ps(_mm_and_ps(wanted, box))) & valid; b; b &= b - 1)
                boxFound_[boxes++] = i + std::uint32_t(__builtin_ctz(b));
        }
#else
        for (std::uint32_t i = begin; i < end; ++i) {
            const GridProxy& p = entries_[itemEntry_[i]].proxy;
            if (!(mask & p.layerBit) || !Overlaps(boxes_[i], min, max)) continue;
            if (!p.round)
                boxFound_[boxes++] = i;
            else if (SphereTouchesCapsule(p.segment, p.radius, center, radius))
                keys[n++] = keys_[i];
        }
#endif
    }
    return n;
}

}  // namespace engine
