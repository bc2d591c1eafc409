/*
 * Drives the coordinator through enqueue, open, attach and detach, and checks what reached the
 * installs, the alerts, the status text and the published presentation. A typical test attaches a
 * view model, adds files whose bytes fix the outcome, opens them and runs the event loop until the
 * fixture is idle. Tests about order hold a read or a layer decode at the gate, act while it is
 * stuck and then release it, so that a late result gets its chance to show up. The worker pool and
 * the large buffer counters outlive a single fixture, so those counters are compared as
 * differences.
 */
#include "ExternalDocumentOpenCoordinatorFixture.h"

namespace nilt {
namespace {

// Expected texts are built from the localisation keys, so the tests do not depend on the language
// in use.
QString failureStatus(const QString& key, const QString& reason) { return L10n::format(key, reason); }

// For reasons that do not name their file. The result is passed to failureStatus as the reason,
// which puts the file name inside the message of its kind.
QString named(const QString& fileName, const QString& reason)
{
    return L10n::format(QStringLiteral("imageEditor.open.namedReason"), fileName, reason);
}

TEST(ExternalDocumentOpenCoordinator, EverySupportedFileOfARequestOpensInAWindowOfItsOwn)
{
    OpenFixture f;
    f.coordinator->attach(f.viewModel);
    const QUrl text = f.add(QStringLiteral("notes.txt"), "text");
    const QUrl png = f.add(QStringLiteral("A.PNG"), "3x2");
    const QUrl psd = f.add(QStringLiteral("b.psd"), "report layered");
    const QUrl svg = f.add(QStringLiteral("c.svg"), "<svg ok/>");
    // The text file stands first but takes no turn, because the request holds files that can be
    // opened. A.PNG also shows that capitals in the extension do not matter.
    f.coordinator->enqueue({text, png, psd, svg});
    // waitUntilIdle would time out here, because the PSD stays pending until another window
    // attaches. The wait is therefore for one install and for the end of loading.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !f.installed.empty() && !f.coordinator->isLoading(); }, test::eventTimeoutMs));

    ASSERT_EQ(f.installed.size(), 1u);
    EXPECT_EQ(f.installed[0].operation, QStringLiteral("image"));
    EXPECT_EQ(f.installed[0].sourceName, QStringLiteral("A.PNG"));
    EXPECT_EQ(f.installed[0].viewModel, &f.viewModel);
    EXPECT_EQ(f.noted, std::vector<QUrl>{png});
    EXPECT_EQ(f.activations, 1);
    EXPECT_FALSE(f.coordinator->presentation.get());

    const std::optional<QUuid> focus = f.coordinator->editorKeyboardFocusRequestID.get();
    ASSERT_TRUE(focus);
    // An id that does not match leaves the request standing, so a consumer holding an old id
    // cannot take away a newer request.
    f.coordinator->consumeEditorKeyboardFocusRequest(QUuid::createUuid());
    EXPECT_EQ(f.coordinator->editorKeyboardFocusRequestID.get(), focus);
    f.coordinator->consumeEditorKeyboardFocusRequest(*focus);
    EXPECT_FALSE(f.coordinator->editorKeyboardFocusRequestID.get());

    // The next file waits for a window of its own rather than replacing
    // the first; the one after it waits for that.
    EXPECT_EQ(f.windowsOpened, 1);
    EXPECT_EQ(f.coordinator->pendingURL(), psd);
    // The window that took the first file is let go of without a call to detach. This keeps the
    // next file from replacing the document just opened.
    EXPECT_EQ(f.coordinator->attachedViewModel(), nullptr);
    EXPECT_EQ(f.coordinator->laterURLs(), QList<QUrl>{svg});
    ImageEditorViewModel second{QStringLiteral("second"), documentOpenCoordinatorOpaque(4, 4), f.defaults};
    // Attaching opens the waiting PSD in this window. Once it has landed, the SVG moves up and
    // asks for the next window.
    f.coordinator->attach(second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.windowsOpened == 2; }, test::eventTimeoutMs));
    ASSERT_EQ(f.installed.size(), 2u);
    EXPECT_EQ(f.installed[1].operation, QStringLiteral("psd"));
    EXPECT_EQ(f.installed[1].viewModel, &second);

    ImageEditorViewModel third{QStringLiteral("third"), documentOpenCoordinatorOpaque(4, 4), f.defaults};
    f.coordinator->attach(third);
    ASSERT_TRUE(f.waitUntilIdle());
    ASSERT_EQ(f.installed.size(), 3u);
    EXPECT_EQ(f.installed[2].operation, QStringLiteral("svg"));
    EXPECT_EQ(f.installed[2].viewModel, &third);
    EXPECT_EQ(f.noted, (std::vector<QUrl>{png, psd, svg}));
    // Three files need two requests: the first used the window already attached, and after the
    // last nothing waits.
    EXPECT_EQ(f.windowsOpened, 2) << "no window beyond one per file";
    EXPECT_TRUE(f.coordinator->laterURLs().isEmpty());
    // These two view models are declared after the fixture and so are destroyed before it. They
    // are detached while they still exist, so that the coordinator does not outlive a window it
    // knows.
    f.coordinator->detach(third);
    f.coordinator->detach(second);
}

