#pragma once

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <system_error>
#include <thread>

namespace nilt::test {

// AddressSanitizer reserves terabytes of shadow memory and stops the
// program when it cannot map more, so a cap tells nothing there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool addressSpaceCapShowsAnything = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool addressSpaceCapShowsAnything = false;
#else
inline constexpr bool addressSpaceCapShowsAnything = true;
#endif
#else
inline constexpr bool addressSpaceCapShowsAnything = true;
#endif

// The address space the process holds now, or 0 when it cannot be read.
inline rlim_t addressSpaceHeld()
{
    unsigned long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE));
}

// A capped process that waits for ever (on a pool's thread that could not
// be made under the cap, say) ends within this, as a failure of its death
// test, rather than holding the whole suite until its run is cut short.
inline constexpr unsigned cappedProcessSeconds = 120;

// For a test's own process (a death test run as "threadsafe"): caps the
// whole address space at `limit` bytes, what it holds included, as
// `ulimit -v` caps it. False when the cap cannot be set or the process
// already holds more, so that a test does not pass without showing
// anything.
inline bool capAddressSpaceAt(rlim_t limit)
{
    // An alarm the test set for itself is kept.
    const unsigned pending = alarm(0);
    alarm(pending != 0 ? pending : cappedProcessSeconds);
    const rlim_t held = addressSpaceHeld();
    rlimit current{};
    if (held == 0 || held > limit || getrlimit(RLIMIT_AS, &current) != 0)
        return false;
    if (current.rlim_max != RLIM_INFINITY && current.rlim_max < limit)
        limit = current.rlim_max;
    const rlimit capped{limit, current.rlim_max};
    return setrlimit(RLIMIT_AS, &capped) == 0;
}

// The same at what the process holds now and `spare` bytes more.
inline bool capAddressSpace(rlim_t spare)
{
    const rlim_t held = addressSpaceHeld();
    return held != 0 && capAddressSpaceAt(held + spare);
}

// For a test's own process: the threads made from now on reserve `bytes`
// of stack each (the editor's reserve little), so that a cap can leave
// room for a test's work and none for one more thread.
inline bool makeThreadsReserveStacksOf(std::size_t bytes)
{
    pthread_attr_t attributes;
    if (pthread_getattr_default_np(&attributes) != 0)
        return false;
    const bool set = pthread_attr_setstacksize(&attributes, bytes) == 0 && pthread_setattr_default_np(&attributes) == 0;
    pthread_attr_destroy(&attributes);
    return set;
}

// The same, with too little spare for a thread's stack: the threads made
// from now on reserve more than the spare. False when the cap cannot be set
// or a thread can still be made, so that a test does not pass without
// showing anything.
inline bool capAddressSpaceBelowAThread(rlim_t spare)
{
    if (!makeThreadsReserveStacksOf(std::max(std::size_t(spare) * 2, std::size_t(8) << 20)) || !capAddressSpace(spare))
        return false;
    try {
        std::thread([] {}).join();
        return false;
    } catch (const std::system_error&) {
        return true;
    }
}

} // namespace nilt::test
