#include "platform/WorkerPriority.h"

#include <algorithm>

#ifdef __linux__
#include <cerrno>
#include <cstdint>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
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

// The fair scheduler lets a thread it picked run out its slice (some 3 ms
// with many processors, up to a tick in practice) before one woken
// meanwhile, whatever their nice values: the window's thread, woken for its
// next event or by Qt's pool and its own row helpers, waited that long
// behind a worker time and again within one turn. A thread asking for a
// shorter slice than the running one's takes the processor as it wakes, so
// the window's thread asks for a short one, and so do the threads it makes
// (Qt's pool and the row helpers that it waits on), until a thread of ours
// becomes a worker and goes back to the usual slice.
constexpr std::uint64_t windowsSliceNs = 100'000;

// The system's sched_attr, as far as its first version goes (its header
// clashes with the C library's).
struct SchedulingAttributes {
    std::uint32_t size = sizeof(SchedulingAttributes);
    std::uint32_t sched_policy = 0;
    std::uint64_t sched_flags = 0;
    std::int32_t sched_nice = 0;
    std::uint32_t sched_priority = 0;
    std::uint64_t sched_runtime = 0;
    std::uint64_t sched_deadline = 0;
    std::uint64_t sched_period = 0;
};
static_assert(sizeof(SchedulingAttributes) == 48);

// A slice of 0 is the system's own. Only for the fair policies: a thread
// of another (the whole editor started idle, say) keeps it.
bool askForSlice(int nice, std::uint64_t sliceNs)
{
    const int policy = sched_getscheduler(0);
    if (policy != SCHED_OTHER && policy != SCHED_BATCH)
        return false;
    SchedulingAttributes attributes;
    attributes.sched_policy = std::uint32_t(policy);
    attributes.sched_nice = nice;
    attributes.sched_runtime = sliceNs;
    return syscall(SYS_sched_setattr, 0, &attributes, 0) == 0;
}

void setWorkersNice(int nice)
{
    // A system that knows no slice of a thread's asking refuses both.
    if (!askForSlice(nice, 0))
        (void)setpriority(PRIO_PROCESS, id_t(gettid()), nice);
}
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
    setWorkersNice(std::max(workersNice(), niceOf(gettid())));
    standing = niceOf(gettid()) > niceOf(getpid()) ? Standing::behind : Standing::even;
#else
    standing = Standing::even;
#endif
}

void askForShortSlicesOnTheWindowsThread()
{
#ifdef __linux__
    if (isWindowsThread())
        (void)askForSlice(niceOf(gettid()), windowsSliceNs);
#endif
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