TEST(ExternalDocumentOpenCoordinator, EachKindInstallsThroughItsOwnOperation)
{
    OpenFixture f;
    f.coordinator->attach(f.viewModel);
    const QUrl project = f.add(QStringLiteral("work.json"), "project");
    const QUrl svg = f.add(QStringLiteral("Badge.svg"), "<svg ok/>");
    const QUrl layered = f.add(QStringLiteral("layered.psd"), "report layered");
    const QUrl flattened = f.add(QStringLiteral("flat.psd"), "report composite");
    const QUrl flattenedNoReport = f.add(QStringLiteral("flat2.psd"), "composite");
    // Unlike the files of one enqueue, these all go into the same window, each replacing the one
    // before. Each is waited for, because a further open would supersede the one still running.
    for (const QUrl& url : {project, svg, layered, flattened, flattenedNoReport}) {
        f.coordinator->open(url);
        ASSERT_TRUE(f.waitUntilIdle()) << url.toString().toStdString();
    }
    ASSERT_EQ(f.installed.size(), 5u);
    EXPECT_EQ(f.installed[0].operation, QStringLiteral("project"));
    EXPECT_EQ(f.installed[1].operation, QStringLiteral("svg"));
    EXPECT_EQ(f.installed[1].sourceName, QStringLiteral("Badge.svg"));

    EXPECT_EQ(f.installed[2].operation, QStringLiteral("psd"));
    EXPECT_FALSE(f.installed[2].flattened);
    // Layers that open leave nothing to explain: no reason, and a report without issues.
    EXPECT_TRUE(f.installed[2].flattenedReason.isEmpty());
    ASSERT_TRUE(f.installed[2].report);
    EXPECT_TRUE(f.installed[2].report->issues.empty());

    // flat.psd has no "layered" marker, so its layers fail and the merged image opens instead. The
    // file's own report is kept, as its width of 9 shows, and gains one issue about the fallback.
    EXPECT_TRUE(f.installed[3].flattened);
    EXPECT_EQ(f.installed[3].flattenedReason, QStringLiteral("layers unreadable")) << "why it was flattened";
    ASSERT_TRUE(f.installed[3].report);
    EXPECT_EQ(f.installed[3].report->width, 9);
    ASSERT_EQ(f.installed[3].report->issues.size(), 1u);
    EXPECT_EQ(f.installed[3].report->issues[0].kind, ImageEditorPSDCompatibilityIssueKind::flattenedFallback);

    // flat2.psd yields no report of its own, yet the install still gets one, whose source marks it
    // as describing the flattened copy.
    EXPECT_TRUE(f.installed[4].flattened);
    ASSERT_TRUE(f.installed[4].report);
    EXPECT_EQ(f.installed[4].report->metadataSource, ImageEditorPSDCompatibilityMetadataSource::flattenedWorkingCopy);
    EXPECT_EQ(f.noted, (std::vector<QUrl>{project, svg, layered, flattened, flattenedNoReport}));
}

