#pragma once

#include "platform/MemoryHeadroom.h"
#include "support/AddressSpaceCap.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace nilt::test {

// For a test's own process (a death test run as "threadsafe"), once what
// `work` reads is made: caps the address space so that there is room for
// the whole of `work` but not for it and the window's share beside it, runs
// it, and exits 0 only where it was refused as a shortage before it took
// that share (4: no cap; 5: it ran through; 6: the share is gone).
template <typename Work>
[[noreturn]] void exitRefusedBesideTheWindowsShare(Work&& work)
{
    if (!capAddressSpace(MemoryHeadroom::windowsShareBytes - (std::size_t(8) << 20)))
        std::_Exit(4);
    try {
        work();
        std::_Exit(5);
    } catch (const std::bad_alloc&) {}
    std::_Exit(MemoryHeadroom::has(std::size_t(8) << 20) ? 0 : 6);
}

} // namespace nilt::test
