#include "platform/LargeBufferCensus.h"

#include <algorithm>
#include <exception>
#include <map>
#include <mutex>

namespace nilt::LargeBufferCensus {
namespace {

struct Census {
    std::mutex mutex;
    std::map<const void*, Held> buffers;
    std::uint64_t serial = 0;
    std::int64_t bytes = 0;
    std::int64_t peak = 0;
};

Census& census()
{
    // Never destroyed: images may be let go while statics go away.
    static auto* const shared = new Census;
    return *shared;
}

} // namespace

void held(const void* address, std::size_t bytes) noexcept
{
    // Counted beside an allocation that succeeded, often where a throw
    // would end the program or lose the buffer: a note refused for want of
    // memory is left out instead, and its buffer is unknown when let go.
    try {
        Census& c = census();
        const std::lock_guard lock(c.mutex);
        if (!c.buffers.emplace(address, Held{address, bytes, c.serial + 1}).second)
            return;
        ++c.serial;
        c.bytes += std::int64_t(bytes);
        c.peak = std::max(c.peak, c.bytes);
    } catch (const std::exception&) {}
}

void letGo(const void* address) noexcept
{
    // Called as images let their pixels go, which nothing may throw out of.
    try {
        Census& c = census();
        const std::lock_guard lock(c.mutex);
        const auto found = c.buffers.find(address);
        if (found == c.buffers.end())
            return;
        c.bytes -= std::int64_t(found->second.bytes);
        c.buffers.erase(found);
    } catch (const std::exception&) {}
}

std::int64_t bytesHeld()
{
    Census& c = census();
    const std::lock_guard lock(c.mutex);
    return c.bytes;
}

std::int64_t peakBytesHeld()
{
    Census& c = census();
    const std::lock_guard lock(c.mutex);
    return c.peak;
}

void restartPeak()
{
    Census& c = census();
    const std::lock_guard lock(c.mutex);
    c.peak = c.bytes;
}

std::vector<Held> buffersHeld()
{
    Census& c = census();
    const std::lock_guard lock(c.mutex);
    std::vector<Held> all;
    all.reserve(c.buffers.size());
    for (const auto& [address, buffer] : c.buffers)
        all.push_back(buffer);
    return all;
}

std::uint64_t lastSerial()
{
    Census& c = census();
    const std::lock_guard lock(c.mutex);
    return c.serial;
}

} // namespace nilt::LargeBufferCensus