TEST(ExternalDocumentOpenCoordinator, FailuresSayWhichFileAndWhyInTheWordsOfItsKind)
{
    OpenFixture f;
    f.coordinator->attach(f.viewModel);
    const ImageEditorDocument before = f.viewModel.document.get();
    // The image decoder fails without giving a reason, so this general text is expected to take
    // its place.
    const QString corrupt = L10n::string(QStringLiteral("imageEditor.open.fileReadCorruptFile"));
    const QString image = QStringLiteral("imageEditor.status.imageOpenFailedWithReason");
    const QString unreadablePath = f.dir.filePath(QStringLiteral("unreadable.png"));
    // In broken.psd both the layers and the merged image fail. The reason expected is that of the
    // layers, not "no composite".
    const struct {
        QString name;
        QByteArray bytes;
        QString status;
    } cases[] = {
        // Decoders know no file name: the status names it.
        {QStringLiteral("bad.png"), "garbage", failureStatus(image, named(QStringLiteral("bad.png"), corrupt))},
        // The reader's text names the file itself.
        {QStringLiteral("unreadable.png"), "!", failureStatus(image, QStringLiteral("cannot read ") + unreadablePath)},
        {QStringLiteral("script.svg"), "<svg><script/></svg>",
         failureStatus(QStringLiteral("imageEditor.status.editableSVGOpenFailedWithReason"),
                       named(QStringLiteral("script.svg"),
                             L10n::string(QStringLiteral("imageEditor.status.editableSVGImportFailed"))))},
        {QStringLiteral("broken.psd"), "nothing",
         failureStatus(QStringLiteral("imageEditor.status.psdOpenFailedWithReason"),
                       named(QStringLiteral("broken.psd"), QStringLiteral("layers unreadable")))},
        {QStringLiteral("notaproject.json"), "{}",
         failureStatus(QStringLiteral("imageEditor.status.projectOpenFailedWithReason"),
                       named(QStringLiteral("notaproject.json"), QStringLiteral("not a project")))},
    };
    for (const auto& c : cases) {
        // Cleared so that a message left by the case before cannot pass for this one's.
        f.viewModel.workspace.statusText = QString();
        const QUrl url = f.add(c.name, c.bytes);
        f.coordinator->open(url);
        ASSERT_TRUE(f.waitUntilIdle()) << c.name.toStdString();
        EXPECT_EQ(f.viewModel.workspace.statusText.get(), c.status) << c.name.toStdString();
        ASSERT_FALSE(f.alerts.empty()) << c.name.toStdString();
        EXPECT_EQ(f.alerts.back(), c.status) << c.name.toStdString();
        EXPECT_FALSE(f.coordinator->presentation.get());
    }
    // Exactly one alert for each case, so no failure is told twice.
    EXPECT_EQ(f.alerts.size(), std::size(cases));
    EXPECT_TRUE(f.installed.empty());
    EXPECT_TRUE(f.noted.empty());
    // A failed open leaves no trace beyond its message: the editor is not brought forward and no
    // keyboard focus is asked for.
    EXPECT_EQ(f.activations, 0);
    EXPECT_FALSE(f.coordinator->editorKeyboardFocusRequestID.get());
    EXPECT_EQ(f.viewModel.document.get().sourceName, before.sourceName);
}

// A merged image that could not be made leaves the layers to open.
TEST(ExternalDocumentOpenCoordinator, WorkShortOfMemoryEndsInTheFilesMemoryMessage)
{
    OpenFixture f;
    f.coordinator->attach(f.viewModel);
    // The merged image of short.psd can be decoded, yet the file is refused: layers that run out
    // of memory do not fall back to it, unlike layers that cannot be read.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* statusKey;
    } cases[] = {
        {"short.png", "short", "imageEditor.status.imageOpenFailedWithReason"},
        {"short.psd", "composite layers short", "imageEditor.status.psdOpenFailedWithReason"},
        {"short.json", "short project", "imageEditor.status.projectOpenFailedWithReason"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.coordinator->open(f.add(QString::fromUtf8(c.name), c.bytes));
        ASSERT_TRUE(f.waitUntilIdle());
        // The exception thrown in the worker has to arrive as an ordinary status that names the
        // file, in the words of its kind.
        EXPECT_EQ(f.viewModel.workspace.statusText.get(),
                  failureStatus(QString::fromUtf8(c.statusKey),
                                L10n::format(QStringLiteral("imageEditor.error.fileTooLarge"), c.name)));
    }
    EXPECT_TRUE(f.installed.empty());
    EXPECT_EQ(f.viewModel.document.get().sourceName, QStringLiteral("before"));
    // Here the merged image alone runs short. The layers open as usual, so the document is not
    // marked as flattened.
    f.coordinator->open(f.add(QStringLiteral("layers.psd"), "layered merged short"));
    ASSERT_TRUE(f.waitUntilIdle());
    ASSERT_EQ(f.installed.size(), 1u);
    EXPECT_FALSE(f.installed[0].flattened);
}

// Decoded whole, but with too little room left for the window to take it
// in: refused as an open that ran short, the window's document kept and what
// was decoded let go; with room again the same files open.
TEST(ExternalDocumentOpenCoordinator, ADocumentTheWindowHasNoRoomToShowIsRefusedInTheFilesMemoryMessage)
{
    OpenFixture f;
    f.coordinator->attach(f.viewModel);
    // Covers the four install operations, with the PSD one reached both through layers and through
    // the merged image.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* statusKey;
    } cases[] = {
        {"room.png", "3x2", "imageEditor.status.imageOpenFailedWithReason"},
        {"room.svg", "<svg ok/>", "imageEditor.status.editableSVGOpenFailedWithReason"},
        {"layers.psd", "layered", "imageEditor.status.psdOpenFailedWithReason"},
        {"flattened.psd", "composite", "imageEditor.status.psdOpenFailedWithReason"},
        {"room.json", "project", "imageEditor.status.projectOpenFailedWithReason"},
    };
    // Set after the fixture is built, which works because the service reads the flag each time it
    // is asked.
    f.roomToShow = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.constData());
        f.coordinator->open(f.add(QString::fromUtf8(c.name), c.bytes));
        ASSERT_TRUE(f.waitUntilIdle());
        EXPECT_EQ(f.viewModel.workspace.statusText.get(),
                  failureStatus(QString::fromUtf8(c.statusKey),
                                L10n::format(QStringLiteral("imageEditor.error.fileTooLarge"), c.name)));
        EXPECT_FALSE(f.coordinator->presentation.get());
    }
    // Checked once for all the cases: not one of them reached an install, although each had
    // decoded.
    EXPECT_TRUE(f.installed.empty());
    EXPECT_EQ(f.viewModel.document.get().sourceName, QStringLiteral("before"));
    f.roomToShow = true;
    // The same names and bytes as before, so the room is all that differs between being refused
    // and being opened.
    for (const auto& c : cases) {
        f.coordinator->open(f.add(QString::fromUtf8(c.name), c.bytes));
        ASSERT_TRUE(f.waitUntilIdle());
    }
    EXPECT_EQ(f.installed.size(), std::size(cases));
}

