/*
 * Holds one atomic callback, which ended() runs if set.
 */
#include "platform/PoolTaskEnds.h"

#include <atomic>

namespace nilt::PoolTaskEnds {
namespace {

std::atomic<Listener> listening{nullptr};

} // namespace

void listen(Listener listener) noexcept { listening.store(listener); }

void ended() noexcept
{
    // Loaded once, so a concurrent listen(nullptr) cannot null it before the call.
    if (const Listener listener = listening.load())
        listener();
}

} // namespace nilt::PoolTaskEnds
