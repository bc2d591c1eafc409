#include "platform/WorkerPriority.h"

#include <algorithm>

#ifdef __linux__
#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace nilt::WorkerPriority {
namespace {

enum class Standing { unknown, even, behind };

// Nice values change only here, so each thread asks the system once.
thread_local Standing standing = Standing::unknown;
thread_local bool lowered = false;

#ifdef __linux__
// The window's thread is the process's first: Qt's widgets live there.
// Asked of the system, not of Qt, which would adopt a thread of our own
// that asked it.
bool isWindowsThread() { return gettid() == getpid(); }

// A thread's nice value, given by tid; the window's thread's is the
// process's (its tid is the process id).
int niceOf(pid_t tid)
{
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, id_t(tid));
    return errno == 0 ? nice : 0;
}

constexpr int lowestNice = 19;

int workersNice() { return std::min(niceOf(getpid()) + stepsBehindTheWindow, lowestNice); }
#endif

} // namespace

void lowerThisThread()
{
    if (lowered)
        return;
    lowered = true;
#ifdef __linux__
    if (isWindowsThread()) {
        standing = Standing::even;
        return;
    }
    // Relative to the window's, so that an editor started under `nice`
    // keeps its workers behind it. A thread made by a worker starts there.
    const int wanted = workersNice();
    if (niceOf(gettid()) < wanted)
        (void)setpriority(PRIO_PROCESS, id_t(gettid()), wanted);
    standing = niceOf(gettid()) > niceOf(getpid()) ? Standing::behind : Standing::even;
#else
    standing = Standing::even;
#endif
}

const void* thisThread()
{
    static thread_local const char mark = 0;
    return &mark;
}

bool isThisThreadLowered()
{
#ifdef __linux__
    if (standing == Standing::unknown)
        standing = !isWindowsThread() && niceOf(gettid()) > niceOf(getpid()) ? Standing::behind : Standing::even;
#endif
    return standing == Standing::behind;
}

} // namespace nilt::WorkerPriority