TEST(ExternalDocumentOpenCoordinator, AFileOfNoKindIsReportedNotDropped)
{
    OpenFixture f;
    // The folder and the text file really exist on disk, unlike files made with add, because the
    // message depends on what is found at the path: a folder, a plain file or nothing.
    ASSERT_TRUE(QDir(f.dir.path()).mkdir(QStringLiteral("Holiday Photos")));
    const QUrl folder = documentOpenCoordinatorFile(f.dir.filePath(QStringLiteral("Holiday Photos")));
    const QUrl text = documentOpenCoordinatorFile(f.dir.filePath(QStringLiteral("notes.txt")));
    QFile notes(text.toLocalFile());
    // Opening for writing is enough to create the file; its content plays no part.
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    const QUrl missing = documentOpenCoordinatorFile(f.dir.filePath(QStringLiteral("gone")));
    const QString unopenable = QStringLiteral("imageEditor.status.fileOpenFailedWithReason");

    // Found before any window: told to the first one that attaches.
    f.coordinator->enqueue({folder});
    // There is no window to show the message over, so it is kept rather than told or lost.
    EXPECT_TRUE(f.alerts.empty());
    f.coordinator->attach(f.viewModel);
    const QString folderStatus = failureStatus(
        unopenable, L10n::format(QStringLiteral("imageEditor.error.fileIsFolder"), QStringLiteral("Holiday Photos")));
    // The event loop has not run since attach, so the message has to be told within that call.
    EXPECT_EQ(f.viewModel.workspace.statusText.get(), folderStatus);
    EXPECT_EQ(f.alerts, std::vector<QString>{folderStatus});

    f.coordinator->enqueue({text});
    EXPECT_EQ(f.viewModel.workspace.statusText.get(),
              failureStatus(unopenable, L10n::format(QStringLiteral("imageEditor.open.unsupportedKind"),
                                                     QStringLiteral("notes.txt"))));
    // A single open reports in the same way as a request, and a path with nothing behind it gets a
    // message of its own.
    f.coordinator->open(missing);
    EXPECT_EQ(f.viewModel.workspace.statusText.get(),
              failureStatus(unopenable,
                            L10n::format(QStringLiteral("imageEditor.open.fileMissing"), QStringLiteral("gone"))));
    EXPECT_EQ(f.alerts.size(), 3u);

    // Beside a file that opens, the others are passed over without a word.
    const QUrl png = f.add(QStringLiteral("a.png"), "2x2");
    // a.png exists only in the fixture's map. It opens all the same, because its name tells its
    // kind and its bytes come through the read service.
    f.coordinator->enqueue({folder, png});
    ASSERT_TRUE(f.waitUntilIdle());
    ASSERT_EQ(f.installed.size(), 1u);
    EXPECT_EQ(f.installed[0].sourceName, QStringLiteral("a.png"));
    // Still the three from before: the folder added none this time.
    EXPECT_EQ(f.alerts.size(), 3u);
}

TEST(ExternalDocumentOpenCoordinator, AFileWithoutAWindowWaitsAndOpensOneWindow)
{
    OpenFixture f;
    const QUrl png = f.add(QStringLiteral("a.png"), "2x2");
    f.asksQuestion = true; // no window yet, so no question may be asked
    f.coordinator->enqueue({png});
    f.coordinator->openEditorWindowIfNeeded();
    // Asked twice on purpose: while a window is on its way, a further call must not open another.
    f.coordinator->openEditorWindowIfNeeded();
    EXPECT_EQ(f.windowsOpened, 1);
    EXPECT_TRUE(f.coordinator->isOpeningEditorWindow());
    EXPECT_EQ(f.coordinator->pendingURL(), png);

    f.coordinator->attach(f.viewModel);
    // The arrival of a window ends the opening state at once, before the file has been loaded.
    EXPECT_FALSE(f.coordinator->isOpeningEditorWindow());
    ASSERT_TRUE(f.waitUntilIdle());
    // asksQuestion is still set, so an open that had asked would have left its continuation here
    // and installed nothing. A window opened for the file has no work of the user's to lose.
    EXPECT_TRUE(f.pendingQuestions.empty());
    ASSERT_EQ(f.installed.size(), 1u);
    EXPECT_EQ(f.installed[0].sourceName, QStringLiteral("a.png"));
}

