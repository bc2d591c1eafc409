/*
 * Saves, copies, opens, reverts and reveals projects through a view model, with real files in
 * temporary directories, then checks what a user would notice: the window's file URL, the status
 * line, the history and whether changes count as unsaved. A save moves the URL and the baseline
 * that later edits are judged against, while a copy moves neither. Opens and reverts read the file
 * back, some of them on worker threads, so those tests must turn the event loop before they look
 * at the result. File panels and confirmations are answered by a scripted presenter, and writers
 * and registrars are passed in where a test needs a failure or a record. The last tests go below
 * the view model to the plain file reads and writes.
 */
#include "ProjectFilesTestSupport.h"
#include "support/EventLoopSupport.h"

#include "app/ImageEditorProjectFileOperations.h"
#include "document/ImageEditorLayerComp.h"
#include "document/project/ImageEditorProjectEncoding.h"
#include "document/project/ProjectStreamedObjectReader.h"
#include "editor/project/ImageEditorProjectEncodedImageCache.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "editor/work/ImageEditorWorkerPools.h"
#include "formats/project/ImageEditorProjectContentCheckpoint.h"
#include "formats/project/ImageEditorProjectFileIO.h"
#include "platform/AtomicFileWriting.h"
#include "platform/L10n.h"
#include "platform/LargeImageBuffer.h"
#include "platform/LettingGo.h"
#include "project/ImageEditorProjectUnsavedChanges.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <future>
#include <limits>
#include <memory>
#include <optional>

#include <sys/stat.h>

