#pragma once
// Global counter of heap allocations made through operator new (every bench program links the
// replacement operators). Read it around a steady-state frame to report allocations per frame.
#include <cstdint>

namespace benchsupport {

std::uint64_t AllocationCount();

// Counts allocations made between construction and Count().
class AllocationScope {
public:
    AllocationScope() : start_(AllocationCount()) {}
    std::uint64_t Count() const { return AllocationCount() - start_; }

private:
    std::uint64_t start_;
};

}  // namespace benchsupport
