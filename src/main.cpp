#include "app/NiltOpenRequestArguments.h"
#include "app/NiltSingleInstance.h"
#include "ui/app/glentorApp.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nilt"));
    QApplication::setOrganizationName(QStringLiteral("Nilt"));
    QApplication::setDesktopFileName(QStringLiteral("nilt"));

    // Every argument names a file, as the system's open requests would.
    const QList<QUrl> files =
        nilt::NiltOpenRequestArguments::parse(QApplication::arguments().mid(1), QDir::currentPath());

    // One program per user: a later start hands its files over and ends.
    nilt::NiltSingleInstance instance;
    if (instance.forwardToRunningInstance(files))
        return 0;
    instance.listen();

    nilt::glentorApp app;
    app.receiveHandOvers(instance);
    app.openEditorWindow();
    if (!files.isEmpty())
        app.openURLs(files);
    return QApplication::exec();
}
