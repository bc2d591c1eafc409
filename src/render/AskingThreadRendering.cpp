/*
 * Captures the calling thread's drawing state at construction, so that an InPlace can install the
 * colours and the throwing choice on the thread constructing it.
 */
#include "render/AskingThreadRendering.h"

#include <QCoreApplication>
#include <QThread>

namespace nilt {

AskingThreadRendering::AskingThreadRendering() : colors_(fillLayerColors()), refusalsThrow_(RefusedBitmapsThrow::here())
{
    // Without an application object, no thread counts as the window's.
    const QCoreApplication* application = QCoreApplication::instance();
    windowsThread_ = application && QThread::currentThread() == application->thread();
}

AskingThreadRendering::InPlace::InPlace(const AskingThreadRendering& asked) : colors_(asked.colors_)
{
    if (asked.refusalsThrow_)
        throwing_.emplace();
}

} // namespace nilt
