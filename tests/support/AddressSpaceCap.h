#pragma once

#include <sys/resource.h>
#include <unistd.h>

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

// For a test's own process (a death test run as "threadsafe"): caps the
// address space at what the process holds now and `spare` bytes more.
// False when the cap cannot be set.
inline bool capAddressSpace(rlim_t spare)
{
    unsigned long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    if (pages == 0)
        return false;
    rlimit current{};
    if (getrlimit(RLIMIT_AS, &current) != 0)
        return false;
    rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + spare;
    if (current.rlim_max != RLIM_INFINITY && current.rlim_max < limit)
        limit = current.rlim_max;
    const rlimit capped{limit, current.rlim_max};
    return setrlimit(RLIMIT_AS, &capped) == 0;
}

// The same, with too little spare for a thread's stack. False when the cap
// cannot be set or a thread can still be made, so that a test does not pass
// without showing anything.
inline bool capAddressSpaceBelowAThread(rlim_t spare)
{
    if (!capAddressSpace(spare))
        return false;
    try {
        std::thread([] {}).join();
        return false;
    } catch (const std::system_error&) {
        return true;
    }
}

} // namespace nilt::test
