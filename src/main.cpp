#include "app/NiltApplicationIdentity.h"
#include "app/NiltCommandLine.h"
#include "app/NiltRecentDocuments.h"
#include "app/NiltSingleInstance.h"
#include "app/NiltTerminationSignals.h"
#include "editor/work/ImageEditorWorkerPools.h"
#include "platform/AtomicFileWriting.h"
#include "platform/FontConfiguration.h"
#include "platform/L10n.h"
#include "platform/OutOfMemory.h"
#include "platform/PoolThreads.h"
#include "platform/ThreadReservations.h"
#include "platform/UserDefaults.h"
#include "platform/WorkerPriority.h"
#include "ui/app/NiltApplication.h"
#include "ui/app/NiltApplicationAppearance.h"
#include "ui/app/glentorApp.h"
#include "ui/workspace/ImageEditorWindowMemoryShortage.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QThreadPool>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <vector>

namespace {

// Prints an answer of the command line and gives the exit status, or
// nothing when the editor is to start.
std::optional<int> answer(const nilt::NiltCommandLine::Request& request)
{
    using Action = nilt::NiltCommandLine::Request::Action;
    switch (request.action) {
    case Action::openFiles:
        return std::nullopt;
    case Action::showHelp:
    case Action::showVersion:
        std::fputs(request.text.toLocal8Bit().constData(), stdout);
        return 0;
    case Action::fail:
        std::fputs(request.text.toLocal8Bit().constData(), stderr);
        return nilt::NiltCommandLine::usageErrorExitCode;
    }
    return std::nullopt;
}

// Memory refused before the event loop runs (the window made, the files
// opened) ends the start with a word on the terminal and a clean exit; once
// it runs, the application's notify tells each action's shortage.
void tellStartShortOfMemory() noexcept
{
    try {
        const QString text = nilt::L10n::string(QStringLiteral("shell.startup.outOfMemory")) + u'\n';
        std::fputs(text.toLocal8Bit().constData(), stderr);
        return;
    } catch (...) {
        // Not even the text could be had: the same words as they are.
    }
    std::fputs("There is not enough memory to start Nilt.\n", stderr);
}

int runEditor(int argc, char* argv[])
{
    // --help and --version are answered before any window system is asked
    // for, so they work without a display.
    QStringList rawArguments;
    for (int i = 0; i < argc; ++i)
        rawArguments.append(QString::fromLocal8Bit(argv[i]));
    const nilt::NiltCommandLine::Request early = nilt::NiltCommandLine::parse(rawArguments, QDir::currentPath());
    if (early.action == nilt::NiltCommandLine::Request::Action::showHelp
        || early.action == nilt::NiltCommandLine::Request::Action::showVersion)
        return *answer(early);

    // Before the window measures its first label.
    if (!nilt::FontConfiguration::loadNow())
        throw std::bad_alloc();
    nilt::NiltApplication application(argc, argv);
    nilt::NiltApplicationIdentity::configure();
    nilt::NiltApplicationAppearance::apply();

    // Qt has taken its own options (-platform, -style...) out by now; what
    // is left are ours and the files to open.
    const nilt::NiltCommandLine::Request request =
        nilt::NiltCommandLine::parse(QApplication::arguments(), QDir::currentPath());
    if (const std::optional<int> status = answer(request))
        return *status;

    // One program per user: a later start hands its files over and ends.
    nilt::NiltSingleInstance instance;
    if (instance.forwardToRunningInstance(request.files))
        return 0;
    instance.listen();
    nilt::WorkerPriority::askForShortSlicesOnTheWindowsThread();
    // A start that could not build its window ends before it makes the
    // threads, rather than with threads lost to the shortage, whose pools
    // Qt would wait on for ever as it ends.
    nilt::ImageEditorWindowMemoryShortage::requireRoomForAWindow(
        nilt::ImageEditorWorkerPools::roomForThreadsWaitedOn());
    // Before memory may run short.
    nilt::ImageEditorWorkerPools::startThreadsWaitedOnNow();
    // What saves killed in an earlier run left beside their files goes, off
    // the window's thread: a folder one saved in may be slow to answer. The
    // recent documents' folders are looked in too, for what a save whose
    // disk was pulled out could not take away.
    std::vector<QString> recentFolders;
    for (const QUrl& url :
         nilt::NiltUserDefaultsRecentDocumentController(nilt::UserDefaults::standard()).recentDocumentURLs())
        recentFolders.push_back(QFileInfo(url.toLocalFile()).absolutePath());
    (void)nilt::OutOfMemory::run(nilt::longWorkPool(), [recentFolders] { nilt::clearLeftoversOfKilledSaves(recentFolders); });

    nilt::glentorApp app;
    const nilt::NiltTerminationSignals quitOnSignals([&app] { app.requestQuit(); });
    app.receiveHandOvers(instance);
    app.openEditorWindow();
    if (!request.files.isEmpty())
        app.openURLs(request.files);
    return QApplication::exec();
}

} // namespace

int main(int argc, char* argv[])
{
    nilt::ThreadReservations::reserveOnlyWhatThreadsUse();
    try {
        return runEditor(argc, argv);
    } catch (...) {
        if (!nilt::OutOfMemory::is(std::current_exception()))
            throw;
    }
    tellStartShortOfMemory();
    return EXIT_FAILURE;
}