namespace nilt {
namespace {

// Gives an empty array both for an empty file and for one that cannot be opened. Two unreadable
// files would therefore compare equal, so a test that needs the file to exist has to check for
// content as well.
QByteArray fileBytes(const QUrl& url)
{
    QFile file(url.toLocalFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Histories are compared by title and order alone, so entry ids and snapshots play no part in
// these comparisons.
std::vector<QString> historyTitles(const ImageEditorDocument& document)
{
    std::vector<QString> titles;
    for (const ImageEditorHistoryEntry& entry : document.history)
        titles.push_back(entry.title);
    return titles;
}

// Keeps the URLs handed to the recent-documents hook. The closure captures the shared list rather
// than the struct, so a registrar held by a read still under way stays valid by itself, and the
// const method can still append because only the pointer is const.
struct RecordingRegistrar {
    std::shared_ptr<std::vector<QUrl>> urls = std::make_shared<std::vector<QUrl>>();
    ImageEditorRecentDocumentRegistrar registrar() const
    {
        return [urls = urls](const QUrl& url) { urls->push_back(url); };
    }
};

// Fails without touching the disk. Its reason must turn up word for word inside the localized
// status text, which shows that the writer's error is passed on to the user.
const ImageEditorProjectDataWriter failingWriter = [](const QByteArray&, const QUrl&) -> std::expected<void, QString> {
    return std::unexpected(QStringLiteral("disk full"));
};

TEST(ProjectSave, WritesTheFileThenTakesItAsTheBaseline)
{
    test::ProjectFixture fixture;
    fixture.renameSelectedLayer(QStringLiteral("edited"));
    ASSERT_TRUE(hasUnsavedChanges(fixture.viewModel));
    const RecordingRegistrar recent;
    // The URL is spelled with a detour on purpose: the window and the recent list must both end up
    // with the plain work.niltproject. The sub folder is made because POSIX resolves "sub" before
    // "..", so a path used as spelled would fail without it.
    const QUrl url = fixture.fileURL(QStringLiteral("./sub/../work.niltproject"));
    QDir(fixture.dir.path()).mkdir(QStringLiteral("sub"));

    ASSERT_TRUE(writeProject(fixture.viewModel, url, {}, recent.registrar()));
    const QUrl standardized = fixture.fileURL(QStringLiteral("work.niltproject"));
    EXPECT_EQ(fixture.viewModel.documentLevel.currentProjectURL.get(), standardized);
    EXPECT_EQ(*recent.urls, std::vector<QUrl>{standardized});
    EXPECT_EQ(fixture.status(),
              L10n::format(QStringLiteral("imageEditor.status.projectSaved"), QStringLiteral("work.niltproject")));
    // Ties the baseline to the bytes on disk: the digest kept by the save state must be that of
    // the file just written, or the unsaved-changes answer below would rest on something else.
    EXPECT_EQ(projectEncodingDigest(fileBytes(standardized)),
              fixture.viewModel.documentLevel.projectSaveState.dataDigest);
    EXPECT_FALSE(hasUnsavedChanges(fixture.viewModel));
}

// A view model that goes while its save is being written waits for the
// write, so the file is whole; whoever waits for the save hears, on a later
// turn, that it did not land.
TEST(ProjectSave, AViewModelGoingDuringABackgroundSaveWaitsForTheWrite)
{
    QTemporaryDir dir;
    const QUrl url = QUrl::fromLocalFile(dir.filePath(QStringLiteral("going.niltproject")));
    // Starts with no permits, so the writer stops at acquire until the test lets it go. That keeps
    // the save in flight for as long as the test needs it.
    auto gate = std::make_shared<QSemaphore>();
    // A shared_ptr runs its deleter even when it holds null, so this works as a scope guard that
    // adds 100 permits when the test's outer scope ends. The permit the save itself uses is the
    // single one released at the end of the inner block.
    const std::shared_ptr<void> release(nullptr, [gate](void*) { gate->release(100); });
    const auto heldWriter = [gate](const QByteArray& data, const QUrl& target) {
        gate->acquire();
        return writeFileAtomically(data, target);
    };
    // Declared outside the inner block because the completion captures it by reference and runs
    // after the view model is gone.
    std::optional<bool> outcome;
    QByteArray expected;
    {
        test::ProjectFixture fixture;
        // The reference bytes are encoded before the save begins, while the document is still at
        // hand. Afterwards the view model no longer exists to be asked.
        const auto synchronous = projectData(fixture.viewModel, cachedPNGImageEncoder());
        ASSERT_TRUE(synchronous);
        expected = *synchronous;
        // Needed before the save: a writer run on this thread would wait at the gate for a permit
        // that this same thread gives only further down, and the test would hang.
        ImageEditorBackgroundWork::setRunsInBackground(fixture.viewModel, true);
        ASSERT_TRUE(writeProject(
            fixture.viewModel, url, heldWriter, [](const QUrl&) {}, [&](bool written) { outcome = written; }));
        ASSERT_TRUE(ImageEditorBackgroundWork::isRunningWorkThatMustLand(fixture.viewModel));
        // Opens the gate just before the fixture is destroyed, so the write may still be running
        // when the destructor starts. A whole file right after the block then means that the
        // destructor waited for it.
        gate->release();
    }
    EXPECT_EQ(fileBytes(url), expected);
    EXPECT_FALSE(outcome.has_value()) << "heard only on a later turn";
    ASSERT_TRUE(test::waitUntil([&] { return outcome.has_value(); }));
    EXPECT_FALSE(*outcome);
}

TEST(ProjectSave, AFailedWriteKeepsFileURLAndBaseline)
{
    test::ProjectFixture fixture;
    const QUrl url = fixture.fileURL(QStringLiteral("kept.niltproject"));
    ASSERT_TRUE(writeProject(fixture.viewModel, url, {}, [](const QUrl&) {}));
    const QByteArray before = fileBytes(url);
    fixture.renameSelectedLayer(QStringLiteral("edited"));
    const RecordingRegistrar recent;

    // The target is another file than the window's own, so a URL or recent entry set before the
    // write succeeded would show up as other.niltproject.
    EXPECT_FALSE(writeProject(fixture.viewModel, fixture.fileURL(QStringLiteral("other.niltproject")), failingWriter,
                              recent.registrar()));
    EXPECT_EQ(fixture.status(), L10n::format(QStringLiteral("imageEditor.status.projectSaveFailedWithReason"),
                                             QStringLiteral("disk full")));
    EXPECT_EQ(fixture.viewModel.documentLevel.currentProjectURL.get(), url);
    EXPECT_TRUE(recent.urls->empty());
    EXPECT_TRUE(hasUnsavedChanges(fixture.viewModel)) << "the baseline is still the saved file";
    EXPECT_EQ(fileBytes(url), before);
}

TEST(ProjectSave, ADocumentThatCannotBeEncodedWritesNothing)
{
    test::ProjectFixture fixture;
    fixture.viewModel.document.modify([](ImageEditorDocument& document) {
        // JSON has no number for infinity, so this one value makes the document impossible to
        // encode. The save must then leave neither a file nor a URL on the window.
        document.layers.editFront().opacity = std::numeric_limits<double>::infinity();
    });
    const QUrl url = fixture.fileURL(QStringLiteral("never.niltproject"));
    EXPECT_FALSE(writeProject(fixture.viewModel, url, {}, [](const QUrl&) {}));
    EXPECT_FALSE(QFile::exists(url.toLocalFile()));
    EXPECT_FALSE(fixture.viewModel.documentLevel.currentProjectURL.get());
}

TEST(ProjectSave, SaveUsesTheWindowsFileAndSaveAsAlwaysAsks)
{
    test::ProjectFixture fixture;
    test::ScriptedPresenter presenter;
    const QUrl first = fixture.fileURL(QStringLiteral("first.niltproject"));
    // Answers are used up one per panel, and a panel that finds none waiting counts as cancelled.
    // The cancel cases further down rely on the list having run empty, so a spare answer left here
    // would change them.
    presenter.panelAnswers.push_back(first);
    std::optional<bool> result;
    saveProject(fixture.viewModel, [&](bool written) { result = written; });
    ASSERT_EQ(presenter.savePanels.size(), 1u);
    EXPECT_EQ(presenter.savePanels[0].proposedFileName, QStringLiteral("photo.niltproject"));
    EXPECT_EQ(presenter.savePanels[0].allowedFileExtensions, QStringList{QStringLiteral("niltproject")});
    EXPECT_EQ(result, true);

    fixture.renameSelectedLayer(QStringLiteral("edited"));
    // The window has its file by now, so no answer is queued. The panel count staying at one
    // proves that the save went straight to first.niltproject.
    saveProject(
        fixture.viewModel, [&](bool written) { result = written; }, {}, [](const QUrl&) {});
    EXPECT_EQ(presenter.savePanels.size(), 1u) << "a window with a file saves without a panel";
    EXPECT_FALSE(hasUnsavedChanges(fixture.viewModel));

    const QUrl second = fixture.fileURL(QStringLiteral("second.niltproject"));
    presenter.panelAnswers.push_back(second);
    saveProjectAs(fixture.viewModel);
    EXPECT_EQ(presenter.savePanels.size(), 2u);
    EXPECT_EQ(fixture.viewModel.documentLevel.currentProjectURL.get(), second);

    saveProjectAs(fixture.viewModel); // cancelled
    EXPECT_EQ(fixture.viewModel.documentLevel.currentProjectURL.get(), second);
    // Forgets the earlier true, so the false checked below can only come from this call. Dropping
    // the URL makes a plain save ask for a place again, and with no answer left that panel is
    // cancelled.
    result.reset();
    fixture.viewModel.documentLevel.setCurrentProjectURL(std::nullopt);
    saveProject(fixture.viewModel, [&](bool written) { result = written; });
    EXPECT_EQ(result, false) << "a cancelled panel completes with false";
}

TEST(ProjectSave, WithoutAPresenterThePanelCompletesUnwritten)
{
    test::ProjectFixture fixture;
    std::optional<bool> result;
    // No presenter exists in this test. The completion must still be called, and before the
    // function returns, since the result is checked at once; a caller waiting on the save would
    // otherwise never hear.
    presentSaveProjectPanel(fixture.viewModel, [&](bool written) { result = written; });
    EXPECT_EQ(result, false);
}

TEST(ProjectCopy, WritesElsewhereAndLeavesTheWindowAlone)
{
    test::ProjectFixture fixture;
    const QUrl own = fixture.fileURL(QStringLiteral("own.niltproject"));
    ASSERT_TRUE(writeProject(fixture.viewModel, own, {}, [](const QUrl&) {}));
    const QByteArray ownBytes = fileBytes(own);
    fixture.renameSelectedLayer(QStringLiteral("edited"));

    // The same file under another spelling. The refusal has to compare standardized paths, and the
    // bytes must stay as they were although the document has been edited since, so an overwrite
    // would be noticed.
    EXPECT_FALSE(writeProjectCopy(fixture.viewModel, fixture.fileURL(QStringLiteral("./own.niltproject"))));
    EXPECT_EQ(fixture.status(), L10n::string(QStringLiteral("imageEditor.status.projectCopySameDestination")));
    EXPECT_EQ(fileBytes(own), ownBytes);

    const QUrl copy = fixture.fileURL(QStringLiteral("copy.niltproject"));
    ASSERT_TRUE(writeProjectCopy(fixture.viewModel, copy));
    EXPECT_EQ(fixture.status(),
              L10n::format(QStringLiteral("imageEditor.status.projectCopySaved"), QStringLiteral("copy.niltproject")));
    // An unreadable file also reads as empty here, so this shows both that the copy exists and
    // that it has content.
    EXPECT_FALSE(fileBytes(copy).isEmpty());
    EXPECT_EQ(fixture.viewModel.documentLevel.currentProjectURL.get(), own);
    EXPECT_TRUE(hasUnsavedChanges(fixture.viewModel)) << "a copy does not move the baseline";

    EXPECT_FALSE(writeProjectCopy(fixture.viewModel, fixture.fileURL(QStringLiteral("c2.niltproject")), failingWriter));
    EXPECT_EQ(fixture.status(), L10n::format(QStringLiteral("imageEditor.status.projectCopyFailedWithReason"),
                                             QStringLiteral("disk full")));
}

TEST(ProjectFileNames, ProposedNames)
{
    // One naming case: the image's source name, the window's project file if it has one, and the
    // names expected for a save and for a copy.
    struct Case {
        QString sourceName;
        std::optional<QString> projectFile;
        QString proposed;
        QString copy;
    };
    // Passing the placeholder as its own argument leaves the localized copy name with "%1" still
    // in it. Each case below fills that pattern, so the expected names hold in whatever language
    // the test runs.
    const QString copyOf = L10n::format(QStringLiteral("imageEditor.project.copyFilename"), QStringLiteral("%1"));
    // Names are trimmed and lose only their last extension: " archive.tar.gz " gives archive.tar.
    // A blank name falls back to "image", and the leading dot of ".hidden" does not count as an
    // extension. In the last case the copy is named after the project file, "Old Work", while the
    // save name still follows the source, "x".
    const std::vector<Case> cases{
        {QStringLiteral("photo.png"), std::nullopt, QStringLiteral("photo.niltproject"),
         copyOf.arg(QStringLiteral("photo")) + QStringLiteral(".niltproject")},
        {QStringLiteral("   "), std::nullopt, QStringLiteral("image.niltproject"),
         copyOf.arg(QStringLiteral("image")) + QStringLiteral(".niltproject")},
        {QStringLiteral(" archive.tar.gz "), std::nullopt, QStringLiteral("archive.tar.niltproject"),
         copyOf.arg(QStringLiteral("archive.tar")) + QStringLiteral(".niltproject")},
        {QStringLiteral(".hidden"), std::nullopt, QStringLiteral(".hidden.niltproject"),
         copyOf.arg(QStringLiteral(".hidden")) + QStringLiteral(".niltproject")},
        {QStringLiteral("x"), QStringLiteral("Old Work.weskproject"), QStringLiteral("x.niltproject"),
         copyOf.arg(QStringLiteral("Old Work")) + QStringLiteral(".niltproject")},
    };
    for (const Case& c : cases) {
        test::ProjectFixture fixture;
        fixture.viewModel.document.modify([&](ImageEditorDocument& document) { document.sourceName = c.sourceName; });
        if (c.projectFile)
            fixture.viewModel.documentLevel.setCurrentProjectURL(fixture.fileURL(*c.projectFile));
        EXPECT_EQ(defaultProjectFileName(fixture.viewModel), c.proposed) << c.sourceName.toStdString();
        EXPECT_EQ(defaultProjectCopyFileName(fixture.viewModel), c.copy) << c.sourceName.toStdString();
    }
}

TEST(ProjectOpen, OpensAFileWithOneEntryMoreAndUnchanged)
{
    test::ProjectFixture fixture;
    fixture.renameSelectedLayer(QStringLiteral("saved name"));
    const QUrl url = fixture.fileURL(QStringLiteral("doc.json"));
    ASSERT_TRUE(writeProject(fixture.viewModel, url, {}, [](const QUrl&) {}));
    const std::vector<QString> savedTitles = historyTitles(fixture.doc());
    fixture.renameSelectedLayer(QStringLiteral("later name"));
    // With the URL cleared and the layer renamed, the name and URL checked after the open can only
    // have come from the open itself.
    fixture.viewModel.documentLevel.setCurrentProjectURL(std::nullopt);

    ASSERT_TRUE(openProjectFile(fixture.viewModel, fileBytes(url), url));
    std::vector<QString> expected = savedTitles;
    expected.push_back(L10n::string(QStringLiteral("imageEditor.history.projectOpen")));
    EXPECT_EQ(historyTitles(fixture.doc()), expected);
    EXPECT_EQ(fixture.selectedLayerName(), QStringLiteral("saved name"));
    EXPECT_EQ(fixture.viewModel.documentLevel.currentProjectURL.get(), url);
    EXPECT_EQ(fixture.status(),
              L10n::format(QStringLiteral("imageEditor.status.projectOpened"), QStringLiteral("doc.json")));
    // Opening starts a new undo line: steps recorded for the replaced document must not be applied
    // to the one just opened.
    EXPECT_TRUE(fixture.viewModel.undoStack.empty());
    // Entries read from the file need a snapshot under their id just as the new open entry does,
    // so the loop covers the whole history and not only its end.
    for (const ImageEditorHistoryEntry& entry : fixture.doc().history)
        EXPECT_TRUE(fixture.viewModel.historySnapshots.contains(entry.id));
    EXPECT_FALSE(hasUnsavedChanges(fixture.viewModel));
}

// A file just opened is the file that was read: the window's check after
// the open, and any question before the first edit, encode neither the
// document nor its baseline (opening 10,000 layers spent its workers
// encoding the record again). The first edit is judged by content as ever.
TEST(ProjectOpen, AFileJustOpenedIsUnchangedWithoutAnEncode)
{
    // The file comes from a separate view model and carries a changed pixel and a selection, so
    // the opened document has a bitmap and a selection that really went through encoding and
    // decoding.
    test::ProjectFixture source;
    source.viewModel.document.modify([](ImageEditorDocument& document) {
        QImage bitmap = document.layers.front().image.bitmap;
        bitmap.setPixelColor(0, 0, Qt::green);
        document.layers.editFront().image.bitmap = bitmap;
    });
    source.viewModel.document.modify(
        [](ImageEditorDocument& document) { document.selection = ImageEditorSelection::fromRect(QRectF(1, 1, 2, 2)); });
    const auto data = projectData(source.viewModel, defaultProjectImageEncoder());
    ASSERT_TRUE(data);

    test::ProjectFixture fixture;
    ASSERT_TRUE(openProjectFile(fixture.viewModel, *data, fixture.fileURL(QStringLiteral("opened.niltproject"))));
    // The counter runs on through the process and has already counted the encode that made the
    // file, so only differences from this point mean anything.
    const std::int64_t before = ImageEditorProjectEncoding::encodingsBegun();
    // The check is made on this thread and then run on another, as a background check would be,
    // with get() waiting for its answer. It must say "unchanged" while the encoding count stays
    // still.
    EXPECT_EQ(std::async(std::launch::async, unsavedChangesCheck(fixture.viewModel)).get(), std::optional(false));
    EXPECT_FALSE(hasUnsavedChanges(fixture.viewModel));
    EXPECT_EQ(ImageEditorProjectEncoding::encodingsBegun() - before, 0);

    // Kept so that the same selection can be put back. Clearing it must count as a change and
    // restoring it must not, which shows that the answer follows the content and not the number of
    // edits made.
    const std::optional<ImageEditorSelection> opened = fixture.doc().selection;
    fixture.viewModel.document.modify([](ImageEditorDocument& document) { document.selection.reset(); });
    EXPECT_EQ(std::async(std::launch::async, unsavedChangesCheck(fixture.viewModel)).get(), std::optional(true));
    fixture.viewModel.document.modify([&](ImageEditorDocument& document) { document.selection = opened; });
    EXPECT_FALSE(hasUnsavedChanges(fixture.viewModel));
    fixture.renameSelectedLayer(QStringLiteral("renamed"));
    EXPECT_EQ(std::async(std::launch::async, unsavedChangesCheck(fixture.viewModel)).get(), std::optional(true));
    EXPECT_GT(ImageEditorProjectEncoding::encodingsBegun() - before, 0) << "edits are judged by their encoding";
}

TEST(ProjectOpen, AFileThatIsNotAProjectChangesNothing)
{
    test::ProjectFixture fixture;
    const QUrl url = fixture.fileURL(QStringLiteral("own.niltproject"));
    ASSERT_TRUE(writeProject(fixture.viewModel, url, {}, [](const QUrl&) {}));
    // A copy of the whole document, so the comparison in the loop catches a failed open that
    // replaced any part of it and not just its layers.
    const ImageEditorDocument before = fixture.doc();

    // Three ways of not being a project: text that is no JSON, valid JSON with nothing of a
    // project in it, and no bytes at all.
    for (const QByteArray& data : {QByteArrayLiteral("not json"), QByteArrayLiteral("{}"), QByteArray()}) {
        EXPECT_FALSE(openProjectFile(fixture.viewModel, data, fixture.fileURL(QStringLiteral("bad.niltproject"))));
        // Formatting with an empty reason leaves the fixed start of the message. The prefix test
        // then accepts whatever reason follows, which differs between the three inputs.
        EXPECT_TRUE(fixture.status().startsWith(
            L10n::format(QStringLiteral("imageEditor.status.projectOpenFailedWithReason"), QString())))
            << fixture.status().toStdString();
        EXPECT_EQ(fixture.doc(), before);
        EXPECT_EQ(fixture.viewModel.documentLevel.currentProjectURL.get(), url);
    }
}

// A save cut short or with a zeroed tail is named and called damaged, never
// told in the parser's words (its offset lies past a zeroed file's end).
TEST(ProjectOpen, ADamagedFileIsNamedAndCalledDamaged)
{
    test::ProjectFixture fixture;
    const QUrl url = fixture.fileURL(QStringLiteral("own.niltproject"));
    ASSERT_TRUE(writeProject(fixture.viewModel, url, {}, [](const QUrl&) {}));
    const QByteArray whole = fileBytes(url);
    QByteArray zeroedTail = whole;
    // Only the second half is zeroed and the length stays the same, so the size gives nothing
    // away. For 1001 bytes, the first 500 are kept and the other 501 become zero.
    std::fill(zeroedTail.begin() + zeroedTail.size() / 2, zeroedTail.end(), '\0');
    // From coarse to slight: half the file, all but its last byte, the zeroed tail, and a whole
    // file with one bracket too many. Each must give the same message, even where a single byte is
    // wrong.
    const QByteArray damaged[] = {whole.first(whole.size() / 2), whole.first(whole.size() - 1), zeroedTail,
                                  whole + "]"};
    // Built from the inside out: the damaged text is wrapped with the file's name, and that
    // becomes the reason in the general message. The full text is compared, so parser wording
    // added anywhere would fail.
    const QString expected =
        L10n::format(QStringLiteral("imageEditor.status.projectOpenFailedWithReason"),
                     L10n::format(QStringLiteral("imageEditor.open.namedReason"), QStringLiteral("cut.niltproject"),
                                  L10n::string(QStringLiteral("imageEditor.project.error.damaged"))));
    for (const QByteArray& data : damaged) {
        EXPECT_FALSE(openProjectFile(fixture.viewModel, data, fixture.fileURL(QStringLiteral("cut.niltproject"))));
        EXPECT_EQ(fixture.status().toStdString(), expected.toStdString()) << data.size();
    }
}

TEST(ProjectOpen, OpenRecentReadsOtherFilesAsProjectsOffTheMainThread)
{
    test::ProjectFixture fixture;
    fixture.renameSelectedLayer(QStringLiteral("saved"));
    // An extension the external open does not know, so the file is read as a project. It is
    // written as a copy to keep this URL off the window until the open sets it.
    const QUrl url = fixture.fileURL(QStringLiteral("doc.project-backup"));
    ASSERT_TRUE(writeProjectCopy(fixture.viewModel, url));
    fixture.renameSelectedLayer(QStringLiteral("later"));

    const RecordingRegistrar recent;
    openRecentDocument(fixture.viewModel, url, {}, recent.registrar());
    EXPECT_EQ(fixture.selectedLayerName(), QStringLiteral("later")) << "the read has not come back yet";
    // The registrar is called only once the file has been opened, so a filled list is the sign
    // that the background read has landed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recent.urls->empty(); }, test::eventTimeoutMs));
    EXPECT_EQ(fixture.selectedLayerName(), QStringLiteral("saved"));
    EXPECT_EQ(fixture.viewModel.documentLevel.currentProjectURL.get(), url);

    std::vector<QUrl> handled;
    // The upper-case extension checks that the kind is recognised whatever its case. The handler
    // is called before openRecentDocument returns, so nothing has to be waited for.
    const QUrl image = fixture.fileURL(QStringLiteral("picture.PNG"));
    openRecentDocument(fixture.viewModel, image, [&](const QUrl& u) { handled.push_back(u); });
    EXPECT_EQ(handled, std::vector<QUrl>{image}) << "a kind the external open knows goes to it";
    EXPECT_TRUE(routesToExternalDocumentOpen(fixture.fileURL(QStringLiteral("a.niltproject"))));
    EXPECT_FALSE(routesToExternalDocumentOpen(fixture.fileURL(QStringLiteral("a.txt"))));

    const QUrl missing = fixture.fileURL(QStringLiteral("missing.bak"));
    // A reader is passed in here, and the failure is checked straight after the call without
    // turning the event loop.
    openRecentDocument(fixture.viewModel, missing, {}, recent.registrar(),
                       [](const QUrl& u) { return ImageEditorProjectFileIO::readFile(u); });
    EXPECT_TRUE(fixture.status().startsWith(
        L10n::format(QStringLiteral("imageEditor.status.projectOpenFailedWithReason"), QString())));
    // Still the one entry from the successful open: a file that could not be read is not added to
    // the recent documents.
    EXPECT_EQ(recent.urls->size(), 1u);
}

TEST(ProjectOpen, TheOpenPanelAsksBeforeReplacingWithAFileOfNoKnownKind)
{
    test::ProjectFixture fixture;
    test::ScriptedPresenter presenter;
    fixture.renameSelectedLayer(QStringLiteral("saved"));
    const QUrl url = fixture.fileURL(QStringLiteral("doc.old"));
    ASSERT_TRUE(writeProjectCopy(fixture.viewModel, url));
    fixture.renameSelectedLayer(QStringLiteral("later"));

    presenter.panelAnswers.push_back(url);
    std::function<void()> pending;
    // The guard only stores the continuation, like a question still on screen. Nothing may be read
    // into the window until the test calls it.
    presentOpenProjectPanel(fixture.viewModel, [&](std::function<void()> continuation) { pending = continuation; });
    ASSERT_EQ(presenter.openPanels.size(), 1u);
    const QStringList& offered = presenter.openPanels[0].allowedFileExtensions;
    for (const char* extension : {"niltproject", "weskproject", "json", "psd", "png", "svg"})
        EXPECT_TRUE(offered.contains(QLatin1String(extension))) << extension;
    EXPECT_EQ(presenter.openPanels[0].prompt, L10n::string(QStringLiteral("imageEditor.action.fileOpenConfirm")));
    ASSERT_TRUE(pending) << "the replacement question comes first";
    EXPECT_EQ(fixture.selectedLayerName(), QStringLiteral("later"));

    // Stands for the user agreeing. The read then goes on in the background, so the new layer name
    // has to be waited for.
    pending();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return fixture.selectedLayerName() == QStringLiteral("saved"); }, test::eventTimeoutMs));
    EXPECT_EQ(fixture.viewModel.documentLevel.currentProjectURL.get(), url);
}

TEST(ProjectOpen, RestoresTheSamplerSettingsOrTheirDefaults)
{
    test::ProjectFixture fixture;
    fixture.viewModel.readouts.selectedColorSamplerReadoutMode = ImageEditorColorSamplerReadoutMode::cmyk;
    fixture.viewModel.readouts.selectedColorSamplerSampleSize = ImageEditorColorSamplerSampleSize::fiveByFive;
    std::vector<ImageEditorColorSamplerPoint> points;
    // Six points for a limit of four. (6, 1) lies on the right edge and is dropped first, then (0,
    // 0), (1, 1), (2, 2) and (3, 3) fill the four places, and (5, 3.5) is left over.
    for (const QPointF& p :
         {QPointF(0, 0), QPointF(6, 1), QPointF(1, 1), QPointF(2, 2), QPointF(3, 3), QPointF(5, 3.5)})
        points.push_back(ImageEditorColorSamplerPoint{QUuid::createUuid(), p, {}});
    // Gives (2, 2) the id of (1, 1). On opening, the first of the two keeps the id and the second
    // gets a new one. With (6, 1) gone they stand at places 1 and 2 of the restored list.
    points[3].id = points[2].id;
    fixture.viewModel.colors.colorSamplerPoints = points;
    const QUrl url = fixture.fileURL(QStringLiteral("samplers.niltproject"));
    ASSERT_TRUE(writeProject(fixture.viewModel, url, {}, [](const QUrl&) {}));
    fixture.viewModel.colors.colorSamplerPoints = {};
    fixture.viewModel.readouts.selectedColorSamplerReadoutMode = ImageEditorColorSamplerReadoutMode::rgb;

    ASSERT_TRUE(openProjectFile(fixture.viewModel, fileBytes(url), url));
    EXPECT_EQ(fixture.viewModel.readouts.selectedColorSamplerReadoutMode.get(),
              ImageEditorColorSamplerReadoutMode::cmyk);
    EXPECT_EQ(fixture.viewModel.readouts.selectedColorSamplerSampleSize.get(),
              ImageEditorColorSamplerSampleSize::fiveByFive);
    const std::vector<ImageEditorColorSamplerPoint>& restored = fixture.viewModel.colors.colorSamplerPoints.get();
    ASSERT_EQ(restored.size(), 4u) << "the point on the right edge is outside; four at most";
    EXPECT_EQ(restored[0].id, points[0].id);
    EXPECT_EQ(restored[1].point, QPointF(1, 1));
    EXPECT_EQ(restored[1].id, points[2].id);
    EXPECT_EQ(restored[2].point, QPointF(2, 2));
    EXPECT_NE(restored[2].id, points[2].id) << "a repeated id gets a new one";
    EXPECT_EQ(restored[3].point, QPointF(3, 3));
    // The dropped points and the new id come from opening the file, not from an edit, so the
    // document must still count as unchanged.
    EXPECT_FALSE(hasUnsavedChanges(fixture.viewModel));
}

TEST(ProjectRevert, ReloadsTheWindowsFileWithoutANewEntry)
{
    test::ProjectFixture fixture;
    test::ScriptedPresenter presenter;
    revertProject(fixture.viewModel);
    EXPECT_TRUE(presenter.confirmations.empty()) << "no file, no question";
    EXPECT_EQ(fixture.status(), L10n::string(QStringLiteral("imageEditor.status.projectRevertUnavailable")));

    const QUrl url = fixture.fileURL(QStringLiteral("rev.niltproject"));
    ASSERT_TRUE(writeProject(fixture.viewModel, url, {}, [](const QUrl&) {}));
    // Taken right after the save. The revert must bring back exactly these titles, whereas an open
    // would add one of its own.
    const std::vector<QString> savedTitles = historyTitles(fixture.doc());
    fixture.renameSelectedLayer(QStringLiteral("edited"));

    presenter.confirmationAnswers.push_back(false);
    revertProject(fixture.viewModel);
    EXPECT_EQ(fixture.selectedLayerName(), QStringLiteral("edited")) << "cancel changes nothing";

    presenter.confirmationAnswers.push_back(true);
    revertProject(fixture.viewModel);
    // The confirmed revert reads the file in the background, so the test waits for the edited name
    // to go before it looks at the rest.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return fixture.selectedLayerName() != QStringLiteral("edited"); }, test::eventTimeoutMs));
    EXPECT_EQ(historyTitles(fixture.doc()), savedTitles);
    EXPECT_EQ(fixture.viewModel.documentLevel.currentProjectURL.get(), url);
    EXPECT_EQ(fixture.status(),
              L10n::format(QStringLiteral("imageEditor.status.projectReverted"), QStringLiteral("rev.niltproject")));
    EXPECT_FALSE(hasUnsavedChanges(fixture.viewModel));

    fixture.renameSelectedLayer(QStringLiteral("edited again"));
    // With the file gone the reload can only fail. The window must then keep its edits and its
    // URL, so that nothing is lost and the document can still be saved to the same place.
    ASSERT_TRUE(QFile::remove(url.toLocalFile()));
    EXPECT_FALSE(reloadProjectFromFile(fixture.viewModel));
    EXPECT_TRUE(fixture.status().startsWith(
        L10n::format(QStringLiteral("imageEditor.status.projectRevertFailedWithReason"), QString())));
    EXPECT_EQ(fixture.selectedLayerName(), QStringLiteral("edited again"));
    EXPECT_EQ(fixture.viewModel.documentLevel.currentProjectURL.get(), url);
}

// Bitmaps decoded twice are two bitmaps: the document with `other`'s layer
// images and masks wherever they hold the same pixels.
ImageEditorDocument withBitmapsOf(ImageEditorDocument document, const ImageEditorDocument& other)
{
    const auto same = [](const PlatformImage& a, const PlatformImage& b) {
        return a.size == b.size && a.bitmap == b.bitmap;
    };
    // Stops at the shorter list. Extra layers on either side are left as they are, so a wrong
    // layer count still fails the comparison that follows.
    for (std::size_t i = 0; i < std::min(document.layers.size(), other.layers.size()); ++i) {
        const ImageEditorLayer& theirs = other.layers[i];
        // An image is shared only when its pixels match. One that was decoded differently keeps
        // its own bitmap and so still makes the documents unequal.
        if (same(document.layers[i].image, theirs.image))
            document.layers.edit(i).image = theirs.image;
        if (document.layers[i].mask && theirs.mask && same(*document.layers[i].mask, *theirs.mask))
            document.layers.edit(i).mask = theirs.mask;
    }
    return document;
}

// Revert and reload read the window's file as an open does, a layer at a
// time, and land the document an open of the file gives (less the open's
// history entry).
TEST(ProjectRevert, ReadsTheFileALayerAtATimeAndLandsWhatAnOpenGives)
{
    test::ProjectFixture fixture;
    test::ScriptedPresenter presenter;
    fixture.viewModel.document.modify([](ImageEditorDocument& d) {
        // Layers 0 and 2 get a mask and layer 3 a shadow, so the reader meets layers with and
        // without these parts next to each other.
        for (int i = 0; i < 4; ++i) {
            ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Layer %1").arg(i), QSizeF(6, 4));
            layer.image = test::solidImage(6, 4);
            if (i % 2 == 0)
                layer.setMask(test::solidImage(6, 4));
            layer.style.edit().shadowEnabled = i == 3;
            d.layers.push_back(std::move(layer));
        }
        // Added last because the comp is made from the document as it stands, and the new layers
        // have to be in it by then.
        d.layerComps.push_back(ImageEditorLayerComp::make(QStringLiteral("Comp"), d));
    });
    const QUrl url = fixture.fileURL(QStringLiteral("streamed.niltproject"));
    ASSERT_TRUE(writeProject(fixture.viewModel, url, {}, [](const QUrl&) {}));
    auto read = readDecodedProject(url, ImageEditorProjectFileIO::maximumProjectFileSize);
    // Both levels must hold a value before the decoded project is moved out through the double
    // dereference below.
    ASSERT_TRUE(read && *read);
    test::ProjectFixture opened;
    installProjectFile(opened.viewModel, std::move(**read), url);
    ImageEditorDocument expected = opened.doc();
    const auto reverted =
        L10n::format(QStringLiteral("imageEditor.status.projectReverted"), QStringLiteral("streamed.niltproject"));

    for (const bool inBackground : {true, false}) {
        fixture.renameSelectedLayer(QStringLiteral("edited"));
        // Cleared so that the success text awaited below can only come from this pass.
        fixture.viewModel.workspace.statusText = QString();
        // The count runs on over reads, the one for the expected document included, so each pass
        // measures its own share. It must equal the number of layers, as each is handed over once.
        const std::int64_t handedBefore = ProjectStreamedObjectReader::elementsHanded();
        if (inBackground) {
            presenter.confirmationAnswers.push_back(true);
            revertProject(fixture.viewModel);
            ASSERT_TRUE(QTest::qWaitFor([&] { return fixture.status() == reverted; }, test::eventTimeoutMs));
        } else {
            ASSERT_TRUE(reloadProjectFromFile(fixture.viewModel));
        }
        EXPECT_EQ(ProjectStreamedObjectReader::elementsHanded() - handedBefore, std::int64_t(expected.layers.size()))
            << "one layer's text at a time, " << (inBackground ? "revert" : "reload");
        ImageEditorDocument landed = withBitmapsOf(fixture.doc(), expected);
        // The expected document was opened and has the open's extra entry. Taking over its history
        // leaves that one known difference out, and everything else must be equal.
        landed.history = expected.history;
        EXPECT_EQ(landed, expected) << (inBackground ? "revert" : "reload");
    }
}

// A revert read and decoded for a window that closed before it landed: the
// decoded document, hundreds of megabytes in a large project, is freed on
// the letting-go thread, none of it in the window's turn.
TEST(ProjectRevert, ADecodedDocumentItsWindowNeverTakesIsFreedOffTheWindowsThread)
{
    // Held in an optional so that the test can destroy the window halfway with reset(), while the
    // presenter lives on.
    std::optional<test::ProjectFixture> fixture(std::in_place);
    test::ScriptedPresenter presenter;
    // Past the size whose decoded buffers are mapped (and counted) apart.
    constexpr int side = 1536;
    fixture->viewModel.document.modify([](ImageEditorDocument& d) {
        QImage pixels(side, side, workingFormat);
        pixels.fill(QColor(200, 40, 40));
        d.canvasSize = QSizeF(side, side);
        d.layers.editBack().frame = QRectF(0, 0, side, side);
        d.layers.editBack().image = PlatformImage(std::move(pixels));
    });
    const QUrl url = fixture->fileURL(QStringLiteral("large.niltproject"));
    ASSERT_TRUE(writeProject(fixture->viewModel, url, {}, [](const QUrl&) {}));
    presenter.confirmationAnswers.push_back(true);
    revertProject(fixture->viewModel);
    // Waits for the read on the pool without turning the event loop, so the result is ready but
    // cannot reach the window yet. Using settle here would let the revert land, and the case would
    // be lost.
    ImageEditorWorkerPools::fileReads().waitForDone();
    // Buffers already waiting to be freed are dealt with first, so the two counters below start
    // from a quiet state.
    LettingGo::drain();
    const std::int64_t letGoBefore = largeBufferBytesLetGo();
    const std::int64_t onMainBefore = largeBufferBytesLetGoOnMainThread();

    // The window goes first, and the turns after it deliver a document that nobody takes. In the
    // other order the revert would simply land.
    fixture.reset();
    test::settle();

    EXPECT_EQ(largeBufferBytesLetGoOnMainThread() - onMainBefore, 0);
    LettingGo::drain();
    // The one layer's pixels come to 1536 × 1536 × 4 = 9,437,184 bytes. It is a lower bound, since
    // other large buffers may be let go in the same span.
    EXPECT_GE(largeBufferBytesLetGo() - letGoBefore, qint64(side) * side * 4);
}

TEST(ProjectReveal, RevealsOnlyAWindowsFile)
{
    test::ProjectFixture fixture;
    QList<QUrl> revealed;
    const ImageEditorFileRevealer revealer = [&](const QList<QUrl>& urls) { revealed = urls; };
    EXPECT_FALSE(revealProjectInFinder(fixture.viewModel, revealer));
    EXPECT_FALSE(hasProjectFileURL(fixture.viewModel));
    const QUrl url = fixture.fileURL(QStringLiteral("r.niltproject"));
    // No file is written at this URL, so having a project file here means having a URL, not
    // finding something on disk.
    fixture.viewModel.documentLevel.setCurrentProjectURL(url);
    EXPECT_TRUE(hasProjectFileURL(fixture.viewModel));
    EXPECT_TRUE(revealProjectInFinder(fixture.viewModel, revealer));
    EXPECT_EQ(revealed, QList<QUrl>{url});
}

TEST(ProjectFileIO, ReadsOnlyRegularFilesUpToTheCap)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody
    // does here. A reader that simply opened the path would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(ImageEditorProjectFileIO::readFile(QUrl::fromLocalFile(fifo))) << "refused, and without blocking";
    EXPECT_FALSE(ImageEditorProjectFileIO::readFile(QUrl::fromLocalFile(dir.path())));
    EXPECT_FALSE(ImageEditorProjectFileIO::readFile(QUrl(QStringLiteral("https://example.com/a.niltproject"))));

