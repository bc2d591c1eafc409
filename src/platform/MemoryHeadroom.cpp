#include "platform/MemoryHeadroom.h"

#include <sys/mman.h>

#include <new>

namespace nilt::MemoryHeadroom {

bool has(std::size_t bytes) noexcept
{
    if (bytes == 0)
        return true;
    // Writable and private, so that strict overcommit accounting answers as
    // well as an address-space limit; untouched, no page is made.
    void* probe = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (probe == MAP_FAILED)
        return false;
    ::munmap(probe, bytes);
    return true;
}

void requireRoomBesideTheWindow(std::size_t bytes)
{
    if (!has(bytes + windowsShareBytes))
        throw std::bad_alloc();
}

} // namespace nilt::MemoryHeadroom
