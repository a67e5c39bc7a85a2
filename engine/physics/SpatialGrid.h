#pragma once
// Uniform grid over the ground plane (x, z) for trigger pairs, sphere overlaps and rays. The battlefield
// is flat, so heights are left to the exact test. Built from scratch, it allocates nothing once its
// arrays have grown to the scene's size. A small entry that moves is updated where it is filed,
// or moved into the column its centre has walked into, so walking bodies cost no rebuild.
//
// The cells are one dense array over the entries' extent, filled by a counting sort, so a query
// reads each cell's entries as one contiguous run with no hashing. When the entries are spread so
// far that the array would outgrow them, cells are merged in powers of two: queries get slower
// there, never wrong. Small entries are sorted into columns a quarter of a cell wide within each
// row, so a sphere reads little more than the strip it covers; their shapes are also kept as one
// array per number (lanes), which the sphere query tests four entries at a time.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/WorldShape.h"

namespace engine {

// What the layer filter and the common exact tests need of a collider, copied into the cells so a
// query reads one contiguous run per cell instead of each candidate's scattered record.
struct GridProxy {
    std::uint32_t id = 0;      // the caller's
    std::uint32_t serial = 0;  // creation number (the order of events and overlaps)
    LayerMask layerBit = 0;
    bool round = false;  // sphere or capsule: segment and radius describe it exactly
    Segment segment;     // a point for a sphere
    float radius = 0;
};

class SpatialGrid {
public:
    explicit SpatialGrid(float cellSize = 6.0f) { SetCellSize(cellSize); }
    // Cell edge in world units; non-positive or non-finite sizes are ignored.
    void SetCellSize(float size);
    float CellSize() const { return cell_; }

    // Rebuild: Clear, Add every entry, Build.
    void Clear() { entries_.clear(); }
    void Add(const GridProxy& proxy, Vector3 min, Vector3 max);
    void Build();
    // Gives the built entry proxy.id (the same entry, moved or reshaped) new bounds in place. False
    // when it no longer fits where it is filed: then the grid must be rebuilt before the next query.
    bool Move(const GridProxy& proxy, Vector3 min, Vector3 max);

