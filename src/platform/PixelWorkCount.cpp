/*
 * One relaxed atomic total that grows only when the caller runs on the application object's
 * thread; on other threads, or with no application object, a call adds nothing.
 */
#include "platform/PixelWorkCount.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>

namespace nilt {
namespace {

std::atomic<std::int64_t> pixelsWorkedHere = 0;

} // namespace

void countPixelsWorked(std::int64_t pixels)
{
    if (const QCoreApplication* application = QCoreApplication::instance();
        application && QThread::currentThread() == application->thread())
        pixelsWorkedHere.fetch_add(pixels, std::memory_order_relaxed);
}

std::int64_t pixelsWorkedOnMainThread() { return pixelsWorkedHere.load(std::memory_order_relaxed); }

} // namespace nilt
