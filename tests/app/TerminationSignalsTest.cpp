// The built program asked to end by a signal, as a logout, `kill` or a
// closed terminal asks it: the same quit as the Quit command.
#include "support/EventLoopSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <signal.h>

#include <cstring>

namespace nilt {
namespace {

TEST(TerminationSignals, EachQuitSignalEndsTheProgramTheWayQuitDoes)
{
    constexpr int guard = 60'000;
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(::strsignal(number));
        QTemporaryDir runtime;
        QTemporaryDir data;
        QTemporaryDir config;
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(NILT_EXECUTABLE), {});
        ASSERT_TRUE(program.waitForStarted(guard));

        // The window is up and the automation server listens once its
        // endpoint file is there.
        const QString endpoint = QDir(data.path()).filePath(QStringLiteral("Nilt/automation-endpoint.json"));
        ASSERT_TRUE(
            test::waitUntil([&] { return QFile::exists(endpoint) || program.state() == QProcess::NotRunning; }, guard));
        ASSERT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();

        ASSERT_EQ(::kill(pid_t(program.processId()), number), 0);
        ASSERT_TRUE(program.waitForFinished(guard));
        // Ended by its own quit, not killed by the signal.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_FALSE(QFile::exists(endpoint));
    }
}

} // namespace
} // namespace nilt