    // Calls f(proxy) once for every entry whose bounds overlap the box (touching counts). The bounds
    // live in the cells, so rejected entries cost no look-up of the caller's records.
    template <class F>
    void Query(Vector3 min, Vector3 max, F&& f) const {
        if (VisitAllIfWide(min, max, f)) return;
        VisitLarge(min, max, f);
        const int x0 = Cell(min.x - looseX_), x1 = Cell(max.x + looseX_);
        const int z0 = std::max(Cell(min.z - looseZ_), gz0_);
        const int z1 = std::min(Cell(max.z + looseZ_), gz0_ + height_ - 1);
        for (int z = z0; z <= z1; ++z)
            ForRow(z, x0, x1, [&](std::uint32_t i) {
                if (Overlaps(boxes_[i], min, max)) f(ItemProxy(i));
            });
        VisitSpread(min, max, f);
    }
    // Appends to keys (creation number above the caller's id) every entry on the mask's layers that
    // touches the sphere, testing round shapes exactly itself; a box whose bounds meet the sphere's is
    // kept when check(proxy) says it touches. Returns how many were appended; keys needs room for
    // Size() + 4 (each entry comes once, and the last writes may run 3 past the count).
    template <class F>
    std::size_t QuerySphere(Vector3 center, float radius, LayerMask mask, std::uint64_t* keys,
                            F&& check) const {
        const Vector3 r{radius, radius, radius};
        const Vector3 min = center - r, max = center + r;
        std::size_t n = 0;
        auto other = [&](const GridProxy& p) {  // bounds tested
            if ((mask & p.layerBit) &&
                (p.round ? SphereTouchesCapsule(p.segment, p.radius, center, radius) : check(p)))
                keys[n++] = KeyOf(p);
        };
        if (VisitAllIfWide(min, max, other)) return n;
        VisitLarge(min, max, other);
        std::size_t boxes = 0;
        n += SphereItems(center, radius, mask, keys + n, boxes);
        for (std::size_t k = 0; k < boxes; ++k)
            if (check(ItemProxy(boxFound_[k]))) keys[n++] = keys_[boxFound_[k]];
        VisitSpread(min, max, other);
        return n;
    }
    static std::uint64_t KeyOf(const GridProxy& p) { return std::uint64_t(p.serial) << 32 | p.id; }
    // Calls f(proxy) for the entries whose bounds the segment origin + dir * t, t in [0, limit],
    // may cross. f shrinks `limit` to its nearest hit so far: rows are walked along the ray, so the
    // walk ends at the first row the ray reaches only beyond it. An entry may be seen twice.
    template <class F>
    void QueryRay(Vector3 origin, Vector3 dir, float& limit, F&& f) const {
        auto meets = [&](const Box& b) { return RayMeetsBox(b, origin, dir, limit); };
        for (std::uint32_t i : large_)
            if (meets(entries_[i].box)) f(entries_[i].proxy);
        if (width_ == 0) return;
        const float slack = cell_ * 1e-3f;
        const float zEnd = origin.z + dir.z * limit;
        const int lo = std::max(Cell(std::min(origin.z, zEnd) - looseZ_ - slack), gz0_);
        const int hi = std::min(Cell(std::max(origin.z, zEnd) + looseZ_ + slack), gz0_ + height_ - 1);
        const bool up = dir.z >= 0;
        for (int z = up ? lo : hi; up ? z <= hi : z >= lo; z += up ? 1 : -1) {
            // The span of the ray over the row's items (their centres' cells widened by their size).
            const float zlo = rowBand_[2 * std::size_t(z - gz0_)],
                        zhi = rowBand_[2 * std::size_t(z - gz0_) + 1];
            float t0 = 0, t1 = limit;
            if (std::fabs(dir.z) > 1e-12f) {
                float a = (zlo - origin.z) / dir.z, b = (zhi - origin.z) / dir.z;
                if (a > b) std::swap(a, b);
                t0 = std::max(t0, a);
                t1 = std::min(t1, b);
            } else if (origin.z < zlo || origin.z > zhi) {
                continue;
            }
            if (t0 > limit) break;  // this row and every later one lie beyond the nearest hit
            if (t0 > t1) continue;
            const float xa = origin.x + dir.x * t0, xb = origin.x + dir.x * t1;
            const float w = looseX_ + slack;
            const int x0 = Cell(std::min(xa, xb) - w), x1 = Cell(std::max(xa, xb) + w);
            ForRow(z, x0, x1, [&](std::uint32_t i) {
                if (meets(boxes_[i])) f(ItemProxy(i));
            });
            if (spreadStart_.empty()) continue;
            const std::uint32_t* row = spreadStart_.data() + std::size_t(z - gz0_) * std::size_t(width_);
            const int s0 = std::max(x0, gx0_), s1 = std::min(x1, gx0_ + width_ - 1);
            if (s0 <= s1)
                for (std::uint32_t k = row[s0 - gx0_]; k < row[s1 - gx0_ + 1]; ++k)
                    if (meets(spread_[k].box)) f(spread_[k].proxy);
        }
    }
    std::size_t Size() const { return entries_.size(); }
    // Bounds of every entry as they are now; false when there is none.
    bool Bounds(Vector3& min, Vector3& max) const {
        if (boundsStale_) UpdateBounds();
        min = boundsMin_;
        max = boundsMax_;
        return !entries_.empty();
    }

private:
    struct Box {
        Vector3 min, max;
    };
    struct Entry {
        int x0, z0, x1, z1;  // in the fine cells of CellOf (a small one: x0 its fine column)
        Box box;
        GridProxy proxy;
    };
    // A larger entry: kept in every cell it covers.
    struct Spread {
        int x0, z0;  // the entry's first cell, in the array's cells
        int x;       // the cell it is filed in (its row is known)
        Box box;
        GridProxy proxy;
    };
    static bool Overlaps(const Box& b, Vector3 min, Vector3 max) {
        return b.min.x <= max.x && min.x <= b.max.x && b.min.y <= max.y && min.y <= b.max.y &&
               b.min.z <= max.z && min.z <= b.max.z;
    }
    // Entries covering more cells than this live in one list that every query visits (the ground).
    static constexpr int kMaxCellsPerEntry = 64;
    static bool Covered(const Entry& e) {
        return (std::int64_t(e.x1) - e.x0 + 1) * (std::int64_t(e.z1) - e.z0 + 1) <= kMaxCellsPerEntry;
    }
    // Every query is widened by the largest small entry's half size, so "small" stays well below a
    // cell: an agent's body is, an obstacle is not.
    bool Small(const Entry& e) const {
        return e.box.max.x - e.box.min.x <= cell_ * 0.25f && e.box.max.z - e.box.min.z <= cell_ * 0.25f;
    }