TEST(ExternalDocumentOpenCoordinator, TheWindowOpenerInstalledLateAsksForAWindowOnlyWhileAFileWaits)
{
    OpenFixture f;
    // With an empty opener the calls below have nothing to ask for a window, so the file can only
    // wait.
    f.coordinator->installEditorWindowOpener({});
    const QUrl first = f.add(QStringLiteral("first.png"), "1x1");
    const QUrl second = f.add(QStringLiteral("second.png"), "2x2");
    f.coordinator->enqueue({first});
    f.coordinator->openEditorWindowIfNeeded();
    f.coordinator->enqueue({second});
    // A newer request takes the waiting place instead of lining up behind it, so first.png is
    // given up and does not open later.
    EXPECT_EQ(f.coordinator->pendingURL(), second);

    int opened = 0;
    // Installing an opener acts on the waiting file straight away, without another call to
    // openEditorWindowIfNeeded.
    f.coordinator->installEditorWindowOpener([&] { ++opened; });
    EXPECT_EQ(opened, 1);

    f.coordinator->attach(f.viewModel);
    ASSERT_TRUE(f.waitUntilIdle());
    ASSERT_EQ(f.installed.size(), 1u);
    EXPECT_EQ(f.installed[0].sourceName, QStringLiteral("second.png"));

    // Nothing waits any more, so installing an opener again must not bring up an empty window.
    f.coordinator->installEditorWindowOpener([&] { ++opened; });
    EXPECT_EQ(opened, 1);
}

TEST(ExternalDocumentOpenCoordinator, NothingChangesUntilTheReplacementQuestionIsAnswered)
{
    OpenFixture f;
    f.coordinator->attach(f.viewModel);
    f.asksQuestion = true;
    const QUrl png = f.add(QStringLiteral("a.png"), "2x2");
    f.coordinator->open(png);
    // The question is put within the call to open. Until it is answered the open counts neither as
    // pending nor as loading.
    ASSERT_EQ(f.pendingQuestions.size(), 1u);
    EXPECT_FALSE(f.coordinator->pendingURL());
    EXPECT_FALSE(f.coordinator->isLoading());
    // Runs the event loop for a while, so that an install that came without an answer would be
    // seen.
    QTest::qWait(20);
    EXPECT_TRUE(f.installed.empty());

    // Cancel: the continuation never runs.
    f.pendingQuestions.clear();
    QTest::qWait(20);
    EXPECT_TRUE(f.installed.empty());

    // A declined question must not block the same file from being asked about again.
    f.coordinator->open(png);
    ASSERT_EQ(f.pendingQuestions.size(), 1u);
    // Agreeing runs the kept continuation, and only then does the load begin.
    f.pendingQuestions[0]();
    ASSERT_TRUE(f.waitUntilIdle());
    EXPECT_EQ(f.installed.size(), 1u);
}

TEST(ExternalDocumentOpenCoordinator, ASupersededOpenInstallsAndReportsNothing)
{
    OpenFixture f;
    f.coordinator->attach(f.viewModel);
    const QUrl first = f.add(QStringLiteral("first.png"), "1x1");
    const QUrl failing = f.add(QStringLiteral("failing.png"), "!");
    const QUrl second = f.add(QStringLiteral("second.png"), "2x2");
    // All three are held, so each open is still in its read when the next one replaces it.
    f.gate->hold(first.toLocalFile());
    f.gate->hold(failing.toLocalFile());
    f.gate->hold(second.toLocalFile());

    f.coordinator->open(first);
    // Gives the read time to reach the gate, so that what gets superseded is work under way and
    // not work still to start.
    QTest::qWait(20);
    f.coordinator->open(failing);
    QTest::qWait(20);
    f.coordinator->open(second);
    QTest::qWait(20);
    // The newest open ends first, while both older reads are still stuck. Becoming idle therefore
    // must not depend on them.
    f.gate->release(second.toLocalFile());
    ASSERT_TRUE(f.waitUntilIdle());
    // The superseded reads end late, one of them with an error.
    f.gate->release(first.toLocalFile());
    f.gate->release(failing.toLocalFile());
    (&ImageEditorWorkerPools::fileReads())->waitForDone();
    // The workers have ended, but what they sent to this thread needs a turn of the event loop.
    // Without it a wrong late install would go unseen.
    QTest::qWait(20);

    ASSERT_EQ(f.installed.size(), 1u);
    EXPECT_EQ(f.installed[0].sourceName, QStringLiteral("second.png"));
    EXPECT_EQ(f.noted, std::vector<QUrl>{second});
    EXPECT_FALSE(f.viewModel.workspace.statusText.get().contains(QStringLiteral("failing")));
}

