#include "platform/ThreadReservations.h"

#include <QThread>

#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>

namespace nilt::ThreadReservations {

namespace {

bool arenasBoundByTheUser()
{
    if (std::getenv("MALLOC_ARENA_MAX"))
        return true;
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    return tunables && std::strstr(tunables, "glibc.malloc.arena_max");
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
    if (!arenasBoundByTheUser())
        mallopt(M_ARENA_MAX, addressSpaceIsCapped() ? arenaCountUnderACap : arenaCount());
    pthread_attr_t attributes;
    if (pthread_getattr_default_np(&attributes) != 0)
        return;
    pthread_attr_setstacksize(&attributes, threadStackBytes);
    pthread_setattr_default_np(&attributes);
    pthread_attr_destroy(&attributes);
}

} // namespace nilt::ThreadReservations
