#pragma once

#include "editor/ImageEditorViewModel.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

namespace nilt::workspacetest {

// A preference store of the test's own, never the user's.
inline UserDefaults& testDefaults()
{
    static QTemporaryDir dir;
    static UserDefaults defaults(
        std::make_unique<QSettings>(dir.filePath(QStringLiteral("defaults.conf")), QSettings::IniFormat));
    return defaults;
}

inline std::shared_ptr<ImageEditorViewModel> makeViewModel(QSizeF size = QSizeF(40, 30))
{
    return ImageEditorViewModel::makeShared(QStringLiteral("Sketch"), ImageEditorViewModel::makeClearImage(size),
                                            testDefaults());
}

// Runs queued work: coalesced change signals, deferred deletes.
inline void settle()
{
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Runs the event loop until `condition` holds; false when it never did.
template <typename Condition>
bool waitUntil(Condition condition, int timeoutMs = 10000)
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

} // namespace nilt::workspacetest