TEST(ExternalDocumentOpenCoordinator, AnOpenWhoseWindowLeavesDoesNothing)
{
    OpenFixture f;
    f.coordinator->attach(f.viewModel);
    // Bytes that do not decode, so the open has a failure to report if it outlives its window. A
    // good picture would test the install alone.
    const QUrl png = f.add(QStringLiteral("a.png"), "garbage");
    f.gate->hold(png.toLocalFile());
    f.coordinator->open(png);
    QTest::qWait(20);
    ASSERT_TRUE(f.coordinator->isLoading());
    // Put in after the open has begun, so anything the open writes to the status later would
    // replace it.
    f.viewModel.workspace.statusText = QStringLiteral("untouched");

    f.coordinator->detach(f.viewModel);
    // Detaching ends the load at once, although its read is still held at the gate.
    EXPECT_FALSE(f.coordinator->isLoading());
    f.gate->release(png.toLocalFile());
    (&ImageEditorWorkerPools::fileReads())->waitForDone();
    QTest::qWait(20);
    EXPECT_TRUE(f.installed.empty());
    EXPECT_TRUE(f.noted.empty());
    EXPECT_EQ(f.viewModel.workspace.statusText.get(), QStringLiteral("untouched"));
    EXPECT_FALSE(f.coordinator->attachedViewModel());
}

TEST(ExternalDocumentOpenCoordinator, TheLoadingViewWaitsForSlowOpensAndFollowsTheStages)
{
    // A quick open, one that ends within the delay, never shows it. The
    // delay is longer than any machine takes for the open, so that a busy
    // one cannot make it a slow open.
    {
        OpenFixture f{std::chrono::hours(1)};
        f.coordinator->attach(f.viewModel);
        std::vector<std::optional<NiltDocumentLoadingPresentation>> shown;
        const PublishedSubscription subscription =
            f.coordinator->presentation.subscribe([&](const auto& value) { shown.push_back(value); });
        // Drops anything that subscribing itself delivered, so only what the open publishes is
        // judged.
        shown.clear();
        f.coordinator->open(f.add(QStringLiteral("quick.png"), "1x1"));
        ASSERT_TRUE(f.waitUntilIdle());
        EXPECT_EQ(f.installed.size(), 1u);
        // Empty values may be published, since they show nothing. A filled one would mean that the
        // view had appeared.
        for (const auto& value : shown)
            EXPECT_FALSE(value);
    }

    // A slow one, held until the view shows, shows it after the delay with
    // the stage it has reached, and hides it once it lands.
    OpenFixture f;
    f.coordinator->attach(f.viewModel);
    const QUrl slow = f.add(QStringLiteral("slow.png"), "1x1");
    f.gate->hold(slow.toLocalFile());
    f.coordinator->open(slow);
    // Checked straight after open, before the delay has had time to pass.
    EXPECT_FALSE(f.coordinator->presentation.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.coordinator->presentation.get().has_value(); }, test::eventTimeoutMs));
    // The read is held at the gate, so reading is the furthest stage the open can have reached.
    EXPECT_EQ(*f.coordinator->presentation.get(),
              (NiltDocumentLoadingPresentation{QStringLiteral("slow.png"), Stage::reading, {}}));
    f.gate->release(slow.toLocalFile());
    ASSERT_TRUE(f.waitUntilIdle());
    EXPECT_FALSE(f.coordinator->presentation.get());
    EXPECT_EQ(f.installed.size(), 1u);
}

