#pragma once

#include "support/EventLoopSupport.h"

#include <QEventLoop>
#include <QTimer>

namespace nilt::test {

// Runs a loop that waits for events, as a window's own does, until
// `condition` holds; false when it never did. Work left to the moments the
// loop would wait runs only in such a loop, never in settle().
template <typename Condition>
bool waitIdleUntil(Condition condition, int timeoutMs = eventTimeoutMs)
{
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    poll.start();
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return condition();
}

} // namespace nilt::test
