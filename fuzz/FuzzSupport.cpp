#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGlobal>

#include <cstdio>

namespace nilt::fuzz {
namespace {

void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg)
        std::fprintf(stderr, "Qt fatal: %s\n", qPrintable(message));
}

// Qt keeps pointers to argc and argv for the application's lifetime.
int applicationArgc = 1;
char applicationName[] = "nilt-fuzz";
char* applicationArgv[] = {applicationName, nullptr};

// Made at most once, by the first target that asks, and never destroyed:
// tearing the GUI application down at exit frees its font database but not
// the font engines and shaping caches laying out text made, which the leak
// check would then report. Left alive, they stay reachable.
QCoreApplication*& application()
{
    static QCoreApplication* instance = nullptr;
    return instance;
}

} // namespace

void startCoreApplication()
{
    if (QCoreApplication::instance())
        return;
    qInstallMessageHandler(quietMessages);
    application() = new QCoreApplication(applicationArgc, applicationArgv);
}

void startGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    qInstallMessageHandler(quietMessages);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application() = new QGuiApplication(applicationArgc, applicationArgv);
}

} // namespace nilt::fuzz