    // Where an entry is filed (slotOf_): an item's position, or one of these.
    static constexpr std::uint32_t kLarge = 0xFFFFFFFFu, kSpread = 0xFFFFFFFEu;
    void UpdateBounds() const;
    // Moves the item at slot `at` from column `from` to column `to` (positions in start_); returns
    // its new slot, where the caller writes it.
    std::uint32_t Relocate(std::uint32_t at, std::size_t from, std::size_t to);
    void CopyItem(std::uint32_t from, std::uint32_t to);
    // A small entry's column (position in start_).
    std::size_t ColumnIndex(const Entry& e) const {
        return std::size_t((e.z0 >> shift_) - gz0_) * std::size_t(width_) * kColumns +
               std::size_t((std::int64_t(e.x0) >> shift_) - std::int64_t(gx0_) * kColumns);
    }
    // Writes item `at` (its bounds and lanes); SetPlace only what moving it changes.
    void SetItem(std::uint32_t at, const Box& b, const GridProxy& p);
    void SetPlace(std::uint32_t at, const Box& b, const Segment& s);
    // What the callers of the item paths read of an item: its id, creation number and layer.
    GridProxy ItemProxy(std::uint32_t i) const {
        GridProxy p;
        p.id = std::uint32_t(keys_[i]);
        p.serial = std::uint32_t(keys_[i] >> 32);
        p.layerBit = layers_[i];
        return p;
    }
    // The items of the sphere's rows that touch it, into keys; boxes met by their bounds go to
    // boxFound_ for the caller's exact test. Returns the keys written.
    std::size_t SphereItems(Vector3 center, float radius, LayerMask mask, std::uint64_t* keys,
                            std::size_t& boxes) const;
    // The columns of a row an x coordinate falls in (before clipping to the array).
    std::int64_t ColumnOf(float v) const { return CellOf(v, invColumn_) >> shift_; }

    // A query wider than the population: walking every entry is cheaper than its cells.
    template <class F>
    bool VisitAllIfWide(Vector3 min, Vector3 max, F& f) const {
        // Most queries cover a few cells: a bound on their count in floats settles it.
        const float bound =
            ((max.x - min.x + 2 * looseX_) * inv_ + 2) * ((max.z - min.z + 2 * looseZ_) * inv_ + 2);
        if (bound <= float(entries_.size())) return false;
        const std::int64_t cells = (std::int64_t(Cell(max.x + looseX_)) - Cell(min.x - looseX_) + 1) *
                                   (std::int64_t(Cell(max.z + looseZ_)) - Cell(min.z - looseZ_) + 1);
        if (cells <= std::int64_t(entries_.size())) return false;
        for (const Entry& e : entries_)
            if (Overlaps(e.box, min, max)) f(e.proxy);
        return true;
    }
    template <class F>
    void VisitLarge(Vector3 min, Vector3 max, F& f) const {
        for (std::uint32_t i : large_)
            if (Overlaps(entries_[i].box, min, max)) f(entries_[i].proxy);
    }
    // Nothing lies outside the array, so queries are clipped to it (an empty array clips every
    // query away: its width and height are 0). Row z lies inside it.
    // g(i) for each item of the row's cells [x0, x1] (clipped to the array).
    template <class G>
    void ForRow(int z, int x0, int x1, G&& g) const {
        x0 = std::max(x0, gx0_);
        x1 = std::min(x1, gx0_ + width_ - 1);
        if (x0 > x1) return;
        const std::uint32_t* row = start_.data() + std::size_t(z - gz0_) * std::size_t(width_) * kColumns;
        // Contiguous cells, kColumns columns each.
        const std::uint32_t begin = row[std::size_t(x0 - gx0_) * kColumns],
                            end = row[std::size_t(x1 - gx0_ + 1) * kColumns];
        for (std::uint32_t i = begin; i < end; ++i) g(i);
    }
    // Whether the segment origin + dir * t, t in [0, limit], touches the box.
    static bool RayMeetsBox(const Box& b, Vector3 origin, Vector3 dir, float limit) {
        float t0 = 0, t1 = limit;
        const float o[3] = {origin.x, origin.y, origin.z}, d[3] = {dir.x, dir.y, dir.z};
        const float lo[3] = {b.min.x, b.min.y, b.min.z}, hi[3] = {b.max.x, b.max.y, b.max.z};
        for (int a = 0; a < 3; ++a) {
            if (std::fabs(d[a]) < 1e-12f) {
                if (o[a] < lo[a] || o[a] > hi[a]) return false;
                continue;
            }
            const float inv = 1.0f / d[a];
            float ta = (lo[a] - o[a]) * inv, tb = (hi[a] - o[a]) * inv;
            if (ta > tb) std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
            if (t0 > t1) return false;
        }
        return true;
    }
    template <class F>
    void VisitSpread(Vector3 min, Vector3 max, F& f) const {
        if (spreadStart_.empty()) return;
        const int x0 = std::max(Cell(min.x), gx0_), z0 = std::max(Cell(min.z), gz0_);
        const int x1 = std::min(Cell(max.x), gx0_ + width_ - 1),
                  z1 = std::min(Cell(max.z), gz0_ + height_ - 1);
        if (x0 > x1) return;
        for (int z = z0; z <= z1; ++z) {
            // The row's cells [x0, x1] are one contiguous run.
            const std::uint32_t* row = spreadStart_.data() + std::size_t(z - gz0_) * std::size_t(width_);
            const Spread* end = spread_.data() + row[x1 - gx0_ + 1];
            for (const Spread* it = spread_.data() + row[x0 - gx0_]; it != end; ++it)
                // An entry spanning several cells is reported from the first cell both share.
                if (it->x == std::max(it->x0, x0) && z == std::max(it->z0, z0) && Overlaps(it->box, min, max))
                    f(it->proxy);
        }
    }

