#pragma once
// A uniform grid over the x/z plane rebuilt every tick by a counting sort: flat arrays, no
// allocation once it has seen its largest crowd. Answers "who is near this point" for steering.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

class NeighbourGrid {
public:
    // Fills the grid with `count` items at (xs[i], zs[i]); items with skip[i] set are left out.
    void Build(const float* xs, const float* zs, const std::uint8_t* skip, int count, float cellSize);
    // Room for `count` items, so building with that many allocates nothing more for them.
    void Reserve(int count);

    // Calls visit(item, x, z) for the items that may lie within `range()` of (x, z): rows outward
    // from the row of z, each row's cells as one contiguous run clipped to the circle's chord.
    // range() is read again before each row, so a caller keeping the k nearest shrinks it as it
    // finds them and the scan stops early in a dense crowd. Items within the final range are
    // never missed; the order is fixed for the same input.
    template <class R, class F>
    void QueryWithin(float x, float z, R&& range, F&& visit) const {
        if (cellsX_ == 0) return;
        const int row = CellZ(z);
        // z distance from the point to the near edge of rows `d` below and above its own; a
        // little short so rounding in the cell of an item never hides it.
        const float below = z - (minZ_ + static_cast<float>(row) * size_) - kSlack;
        const float above = minZ_ + static_cast<float>(row + 1) * size_ - z - kSlack;
        bool down = true, up = true;
        ScanRow(row, 0, x, range(), visit);
        for (int d = 1; down || up; ++d) {
            if (down) down = row - d >= 0 && ScanRow(row - d, below + (d - 1) * size_, x, range(), visit);
            if (up) up = row + d < cellsZ_ && ScanRow(row + d, above + (d - 1) * size_, x, range(), visit);
        }
    }

private:
    static constexpr float kSlack = 1e-3f;

    // Visits the row's items within `range` of x given the row's distance `gap` in z; false when
    // the row (and so every row beyond it) is out of range.
    template <class F>
    bool ScanRow(int row, float gap, float x, float range, F& visit) const {
        if (gap > range) return false;
        const float g = std::max(gap, 0.0f);
        const float half = std::sqrt(range * range - g * g) + kSlack;
        const int base = row * cellsX_;
        const int end = start_[base + CellX(x + half) + 1];
        for (int k = start_[base + CellX(x - half)]; k < end; ++k) visit(items_[k], itemX_[k], itemZ_[k]);
        return true;
    }

    int CellX(float x) const;
    int CellZ(float z) const;
    float minX_ = 0, minZ_ = 0, inv_ = 1, size_ = 1;
    int cellsX_ = 0, cellsZ_ = 0;
    std::vector<int> start_;  // per cell, then one past the end
    std::vector<int> items_;
    std::vector<float> itemX_, itemZ_;
    std::vector<int> cellOf_;
};

}  // namespace engine
