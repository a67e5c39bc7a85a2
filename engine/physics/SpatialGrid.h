#pragma once
// Uniform grid over the ground plane (x, z) for trigger pairs, sphere overlaps and rays. The battlefield
// is flat, so heights are left to the exact test. Built from scratch, it allocates nothing once its
// arrays have grown to the scene's size. A small entry that moves is updated where it is filed
// while its centre stays within a drift margin of its cell (queries are widened by the margin
// while things move), so walking bodies cost a rebuild every few steps, not every step.
//
// The cells are one dense array over the entries' extent, filled by a counting sort, so a query
// reads each cell's entries as one contiguous run with no hashing. When the entries are spread so
// far that the array would outgrow them, cells are merged in powers of two: queries get slower
// there, never wrong.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
        const float cx = (min.x + max.x) * 0.5f, cz = (min.z + max.z) * 0.5f;
        const float hx = (max.x - min.x) * 0.5f, hz = (max.z - min.z) * 0.5f;
        auto near = [&](const Disc& d) {
            return std::fabs(d.x - cx) <= hx + d.r && std::fabs(d.z - cz) <= hz + d.r;
        };
        for (int z = z0; z <= z1; ++z) VisitRow(z, x0, x1, min, max, near, f);
        VisitSpread(min, max, f);
    }
    // Like Query over the sphere's bounds, but only over the cells the sphere itself can reach (a wide
    // detector's corner cells are skipped): it may leave out entries whose bounds miss the sphere,
    // which the caller's exact test would drop anyway.
    template <class F>
    void QuerySphere(Vector3 center, float radius, F&& f) const {
        // Candidates are gathered first and handed over in a second loop: each loop stays small
        // enough for the compiler to keep its values in registers.
        const GridProxy** found = found_.data();
        std::size_t n = 0;
        auto keep = [&](const GridProxy& p) __attribute__((always_inline)) {
            found[n++] = &p;
        };
        GatherSphere(center, radius, keep);
        for (std::size_t i = 0; i < n; ++i) f(*found[i]);
    }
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
                if (meets(items_[i].box)) f(items_[i].proxy);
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
    // QuerySphere's walk: f(proxy) for each candidate.
    template <class F>
    void GatherSphere(Vector3 center, float radius, F& f) const {
        const Vector3 r{radius, radius, radius};
        const Vector3 min = center - r, max = center + r;
        if (VisitAllIfWide(min, max, f)) return;
        VisitLarge(min, max, f);
        const int z0 = std::max(Cell(min.z - looseZ_), gz0_);
        const int z1 = std::min(Cell(max.z + looseZ_), gz0_ + height_ - 1);
        const float slack = cell_ * 1e-3f;  // rounding must never drop a touching entry
        for (int z = z0; z <= z1; ++z) {
            // Entries of the row have their centres in [lo, hi] along z, widened by their half size;
            // one that reaches the sphere has its centre within w of the sphere's along x.
            const float lo = rowBand_[2 * std::size_t(z - gz0_)],
                        hi = rowBand_[2 * std::size_t(z - gz0_) + 1];
            const float dz = std::max({0.0f, lo - center.z, center.z - hi});
            if (dz > radius) continue;
            const float w = std::sqrt(radius * radius - dz * dz) + looseX_ + slack;
            VisitRowSphere(z, Cell(center.x - w), Cell(center.x + w), center, radius, slack, min, max, f);
        }
        VisitSpread(min, max, f);
    }
    struct Box {
        Vector3 min, max;
    };
    struct Entry {
        int x0, z0, x1, z1;  // in the fine cells of CellOf
        Box box;
        GridProxy proxy;
    };
    // A small entry: kept once, in the cell of its centre.
    struct Item {
        Box box;
        GridProxy proxy;
    };
    // The circle around an item's bounds on the ground (x, z), kept as three arrays parallel to items_.
    struct Disc {
        float x, z, r;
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
    static constexpr float kDrift = 0.0625f;  // of a cell
    void UpdateBounds() const;
    // Whether a moved small entry's centre coordinate v may stay filed in the cell of fine cell `fine`.
    bool Stays(float v, int fine) const;
    void SetDisc(std::uint32_t at, const Box& b) {
        const float hx = (b.max.x - b.min.x) * 0.5f, hz = (b.max.z - b.min.z) * 0.5f;
        discX_[at] = b.min.x + hx;
        discZ_[at] = b.min.z + hz;
        // Widened by a hair so rounding never makes the disc miss a corner of the bounds.
        discR_[at] = std::sqrt(hx * hx + hz * hz) * 1.0001f + 1e-6f;
    }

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
    // The row's cells [x0, x1]: each item's disc is tested first (reading 12 bytes, not the whole
    // item), then its bounds.
    template <class Pre, class F>
    void VisitRow(int z, int x0, int x1, Vector3 min, Vector3 max, Pre&& pre, F& f) const {
        ForRow(z, x0, x1, [&](std::uint32_t i) {
            if (pre(Disc{discX_[i], discZ_[i], discR_[i]}) && Overlaps(items_[i].box, min, max))
                f(items_[i].proxy);
        });
    }
    // The same for a sphere: an item goes on when its disc comes within the sphere's radius (plus
    // the slack) of its centre on the ground, four discs at a time where the processor has them.
    template <class F>
    void VisitRowSphere(int z, int x0, int x1, Vector3 center, float radius, float slack, Vector3 min,
                        Vector3 max, F& f) const {
        x0 = std::max(x0, gx0_);
        x1 = std::min(x1, gx0_ + width_ - 1);
        if (x0 > x1) return;
        const std::uint32_t* row = start_.data() + std::size_t(z - gz0_) * std::size_t(width_);
        const std::uint32_t begin = row[x0 - gx0_], end = row[x1 - gx0_ + 1];
        const float *xs = discX_.data(), *zs = discZ_.data(), *rs = discR_.data();
#if defined(__SSE2__)
        // Overlaps(box, min, max) in two comparisons of four: the box's floats from min.x and from
        // min.z against the query's (the lane the other compare holds always passes, NaN never).
        const __m128 below = _mm_setr_ps(max.x, max.y, max.z, INFINITY);
        const __m128 above = _mm_setr_ps(-INFINITY, min.x, min.y, min.z);
        auto item = [&](std::uint32_t i) __attribute__((always_inline)) {
            const float* b = &items_[i].box.min.x;
            const int lo = _mm_movemask_ps(_mm_cmple_ps(_mm_loadu_ps(b), below));
            const int hi = _mm_movemask_ps(_mm_cmpge_ps(_mm_loadu_ps(b + 2), above));
            if ((lo & hi) == 0xF) f(items_[i].proxy);
        };
        // The arrays run 3 past the last item, so the last group of four reads no further.
        const __m128 cx = _mm_set1_ps(center.x), cz = _mm_set1_ps(center.z);
        const __m128 r = _mm_set1_ps(radius), s = _mm_set1_ps(slack);
        for (std::uint32_t i = begin; i < end; i += 4) {
            const __m128 dx = _mm_sub_ps(_mm_loadu_ps(xs + i), cx), dz = _mm_sub_ps(_mm_loadu_ps(zs + i), cz);
            const __m128 reach = _mm_add_ps(_mm_add_ps(r, _mm_loadu_ps(rs + i)), s);
            const __m128 d2 = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dz, dz));
            unsigned near = unsigned(_mm_movemask_ps(_mm_cmple_ps(d2, _mm_mul_ps(reach, reach))));
            if (end - i < 4) near &= (1u << (end - i)) - 1;
            for (; near; near &= near - 1) item(i + std::uint32_t(__builtin_ctz(near)));
        }
