#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace nilt::test {

#if defined(__SANITIZE_ADDRESS__)
#define NILT_TEST_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NILT_TEST_UNDER_SANITIZER 1
#endif
#endif

// How long a test waits for an event before it calls it lost: a guard
// against a hang, never a measure of speed, so it is long enough for a
// machine busy with other builds and test runs, and longer again for a
// sanitized debug build, whose workers run many times slower.
#ifdef NILT_TEST_UNDER_SANITIZER
inline constexpr int eventTimeoutMs = 300'000;
#else
inline constexpr int eventTimeoutMs = 60'000;
#endif

// Runs queued work, including deferred deletes: closed windows, and view
// models released on their thread's loop.
inline void settle()
{
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Published changes are announced once per event-loop turn: two turns see
// a change and the redraw it asks for.
inline void settlePublishedChanges()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Runs the event loop until `condition` holds; false when it never did.
// (QTRY_* report to QTest, which a GoogleTest run never hears from.)
template <typename Condition>
bool waitUntil(Condition condition, int timeoutMs = eventTimeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        settle();
        QThread::msleep(5);
    }
    return true;
}

} // namespace nilt::test
