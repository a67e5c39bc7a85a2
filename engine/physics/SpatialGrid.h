#pragma once
// Uniform grid over the ground plane (x, z) for trigger pairs and sphere overlaps. The battlefield
// is flat, so heights are left to the exact test. Rebuilt from scratch each time: with ~1,000
// moving bodies a rebuild is cheaper than moving entries between cells, and it allocates nothing
// once its arrays have grown to the scene's size.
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

    // Rebuild: Clear, Add every entry, Build. Ids are the caller's.
    void Clear() { entries_.clear(); }
    void Add(const GridProxy& proxy, Vector3 min, Vector3 max);
    void Build();

    // Calls f(proxy) once for every entry whose bounds overlap the box (touching counts). The bounds
    // live in the cells, so rejected entries cost no look-up of the caller's records.
    template <class F>
    void Query(Vector3 min, Vector3 max, F&& f) const {
        int x0 = CellOf(min.x), z0 = CellOf(min.z), x1 = CellOf(max.x), z1 = CellOf(max.z);
        std::int64_t cells = (std::int64_t(x1) - x0 + 1) * (std::int64_t(z1) - z0 + 1);
        if (cells > std::int64_t(entries_.size())) {
            // A query wider than the population: walking every entry is cheaper than its cells.
            for (const Entry& e : entries_)
                if (Overlaps(e.box, min, max)) f(e.proxy);
            return;
        }
        for (std::uint32_t i : large_)
            if (Overlaps(entries_[i].box, min, max)) f(entries_[i].proxy);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                const Slot* s = Find(x, z);
                if (!s) continue;
                for (std::uint32_t i = s->start; i < s->start + s->count; ++i) {
                    const Item& it = items_[i];
                    // An entry spanning several cells is reported from the first cell both share.
                    if (x == std::max(it.x0, x0) && z == std::max(it.z0, z0) && Overlaps(it.box, min, max))
                        f(it.proxy);
                }
            }
    }
    std::size_t Size() const { return entries_.size(); }

private:
    struct Box {
        Vector3 min, max;
    };
    struct Entry {
        int x0, z0, x1, z1;
        Box box;
        GridProxy proxy;
    };
    struct Item {
        int x0, z0;
        Box box;
        GridProxy proxy;
    };
    static bool Overlaps(const Box& b, Vector3 min, Vector3 max) {
        return b.min.x <= max.x && min.x <= b.max.x && b.min.y <= max.y && min.y <= b.max.y &&
               b.min.z <= max.z && min.z <= b.max.z;
    }
    struct Slot {
        int x, z;
        std::uint32_t start, count, fill, stamp;
    };
    // Entries covering more cells than this live in one list that every query visits (the ground).
    static constexpr int kMaxCellsPerEntry = 64;

    int CellOf(float v) const;
    static std::uint32_t Hash(int x, int z) {
        std::uint32_t h = std::uint32_t(x) * 0x9E3779B1u ^ std::uint32_t(z) * 0x85EBCA77u;
        return h ^ (h >> 15);
    }
    const Slot* Find(int x, int z) const;
    Slot& Insert(int x, int z);

    float cell_ = 6.0f;
    float inv_ = 1.0f / 6.0f;
    std::vector<Entry> entries_;
    std::vector<Item> items_;
    std::vector<std::uint32_t> large_;  // positions in entries_
    std::vector<Slot> table_;
    std::uint32_t mask_ = 0;
    std::uint32_t stamp_ = 0;
};

}  // namespace engine
