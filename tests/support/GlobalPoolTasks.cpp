#include "support/GlobalPoolTasks.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <functional>

namespace {

std::atomic<int> globalPoolTasksFromMain{0};

// Qt's own entry, found past this program's definition below. The function
// is passed by address under the platform's calling convention, as for any
// argument of a class with a destructor.
using QtPoolStart = void (*)(QThreadPool*, std::function<void()>*, int);

QtPoolStart qtPoolStart()
{
    static const QtPoolStart start = [] {
        void* symbol = dlvsym(RTLD_NEXT, "_ZN11QThreadPool5startESt8functionIFvvEEi", "Qt_6");
        if (!symbol)
            symbol = dlsym(RTLD_NEXT, "_ZN11QThreadPool5startESt8functionIFvvEEi");
        if (!symbol)
            std::abort();
        return reinterpret_cast<QtPoolStart>(symbol);
    }();
    return start;
}

} // namespace

// Defined in the test program, this comes before Qt's own in the dynamic
// lookup, so Qt's libraries call it too; it counts and hands on.
void QThreadPool::start(std::function<void()> functionToRun, int priority)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (this == QThreadPool::globalInstance() && app && QThread::currentThread() == app->thread())
        globalPoolTasksFromMain.fetch_add(1, std::memory_order_relaxed);
    qtPoolStart()(this, &functionToRun, priority);
}

namespace nilt::test {

int globalPoolTasksFromMainThread() { return globalPoolTasksFromMain.load(std::memory_order_relaxed); }

} // namespace nilt::test
