#include "ui/app/NiltEditorWindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nilt"));
    QApplication::setOrganizationName(QStringLiteral("Nilt"));
    nilt::NiltEditorWindow window;
    window.show();
    return QApplication::exec();
}
