#include "platform/ThreadReservations.h"

#include <QThread>

#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>

namespace nilt::ThreadReservations {

namespace {

// Whether the user set the C library's setting of that environment
// variable or tunable.
bool setByTheUser(const char* variable, const char* tunable)
{
    if (std::getenv(variable))
        return true;
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    return tunables && std::strstr(tunables, tunable);
}

bool addressSpaceIsCapped()
{
    rlimit limit{};
    return getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
}

} // namespace

int arenaCount()
{
    // As many processors as the pools take threads.
    static const int count = arenaCountFor(QThread::idealThreadCount());
    return count;
}

void reserveOnlyWhatThreadsUse()
{
    if (!setByTheUser("MALLOC_ARENA_MAX", "glibc.malloc.arena_max"))
        mallopt(M_ARENA_MAX, addressSpaceIsCapped() ? arenaCountUnderACap : arenaCount());
    // Either set alone stops the other moving, so both are set or neither.
    if (!setByTheUser("MALLOC_MMAP_THRESHOLD_", "glibc.malloc.mmap_threshold")
        && !setByTheUser("MALLOC_TRIM_THRESHOLD_", "glibc.malloc.trim_threshold")) {
        mallopt(M_MMAP_THRESHOLD, mappedApartBytes);
        mallopt(M_TRIM_THRESHOLD, keptFreeAtTopBytes);
    }
    pthread_attr_t attributes;
    if (pthread_getattr_default_np(&attributes) != 0)
        return;
    pthread_attr_setstacksize(&attributes, threadStackBytes);
    pthread_setattr_default_np(&attributes);
    pthread_attr_destroy(&attributes);
}

} // namespace nilt::ThreadReservations