    static constexpr int kClampCell = 1000000000;  // CellOf's limit either way
    int CellOf(float v) const { return CellOf(v, inv_); }
    // Fine cells of size 1 / inv.
    static int CellOf(float v, float inv) {
        // Clamped so far-away or broken coordinates cannot overflow the cell arithmetic. Floor by
        // truncation: std::floor is a library call without SSE4.1, and queries take a dozen.
        const float c = v * inv;
        if (!(c > -1e9f)) return -kClampCell;
        if (c > 1e9f) return kClampCell;
        const int t = int(c);
        return t - (float(t) > c ? 1 : 0);
    }
    int Cell(float v) const { return CellOf(v) >> shift_; }  // arithmetic shift: floor division

    // Items are sorted into this many columns per cell within each row.
    static constexpr int kColumnShift = 2;
    static constexpr int kColumns = 1 << kColumnShift;
    float cell_ = 6.0f;
    float inv_ = 1.0f / 6.0f;
    float invColumn_ = 4.0f / 6.0f;
    std::vector<Entry> entries_;
    // The small entries (items), each kept once in the column of its centre, grouped by column row
    // by row: their bounds by slot.
    std::vector<Box> boxes_;
    // Item i's column starts: cell (x, z)'s kColumns columns begin at start_[(z * width_ + x) * kColumns].
    std::vector<std::uint32_t> start_;
    // The items' shapes one number per array (see Lane), each kLaneRoom past the last item so a
    // group of four starting at any item reads no further; their layers and keys beside them.
    enum Lane {
        kAx,
        kAy,
        kAz,
        kAbx,
        kAby,
        kAbz,
        kInvLength2,
        kRadius,
        kMinX,
        kMinY,
        kMinZ,
        kMaxX,
        kMaxY,
        kMaxZ,
        kLanes
    };
    static constexpr std::size_t kLaneRoom = 3;
    std::vector<float> lanes_;
    std::size_t laneStride_ = 0;
    std::vector<std::uint32_t> layers_;
    std::vector<std::uint64_t> keys_;
    std::size_t smallBoxes_ = 0;  // items that are not round
    mutable std::vector<std::uint32_t> boxFound_;
    // Per row of cells: the lowest and highest z its items reach (with their half size and a slack
    // against rounding).
    std::vector<float> rowBand_;
    std::vector<Spread> spread_;              // the same for entries over several cells
    std::vector<std::uint32_t> spreadStart_;  // (empty when there are none)
    std::vector<std::uint32_t> fill_;
    std::vector<std::uint32_t> large_;       // positions in entries_
    float looseX_ = 0, looseZ_ = 0;          // the small entries' largest half sizes
    std::vector<std::uint32_t> itemEntry_;   // by item slot: its position in entries_
    std::vector<std::uint32_t> entryOf_;     // by proxy id: its position in entries_
    std::vector<std::uint32_t> slotOf_;      // by entry: where it is filed
    mutable Vector3 boundsMin_, boundsMax_;  // of every entry
    mutable bool boundsStale_ = false;
    int gx0_ = 0, gz0_ = 0, width_ = 0, height_ = 0;
    int shift_ = 0;  // array cells are 2^shift_ fine cells on a side
};

}  // namespace engine