TEST(ExternalDocumentOpenCoordinator, APSDShowsItsMergedImageWhileItsLayersDecode)
{
    OpenFixture f;
    f.coordinator->attach(f.viewModel);
    const struct {
        const char* name;
        QByteArray bytes;
        bool flattened;
    } cases[] = {
        {"layered.psd", "report composite layered", false},
        // Unreadable layers: the merged image already decoded is what opens.
        {"broken.psd", "report composite", true},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        // One fixture serves both cases, so the installs and the decode count start afresh for
        // each.
        f.installed.clear();
        *f.compositeDecodes = 0;
        // Only the layers are held. The read and the merged image run through, so a preview can
        // appear while the layers are stuck.
        f.gate->hold(QStringLiteral("layers of ") + name);
        f.coordinator->open(f.add(name, c.bytes));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const auto& shown = f.coordinator->presentation.get();
                return shown && !shown->preview.isNull();
            },
            test::eventTimeoutMs))
            << c.name;
        // 9 by 7 is the size of the merged image. The window's own document is 4 by 4, so the
        // preview cannot have come from there.
        EXPECT_EQ(f.coordinator->presentation.get()->preview.size(), QSize(9, 7));
        EXPECT_EQ(f.coordinator->presentation.get()->stage, Stage::decoding);
        EXPECT_TRUE(f.installed.empty());
        f.gate->release(QStringLiteral("layers of ") + name);
        ASSERT_TRUE(f.waitUntilIdle());
        ASSERT_EQ(f.installed.size(), 1u) << c.name;
        EXPECT_EQ(f.installed[0].flattened, c.flattened);
        // Exactly one decode, also for broken.psd: the picture shown as the preview becomes the
        // document and is not decoded a second time.
        EXPECT_EQ(f.compositeDecodes->load(), 1) << c.name;
        EXPECT_FALSE(f.coordinator->presentation.get());
    }

    // A file without a merged image still opens from its layers, and one
    // whose layers fail only after its merged image failed says why.
    f.installed.clear();
    f.coordinator->open(f.add(QStringLiteral("nomerged.psd"), "layered"));
    ASSERT_TRUE(f.waitUntilIdle());
    ASSERT_EQ(f.installed.size(), 1u);
    EXPECT_FALSE(f.installed[0].flattened);
    // Neither the layers nor the merged image can be made. The count of installs stays at one,
    // left from nomerged.psd, and the single alert belongs to this file.
    f.coordinator->open(f.add(QStringLiteral("nothing.psd"), "nothing"));
    ASSERT_TRUE(f.waitUntilIdle());
    EXPECT_EQ(f.installed.size(), 1u);
    EXPECT_EQ(f.alerts.size(), 1u);
}

// What an open decoded and no window takes is freed on the letting-go
// thread, never in the window's turn: the merged image a PSD's layers made
// needless, and everything an open superseded, or whose window left, had
// decoded.
TEST(ExternalDocumentOpenCoordinator, WhatNoWindowTakesIsFreedOffTheWindowsThread)
{
    enum class Ending { lands, superseded, windowLeaves };
    // Four bytes for each pixel: 2048 * 2048 * 4 = 16,777,216 bytes for one large picture.
    constexpr std::int64_t picture =
        std::int64_t(documentOpenCoordinatorLargeSide) * documentOpenCoordinatorLargeSide * 4;
    const struct {
        const char* name;
        QByteArray bytes;
        Ending ending;
        // The least that has to be freed. When the layers land, only the merged image is left
        // over, one picture. When the open is given up, the large layers go as well, two pictures
        // or 33,554,432 bytes.
        std::int64_t letGo;
    } cases[] = {
        {"lands.psd", "report composite layered large merged", Ending::lands, picture},
        {"superseded.psd", "report composite layered large merged large layers", Ending::superseded, 2 * picture},
        {"left.psd", "report composite layered large merged large layers", Ending::windowLeaves, 2 * picture},
    };
    for (const auto& c : cases) {
        OpenFixture f;
        f.coordinator->attach(f.viewModel);
        const QString name = QString::fromLatin1(c.name);
        f.gate->hold(QStringLiteral("layers of ") + name);
        // Finishes what was queued for freeing earlier, so that it is not counted towards this
        // case.
        LettingGo::drain();
        const std::int64_t letGoBefore = largeBufferBytesLetGo();
        const std::int64_t onMainBefore = largeBufferBytesLetGoOnMainThread();

        f.coordinator->open(f.add(name, c.bytes));
        // A preview proves that the merged image has been decoded, so there is a large picture to
        // free whatever happens next.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const auto& shown = f.coordinator->presentation.get();
                return shown && !shown->preview.isNull();
            },
            test::eventTimeoutMs))
            << c.name;
        // Either way the open is given up while its layers are held, so they finish decoding for a
        // window that no longer wants them.
        if (c.ending == Ending::superseded)
            f.coordinator->open(f.add(QStringLiteral("small.png"), "1x1"));
        else if (c.ending == Ending::windowLeaves)
            f.coordinator->detach(f.viewModel);
        f.gate->release(QStringLiteral("layers of ") + name);
        ASSERT_TRUE(f.waitUntilIdle());
        (&ImageEditorWorkerPools::fileReads())->waitForDone();
        // Lets this thread handle whatever the workers sent it, since a buffer freed here by
        // mistake would be freed in such a turn.
        test::settle();

        // For the superseded case the one install is small.png, which replaced the PSD.
        EXPECT_EQ(f.installed.size(), c.ending == Ending::windowLeaves ? 0U : 1U) << c.name;
        // The difference has to be zero: one large buffer freed on this thread would make it at
        // least a whole picture.
        EXPECT_EQ(largeBufferBytesLetGoOnMainThread() - onMainBefore, 0) << c.name;
        // Freeing goes on apart from this thread, so the total is complete only once the queue has
        // been drained.
        LettingGo::drain();
        // A lower bound, because the counter covers the whole process and other large buffers
        // would add to it.
        EXPECT_GE(largeBufferBytesLetGo() - letGoBefore, c.letGo) << c.name;
    }
}

