#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGlobal>

#include <cstdio>
#include <memory>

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

// Lives until exit; made at most once, by the first target that asks.
std::unique_ptr<QCoreApplication>& application()
{
    static std::unique_ptr<QCoreApplication> instance;
    return instance;
}

} // namespace

void startCoreApplication()
{
    if (QCoreApplication::instance())
        return;
    qInstallMessageHandler(quietMessages);
    application() = std::make_unique<QCoreApplication>(applicationArgc, applicationArgv);
}

void startGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    qInstallMessageHandler(quietMessages);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application() = std::make_unique<QGuiApplication>(applicationArgc, applicationArgv);
}

} // namespace nilt::fuzz
