// Shared entry point of every test executable: a QApplication exists for the
// whole run, and without a display the offscreen platform is used, so that
// tests never need X.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    // Tests never write into the user's own data folder: every window a test
    // shows starts the automation server, whose endpoint file there belongs
    // to the user's running editor.
    QTemporaryDir dataHome;
    if (dataHome.isValid())
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nilt"));
    return RUN_ALL_TESTS();
}
