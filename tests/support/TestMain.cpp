// Shared entry point of every test executable: a QApplication exists for the
// whole run, and without a display the offscreen platform is used, so that
// tests never need X.
#include "platform/ThreadReservations.h"
#include "ui/app/NiltApplication.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // The threads the tests make reserve as the editor's do, so a worker
    // that needs more stack than the editor gives it fails here.
    nilt::ThreadReservations::reserveOnlyWhatThreadsUse();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    // Tests never write into the user's own data folder: every window a test
    // shows starts the automation server, whose endpoint file there belongs
    // to the user's running editor. Nor do they share folders with each
    // other: CTest runs many test processes at once, and a window keeps its
    // settings in the standard store, which one process would read while
    // another rewrites it.
    QTemporaryDir home;
    if (home.isValid()) {
        for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
            const QString folder = home.filePath(QString::fromLatin1(variable).toLower());
            if (QDir().mkpath(folder))
                qputenv(variable, QFile::encodeName(folder));
        }
    }
    // The editor's own application object, whose notify ends an action short
    // of memory in its message.
    nilt::NiltApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nilt"));
    return RUN_ALL_TESTS();
}
