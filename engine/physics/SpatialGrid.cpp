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

const SpatialGrid::Slot* SpatialGrid::Find(int x, int z) const {
    if (table_.empty()) return nullptr;
    for (std::uint32_t i = Hash(x, z) & mask_;; i = (i + 1) & mask_) {
        const Slot& s = table_[i];
        if (s.stamp != stamp_) return nullptr;
        if (s.x == x && s.z == z) return &s;
    }
}

SpatialGrid::Slot& SpatialGrid::Insert(int x, int z) {
    for (std::uint32_t i = Hash(x, z) & mask_;; i = (i + 1) & mask_) {
        Slot& s = table_[i];
        if (s.stamp != stamp_) {
            s = {x, z, 0, 0, 0, stamp_};
            return s;
        }
        if (s.x == x && s.z == z) return s;
    }
}

void SpatialGrid::Build() {
    large_.clear();
    std::size_t placements = 0;
    for (const Entry& e : entries_) {
        std::int64_t cells = (std::int64_t(e.x1) - e.x0 + 1) * (std::int64_t(e.z1) - e.z0 + 1);
        if (cells <= kMaxCellsPerEntry) placements += std::size_t(cells);
    }
    // At most half full, so probes stay short.
    std::size_t want = 64;
    while (want < placements * 2) want *= 2;
    if (table_.size() < want) {
        table_.assign(want, Slot{0, 0, 0, 0, 0, 0});
        stamp_ = 0;
    }
    mask_ = std::uint32_t(table_.size() - 1);
    if (++stamp_ == 0) {
        for (Slot& s : table_) s.stamp = 0;
        stamp_ = 1;
    }

    auto covered = [](const Entry& e) {
        return (std::int64_t(e.x1) - e.x0 + 1) * (std::int64_t(e.z1) - e.z0 + 1) <= kMaxCellsPerEntry;
    };
    for (std::uint32_t k = 0; k < entries_.size(); ++k) {
        const Entry& e = entries_[k];
        if (!covered(e)) {
            large_.push_back(k);
            continue;
        }
        for (int z = e.z0; z <= e.z1; ++z)
            for (int x = e.x0; x <= e.x1; ++x) ++Insert(x, z).count;
    }
    std::uint32_t start = 0;
    for (Slot& s : table_)
        if (s.stamp == stamp_) {
            s.start = start;
            start += s.count;
        }
    items_.resize(start);
    for (const Entry& e : entries_) {
        if (!covered(e)) continue;
        for (int z = e.z0; z <= e.z1; ++z)
            for (int x = e.x0; x <= e.x1; ++x) {
                Slot& s = Insert(x, z);
                items_[s.start + s.fill++] = {e.x0, e.z0, e.box, e.proxy};
            }
    }
}

}  // namespace engine
