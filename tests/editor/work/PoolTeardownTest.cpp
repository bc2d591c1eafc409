// Work left running as the program ends (a window closed at quit leaves its
// unsaved-changes check behind, an open its read) ends well, in a process of
// its own whose application object goes while it runs.
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace nilt {
namespace {

TEST(PoolTeardown, WorkStillRunningAsTheApplicationGoesEndsWell)
{
    for (const char* mode : {"checks", "reads", "late"}) {
        SCOPED_TRACE(mode);
        QProcess probe;
        probe.start(QStringLiteral(NILT_POOL_TEARDOWN_PROBE), {QString::fromLatin1(mode)});
        ASSERT_TRUE(probe.waitForFinished(60'000));
        EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << "the probe crashed";
        EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    }
}

} // namespace
} // namespace nilt
