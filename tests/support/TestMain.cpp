// Shared entry point of every test executable: a QApplication exists for the
// whole run, and without a display the offscreen platform is used, so that
// tests never need X.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nilt"));
    return RUN_ALL_TESTS();
}
