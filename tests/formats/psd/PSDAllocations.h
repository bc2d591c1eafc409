#pragma once

#include <cstddef>

// This executable's allocations through operator new, watched: the largest
// one while a check runs, or the Nth one that our own code makes (on any
// thread) failed with std::bad_alloc, to run a reader through every point
// where memory may be refused.
namespace nilt::test::psd {

class LargestAllocation {
public:
    LargestAllocation();
    ~LargestAllocation();
    LargestAllocation(const LargestAllocation&) = delete;
    LargestAllocation& operator=(const LargestAllocation&) = delete;
    [[nodiscard]] static std::size_t bytes();
};

// While one lives, allocation `failing` (counted from 1; 0 for none) throws.
class FailingAllocation {
public:
    explicit FailingAllocation(long failing);
    ~FailingAllocation();
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;
    [[nodiscard]] static long counted();
};

} // namespace nilt::test::psd
