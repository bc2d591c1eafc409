#include "platform/ThreadReservations.h"

#include <malloc.h>
#include <pthread.h>

#include <algorithm>
#include <thread>

namespace nilt::ThreadReservations {

int arenaCount() { return int(std::clamp(std::thread::hardware_concurrency(), 2u, 8u)); }

void reserveOnlyWhatThreadsUse()
{
    mallopt(M_ARENA_MAX, arenaCount());
    pthread_attr_t attributes;
    if (pthread_getattr_default_np(&attributes) != 0)
        return;
    pthread_attr_setstacksize(&attributes, threadStackBytes);
    pthread_setattr_default_np(&attributes);
    pthread_attr_destroy(&attributes);
}

} // namespace nilt::ThreadReservations
