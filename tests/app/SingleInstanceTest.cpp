// A second start hands its files to the running one over a private socket.
#include "support/EventLoopSupport.h"

#include "app/NiltOpenRequestArguments.h"
#include "app/NiltSingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <future>

namespace nilt {
namespace {

TEST(OpenRequestArguments, EveryArgumentIsAFile)
{
    const QList<QUrl> urls = NiltOpenRequestArguments::parse(
        {QStringLiteral("poster.niltproject"), QStringLiteral("--help"), QStringLiteral("/abs/a b.png"),
         QStringLiteral("file:///abs/c%20d.psd"), QStringLiteral("file:relative.png"),
         QStringLiteral("https://example.com/x.png"), QString()},
        QStringLiteral("/work/here"));
    const QList<QUrl> expected{
        QUrl::fromLocalFile(QStringLiteral("/work/here/poster.niltproject")),
        QUrl::fromLocalFile(QStringLiteral("/work/here/--help")), // a file name, never an option
        QUrl::fromLocalFile(QStringLiteral("/abs/a b.png")),
        QUrl::fromLocalFile(QStringLiteral("/abs/c d.psd")),
        // "https:" is not a path here either: it names a file in the folder.
        QUrl::fromLocalFile(QStringLiteral("/work/here/https:/example.com/x.png")),
    };
    EXPECT_EQ(urls, expected);
}

TEST(SingleInstanceMessage, RoundTripsFileURLsAndRefusesAnythingElse)
{
    const QList<QUrl> urls{QUrl::fromLocalFile(QStringLiteral("/a/Poster.niltproject")),
                           QUrl::fromLocalFile(QStringLiteral("/b/line\nbreak ü.png"))};
    EXPECT_EQ(NiltSingleInstance::decodeMessage(NiltSingleInstance::encodeMessage(urls)), urls);
    EXPECT_EQ(NiltSingleInstance::decodeMessage(NiltSingleInstance::encodeMessage({})), QList<QUrl>{});

    // Other schemes, remote hosts and relative paths are dropped one by one.
    const QByteArray mixed = "nilt-open 1\nhttp://x/y.png\nfile://host/z.png\nfile:rel.png\nfile:///ok.png\n\n";
    EXPECT_EQ(NiltSingleInstance::decodeMessage(mixed), QList<QUrl>{QUrl(QStringLiteral("file:///ok.png"))});

    // A malformed or oversized message is refused whole.
    EXPECT_FALSE(NiltSingleInstance::decodeMessage("nilt-open 2\n\n"));
    EXPECT_FALSE(NiltSingleInstance::decodeMessage("nilt-open 1\nfile:///a.png\n"));
    EXPECT_FALSE(NiltSingleInstance::decodeMessage("nilt-open 1\n\nfile:///a.png\n\n"));
    QByteArray tooMany = "nilt-open 1\n";
    for (int i = 0; i <= NiltSingleInstance::maximumURLCount; ++i)
        tooMany += "file:///a.png\n";
    EXPECT_FALSE(NiltSingleInstance::decodeMessage(tooMany + '\n'));
    QByteArray tooLong = "nilt-open 1\nfile:///" + QByteArray(NiltSingleInstance::maximumMessageBytes, 'a') + "\n\n";
    EXPECT_FALSE(NiltSingleInstance::decodeMessage(tooLong));
}

TEST(SingleInstance, ALaterStartHandsItsFilesToTheRunningOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nilt.socket"));
    NiltSingleInstance running(path);
    ASSERT_TRUE(running.listen());
    QSignalSpy received(&running, &NiltSingleInstance::openRequested);

    const QList<QUrl> files{QUrl::fromLocalFile(QStringLiteral("/tmp/Poster.niltproject"))};
    // The later start blocks on its socket, so it runs beside this loop.
    auto later =
        std::async(std::launch::async, [&] { return NiltSingleInstance(path).forwardToRunningInstance(files); });
    ASSERT_TRUE(test::waitUntil([&] { return received.count() == 1; }));
    EXPECT_EQ(received.front().front().value<QList<QUrl>>(), files);
    EXPECT_TRUE(later.get());
}

TEST(SingleInstance, NobodyRunningMeansThisStartListens)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nilt.socket"));
    EXPECT_FALSE(NiltSingleInstance(path).forwardToRunningInstance({}, 200));
    // A socket left by a crashed instance does not stop the next one.
    QFile stale(path);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    NiltSingleInstance next(path);
    EXPECT_TRUE(next.listen());
    EXPECT_TRUE(QFileInfo(path).exists());
}

TEST(SingleInstance, TheProgramForwardsItsFileAndExits)
{
    // The real executable, started the way the file manager would start it
    // while Nilt already runs.
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../src/nilt"));
    if (!QFileInfo(program).isExecutable())
        GTEST_SKIP() << "nilt is not built beside the tests: " << program.toStdString();
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    NiltSingleInstance running(QDir(runtime.path()).filePath(QStringLiteral("nilt.socket")));
    ASSERT_TRUE(running.listen());
    QSignalSpy received(&running, &NiltSingleInstance::openRequested);

    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(environment);
    second.setWorkingDirectory(QStringLiteral("/tmp"));
    second.start(program, {QStringLiteral("Poster.niltproject")});
    ASSERT_TRUE(test::waitUntil([&] { return received.count() == 1; }));
    EXPECT_EQ(received.front().front().value<QList<QUrl>>(),
              QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/Poster.niltproject"))});
    // It may have ended already while this loop waited for its message.
    if (second.state() != QProcess::NotRunning) {
        ASSERT_TRUE(second.waitForFinished(test::eventTimeoutMs));
    }
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
}

} // namespace
} // namespace nilt