#else
        auto item = [&](std::uint32_t i) {
            if (Overlaps(items_[i].box, min, max)) f(items_[i].proxy);
        };
        for (std::uint32_t i = begin; i < end; ++i) {
            const float dx = xs[i] - center.x, dz = zs[i] - center.z, reach = radius + rs[i] + slack;
            if (dx * dx + dz * dz <= reach * reach) item(i);
        }
#endif
    }
    // g(i) for each item of the row's cells [x0, x1] (clipped to the array).
    template <class G>
    void ForRow(int z, int x0, int x1, G&& g) const {
        x0 = std::max(x0, gx0_);
        x1 = std::min(x1, gx0_ + width_ - 1);
        if (x0 > x1) return;
        const std::uint32_t* row = start_.data() + std::size_t(z - gz0_) * std::size_t(width_);
        const std::uint32_t begin = row[x0 - gx0_], end = row[x1 - gx0_ + 1];  // contiguous cells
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
    int CellOf(float v) const {
        // Clamped so far-away or broken coordinates cannot overflow the cell arithmetic. Floor by
        // truncation: std::floor is a library call without SSE4.1, and queries take a dozen.
        const float c = v * inv_;
        if (!(c > -1e9f)) return -kClampCell;
        if (c > 1e9f) return kClampCell;
        const int t = int(c);
        return t - (float(t) > c ? 1 : 0);
    }
    int Cell(float v) const {
        return CellOf(v) >> shift_;
    }  // arithmetic shift: floor division

    float cell_ = 6.0f;
    float inv_ = 1.0f / 6.0f;
    std::vector<Entry> entries_;
    std::vector<Item> items_;                   // small entries grouped by cell, row by row
    std::vector<float> discX_, discZ_, discR_;  // the items' discs, 3 more than there are items
    std::vector<std::uint32_t> start_;          // cell c's items are [start_[c], start_[c + 1])
    // Per row of cells: the lowest and highest z its items reach (with their half size, the drift
    // and a slack against rounding).
    std::vector<float> rowBand_;
    std::vector<Spread> spread_;              // the same for entries over several cells
    std::vector<std::uint32_t> spreadStart_;  // (empty when there are none)
    std::vector<std::uint32_t> fill_;
    std::vector<std::uint32_t> large_;             // positions in entries_
    mutable std::vector<const GridProxy*> found_;  // QuerySphere's candidates: room for every placement
    float looseX_ = 0, looseZ_ = 0;                // the small entries' largest half sizes, plus the drift
    float halfX_ = 0, halfZ_ = 0;                  // the largest half sizes alone
    float drift_ = 0;                              // how far a moved centre may leave its cell
    bool moved_ = false;                           // Move was called since the last Build
    std::vector<std::uint32_t> entryOf_;           // by proxy id: its position in entries_
    std::vector<std::uint32_t> slotOf_;            // by entry: where it is filed
    mutable Vector3 boundsMin_, boundsMax_;        // of every entry
    mutable bool boundsStale_ = false;
    int gx0_ = 0, gz0_ = 0, width_ = 0, height_ = 0;
    int shift_ = 0;  // array cells are 2^shift_ fine cells on a side
};

}  // namespace engine
