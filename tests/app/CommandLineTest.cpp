// The command line as a Linux user types it: help and version are answered
// and the program ends; anything else names files.
#include "app/NiltCommandLine.h"
#include "support/EventLoopSupport.h"
#include "platform/L10n.h"
#include "support/ProjectVersion.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <tuple>

namespace nilt {
namespace {

using Action = NiltCommandLine::Request::Action;

// The table runs parse as a plain function of its arguments and a working folder, then two closer
// looks check the wording of the help and error texts.
TEST(CommandLine, OptionsAreAnsweredAndEverythingElseNamesAFile)
{
    // Relative names resolve against this folder and come out cleaned: "../b.psd" climbs out of
    // work and becomes /home/ada/b.psd.
    const QString work = QStringLiteral("/home/ada/work");
    const struct {
        // The first entry is the program name and never counts as a file, so {"nilt"} alone
        // expects openFiles with an empty list.
        QStringList arguments;
        Action action;
        // Local paths in the order they were typed. The list stays empty for help, version and
        // failure even when a file is named too, as in "nilt -h poster.png".
        QStringList files;
    } cases[] = {
        {{"nilt"}, Action::openFiles, {}},
        {{"nilt", "--help"}, Action::showHelp, {}},
        {{"nilt", "-h", "poster.png"}, Action::showHelp, {}},
        {{"nilt", "--version"}, Action::showVersion, {}},
        {{"nilt", "poster.png", "-v"}, Action::showVersion, {}},
        {{"nilt", "poster.png", "../b.psd"}, Action::openFiles, {"/home/ada/work/poster.png", "/home/ada/b.psd"}},
        {{"nilt", "file:///tmp/a%20b.svg"}, Action::openFiles, {"/tmp/a b.svg"}},
        // After "--" a name may start with a dash.
        {{"nilt", "--", "-draft.png", "--help"},
         Action::openFiles,
         {"/home/ada/work/-draft.png", "/home/ada/work/--help"}},
        {{"nilt", "--frobnicate", "poster.png"}, Action::fail, {}},
        {{"nilt", "-x"}, Action::fail, {}},
    };
    for (const auto& c : cases) {
        const NiltCommandLine::Request request = NiltCommandLine::parse(c.arguments, work);
        const std::string shown = c.arguments.join(u' ').toStdString();
        EXPECT_EQ(request.action, c.action) << shown;
        QStringList files;
        for (const QUrl& url : request.files)
            files.append(url.toLocalFile());
        EXPECT_EQ(files, c.files) << shown;
    }

    // Started through a full path, yet the usage line must still begin with the bare name nilt.
    const NiltCommandLine::Request help = NiltCommandLine::parse({QStringLiteral("/usr/bin/nilt"), "--help"}, work);
    EXPECT_TRUE(help.text.startsWith(L10n::format(QStringLiteral("shell.commandLine.usage"), QStringLiteral("nilt"))))
        << help.text.toStdString();
    for (const char* option : {"--help", "--version", "-h", "-v"})
        EXPECT_TRUE(help.text.contains(QString::fromLatin1(option))) << option;

    // A failed request carries a text too: it has to name the option that was not understood and
    // point to the help.
    const NiltCommandLine::Request unknown = NiltCommandLine::parse({"nilt", "--frobnicate"}, work);
    EXPECT_TRUE(unknown.text.contains(QStringLiteral("frobnicate"))) << unknown.text.toStdString();
    EXPECT_TRUE(unknown.text.contains(QStringLiteral("nilt --help"))) << unknown.text.toStdString();
}

// The built program itself: --version and --help print and end, even with
// no display to open a window on; an unknown option is a usage error.
TEST(CommandLine, TheProgramAnswersWithoutADisplay)
{
    // A copy, so the removals reach only the child process and not the test's own environment.
    QProcessEnvironment noDisplay = QProcessEnvironment::systemEnvironment();
    noDisplay.remove(QStringLiteral("DISPLAY"));
    noDisplay.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Were a window system asked for, this platform would fail the start.
    noDisplay.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The offscreen platform needs no display, so the start gets far enough for the unknown option
    // to be read.
    QProcessEnvironment offscreen = QProcessEnvironment::systemEnvironment();
    offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Returns exit code, standard output and standard error. The check on waiting is an EXPECT
    // because a fatal ASSERT returns without a value, which this lambda cannot do.
    const auto run = [](const QStringList& arguments, const QProcessEnvironment& environment) {
        QProcess process;
        process.setProcessEnvironment(environment);
        // NILT_EXECUTABLE has to be a string literal for QStringLiteral to accept it. The
        // arguments here leave out the program name, unlike the lists given to parse.
        process.start(QStringLiteral(NILT_EXECUTABLE), arguments);
        // False on a timeout and also when the program could not be started; the exit code
        // returned below then says nothing about the command line.
        EXPECT_TRUE(process.waitForFinished(test::eventTimeoutMs)) << arguments.join(u' ').toStdString();
        return std::tuple{process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
                          QString::fromLocal8Bit(process.readAllStandardError())};
    };

    const auto [versionStatus, versionOut, versionErr] = run({QStringLiteral("--version")}, noDisplay);
    EXPECT_EQ(versionStatus, 0) << versionErr.toStdString();
    EXPECT_EQ(versionOut, L10n::string(QStringLiteral("app.name")) + u' ' + projectVersion() + u'\n');

    const auto [helpStatus, helpOut, helpErr] = run({QStringLiteral("--help")}, noDisplay);
    EXPECT_EQ(helpStatus, 0) << helpErr.toStdString();
    EXPECT_TRUE(helpOut.startsWith(L10n::format(QStringLiteral("shell.commandLine.usage"), QStringLiteral("nilt"))))
        << helpOut.toStdString();

    // Qt's own options (-platform here) are still taken before ours are read.
    const auto [badStatus, badOut, badErr] =
        run({QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--frobnicate")}, offscreen);
    EXPECT_EQ(badStatus, NiltCommandLine::usageErrorExitCode);
    // The complaint belongs on standard error alone, so a caller reading standard output gets
    // nothing.
    EXPECT_TRUE(badOut.isEmpty());
    EXPECT_TRUE(badErr.contains(QStringLiteral("frobnicate"))) << badErr.toStdString();
}

} // namespace
} // namespace nilt
