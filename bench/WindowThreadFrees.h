#pragma once

#include <cstdint>

namespace nilt::bench {

// Every heap block above 256 KiB freed on the window's thread while
// counting, whoever made it (Qt's own images and copies included), found
// by the binary's own `free`, which then hands the block to the C
// library's: the C library gives a block that large straight back to the
// system, and the unmap waits on the process's memory lock while workers
// fault fresh pages in. Call `countFreesOnThisThread` on the window's
// thread first; the count is off until `startCounting`.
void countFreesOnThisThread();
void startCounting();
void stopCounting();

struct WindowThreadFrees {
    std::int64_t blocks = 0;
    std::int64_t bytes = 0;
};
[[nodiscard]] WindowThreadFrees windowThreadFrees();

} // namespace nilt::bench