TEST(ExternalDocumentOpenCoordinator, ALargeFileShowsTheLoadingViewAtOnce)
{
    OpenFixture f;
    f.coordinator->attach(f.viewModel);
    // 12,582,912 is 12 * 1024 * 1024, and the second size is one byte less. The pair fixes the
    // limit to the byte: a file of exactly 12 MiB shows the view at once, a smaller one waits for
    // the delay.
    const struct {
        QString name;
        qint64 size;
        bool atOnce;
    } cases[] = {{QStringLiteral("large.png"), 12'582'912, true}, {QStringLiteral("small.png"), 12'582'911, false}};
    for (const auto& c : cases) {
        // The size comes from the file on disk and the bytes from the fixture's map, so a file of
        // 12 MiB still decodes quickly as a picture of one pixel.
        const QUrl url = f.add(c.name, "1x1");
        QFile sparse(url.toLocalFile());
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        // Sets the length without writing the content, which keeps the test quick.
        ASSERT_TRUE(sparse.resize(c.size));
        sparse.close();

        std::vector<Stage> stages;
        // Notes a stage only when it differs from the last one, so a stage published more than
        // once counts once.
        const PublishedSubscription subscription = f.coordinator->presentation.subscribe([&](const auto& value) {
            if (value && (stages.empty() || stages.back() != value->stage))
                stages.push_back(value->stage);
        });
        f.coordinator->open(url);
        // The event loop has not run since open, so the view has to be shown within the call
        // itself, before any reading starts.
        if (c.atOnce) {
            ASSERT_TRUE(f.coordinator->presentation.get());
            EXPECT_EQ(*f.coordinator->presentation.get(),
                      (NiltDocumentLoadingPresentation{c.name, Stage::preparing, {}}));
        } else {
            EXPECT_FALSE(f.coordinator->presentation.get());
        }
        ASSERT_TRUE(f.waitUntilIdle());
        // The large file passes through the stages in this order, with none left out. The small
        // one is expected to land within the usual delay and so shows none.
        if (c.atOnce)
            EXPECT_EQ(stages,
                      (std::vector<Stage>{Stage::preparing, Stage::reading, Stage::decodingImage, Stage::finishing}));
        else
            EXPECT_TRUE(stages.empty());
    }
}

TEST(ExternalDocumentOpenCoordinator, AWebLocationFileBecomesAFigmaRequestOnlyWhenAlone)
{
    OpenFixture f;
    f.coordinator->attach(f.viewModel);
    // The capitals show that the extension is matched whatever its case. The bytes do not matter,
    // since the link comes from the fixture's service.
    const QUrl link = f.add(QStringLiteral("Design.WEBLOC"), "plist");
    const QUrl text = f.add(QStringLiteral("notes.txt"), "text");
    f.figmaLink = QStringLiteral("https://www.figma.com/design/abc/Name");

    // The other file cannot be opened either, yet its presence is enough to keep the link from
    // being followed.
    f.coordinator->enqueue({link, text});
    EXPECT_FALSE(f.coordinator->figmaLinkImportRequest.get());

    const QUrl slow = f.add(QStringLiteral("slow.png"), "1x1");
    // Keeps an ordinary open running while the link arrives, to show that the link takes its
    // place.
    f.gate->hold(slow.toLocalFile());
    f.coordinator->open(slow);
    QTest::qWait(20);
    f.coordinator->enqueue({link});
    const auto request = f.coordinator->figmaLinkImportRequest.get();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->canonicalURL, *f.figmaLink);
    EXPECT_FALSE(request->id.isNull());
    // The running open is given up at once, although its read has not ended.
    EXPECT_FALSE(f.coordinator->isLoading());
    EXPECT_EQ(f.activations, 1);
    f.gate->release(slow.toLocalFile());
    (&ImageEditorWorkerPools::fileReads())->waitForDone();
    QTest::qWait(20);
    // The read ended after its open had been given up, so its picture went to no window.
    EXPECT_TRUE(f.installed.empty());

    // As with keyboard focus, only the id of the standing request clears it.
    f.coordinator->consumeFigmaLinkImportRequest(QUuid::createUuid());
    EXPECT_TRUE(f.coordinator->figmaLinkImportRequest.get());
    f.coordinator->consumeFigmaLinkImportRequest(request->id);
    EXPECT_FALSE(f.coordinator->figmaLinkImportRequest.get());

    // A location file without such a link makes no request and does not bring the editor forward,
    // so the count stays at one.
    f.figmaLink.reset();
    f.coordinator->enqueue({link});
    EXPECT_FALSE(f.coordinator->figmaLinkImportRequest.get());
    EXPECT_EQ(f.activations, 1);
}

} // namespace
} // namespace nilt
