#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <system_error>
#include <thread>

namespace nilt::test {

// For a test's own process (a death test run as "threadsafe"): caps the
// address space at what the process holds now and `spare` bytes more, too
// little for a thread's stack. False when the cap cannot be set or a thread
// can still be made, so that a test does not pass without showing anything.
inline bool capAddressSpaceBelowAThread(rlim_t spare)
{
    unsigned long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    if (pages == 0)
        return false;
    const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + spare;
    const rlimit capped{limit, limit};
    if (setrlimit(RLIMIT_AS, &capped) != 0)
        return false;
    try {
        std::thread([] {}).join();
        return false;
    } catch (const std::system_error&) {
        return true;
    }
}

} // namespace nilt::test
