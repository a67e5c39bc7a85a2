#pragma once
// Uniform grid over the ground plane (x, z) for trigger pairs and sphere overlaps. The battlefield
// is flat, so heights are left to the exact test. Rebuilt from scratch each time: with ~1,000
// moving bodies a rebuild is cheaper than moving entries between cells, and it allocates nothing
// once its arrays have grown to the scene's size.
//
// The cells are one dense array over the entries' extent, filled by a counting sort, so a query
// reads each cell's entries as one contiguous run with no hashing. When the entries are spread so
// far that the array would outgrow them, cells are merged in powers of two: queries get slower
// there, never wrong.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

// What the layer filter and the common exact tests need of a collider, copied into the cells so a
// query reads one contiguous run per cell instead of each candidate's scattered record.
struct GridProxy {
    std::uint32_t id = 0;      // the caller's
    std::uint32_t serial = 0;  // creation number (the order of events and overlaps)
    LayerMask layerBit = 0;
    bool round = false;  // sphere or capsule: a, b and radius describe it exactly
    Vector3 a, b;        // segment ends (equal for a sphere)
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

    // Calls f(proxy) once for every entry whose bounds overlap the box (touching counts). The bounds
    // live in the cells, so rejected entries cost no look-up of the caller's records.
    template <class F>
    void Query(Vector3 min, Vector3 max, F&& f) const {
        int x0 = Cell(min.x), z0 = Cell(min.z), x1 = Cell(max.x), z1 = Cell(max.z);
        std::int64_t cells = (std::int64_t(x1) - x0 + 1) * (std::int64_t(z1) - z0 + 1);
        if (cells > std::int64_t(entries_.size())) {
            // A query wider than the population: walking every entry is cheaper than its cells.
            for (const Entry& e : entries_)
                if (Overlaps(e.box, min, max)) f(e.proxy);
            return;
        }
        for (std::uint32_t i : large_)
            if (Overlaps(entries_[i].box, min, max)) f(entries_[i].proxy);
        // No entry lies outside the array, so the query is clipped to it (an empty array clips
        // every query away).
        x0 = std::max(x0, gx0_);
        z0 = std::max(z0, gz0_);
        x1 = std::min(x1, gx0_ + width_ - 1);
        z1 = std::min(z1, gz0_ + height_ - 1);
        for (int z = z0; z <= z1; ++z) {
            const std::uint32_t* row = start_.data() + std::size_t(z - gz0_) * std::size_t(width_);
            for (int x = x0; x <= x1; ++x) {
                const std::uint32_t* cell = row + (x - gx0_);
                const Item* it = items_.data() + cell[0];
                const Item* end = items_.data() + cell[1];
                for (; it != end; ++it)
                    // An entry spanning several cells is reported from the first cell both share.
                    if (x == std::max(it->x0, x0) && z == std::max(it->z0, z0) && Overlaps(it->box, min, max))
                        f(it->proxy);
            }
        }
    }
    std::size_t Size() const { return entries_.size(); }

private:
    struct Box {
        Vector3 min, max;
    };
    struct Entry {
        int x0, z0, x1, z1;  // in the fine cells of CellOf
        Box box;
        GridProxy proxy;
    };
    struct Item {
        int x0, z0;  // the entry's first cell, in the array's cells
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

    int CellOf(float v) const;
    int Cell(float v) const { return CellOf(v) >> shift_; }  // arithmetic shift: floor division

    float cell_ = 6.0f;
    float inv_ = 1.0f / 6.0f;
    std::vector<Entry> entries_;
    std::vector<Item> items_;           // grouped by cell, row by row
    std::vector<std::uint32_t> start_;  // cell c's items are [start_[c], start_[c + 1])
    std::vector<std::uint32_t> fill_;
    std::vector<std::uint32_t> large_;  // positions in entries_
    int gx0_ = 0, gz0_ = 0, width_ = 0, height_ = 0;
    int shift_ = 0;  // array cells are 2^shift_ fine cells on a side
};

}  // namespace engine