    const QUrl file = QUrl::fromLocalFile(dir.filePath(QStringLiteral("f.niltproject")));
    ASSERT_TRUE(ImageEditorProjectFileIO::writeFileAtomically(QByteArray(10, 'x'), file));
    // The cap is inclusive: ten bytes pass a cap of 10 and are refused at 9. With value_or a
    // failed read compares as empty and fails the check, rather than reading a value that is not
    // there.
    EXPECT_EQ(ImageEditorProjectFileIO::readFile(file, 10).value_or(QByteArray()), QByteArray(10, 'x'));
    const auto tooLarge = ImageEditorProjectFileIO::readFile(file, 9);
    ASSERT_FALSE(tooLarge);
    EXPECT_EQ(tooLarge.error(),
              L10n::format(QStringLiteral("imageEditor.error.fileTooLarge"), QStringLiteral("f.niltproject")));
}

TEST(ProjectFileIO, AWriteThatCannotLandReportsAndLeavesWhatWasThere)
{
    QTemporaryDir dir;
    const QUrl file = QUrl::fromLocalFile(dir.filePath(QStringLiteral("p.niltproject")));
    ASSERT_TRUE(ImageEditorProjectFileIO::writeFileAtomically(QByteArrayLiteral("old"), file));
    // A directory where the temporary file should go makes the commit fail.
    EXPECT_FALSE(ImageEditorProjectFileIO::writeFileAtomically(
        QByteArrayLiteral("new"), QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing/p.niltproject")))));
    // The second case: the target name is taken by a directory, which a file cannot be renamed
    // over. The write must report failure and leave the directory standing.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("p2.niltproject")));
    EXPECT_FALSE(ImageEditorProjectFileIO::writeFileAtomically(
        QByteArrayLiteral("new"), QUrl::fromLocalFile(dir.filePath(QStringLiteral("p2.niltproject")))));
    EXPECT_EQ(fileBytes(file), QByteArrayLiteral("old"));
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("p2.niltproject"))).exists());
}

} // namespace
} // namespace nilt
