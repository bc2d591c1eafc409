/*
 * Checks the PSD tools that save, inspect and open files by path, on real files in a temporary
 * home folder. The fixture points HOME at that folder and swaps the app's open service for a
 * recorder, so an open can be checked without a window. Most tests call a tool and compare its
 * answer or its error text. The two tests about links and swapped folders instead turn on
 * background work and hold the worker pool, which lets them change the disk between the moment a
 * save is accepted and the moment it writes.
 */
#include "DocumentToolCalls.h"

#include "automation/NiltAutomationAppServices.h"
#include "automation/NiltAutomationFilePaths.h"
#include "automation/NiltAutomationPSDTools.h"
#include "automation/NiltAutomationRegistry.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "editor/work/ImageEditorWorkerPools.h"
#include "platform/AtomicFileWriting.h"
#include "support/FifoFile.h"
#include "support/HeldThreadPool.h"
#include "support/SourcePaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <vector>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using test::callTool;
using test::errorText;

// A home folder of the test's own, and an open service that only notes what
// it was handed and answers that it opened it.
struct PSDToolsTest : ::testing::Test {
    QTemporaryDir home;
    // Read while the fixture is constructed, before SetUp replaces HOME, so TearDown can put the
    // earlier value back.
    QByteArray savedHome = qgetenv("HOME");
    std::vector<QUrl> opened;
    // A copy of the whole service set, taken before SetUp changes the shared one.
    NiltAutomationAppServices savedServices = NiltAutomationAppServices::shared();

    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        qputenv("HOME", QFile::encodeName(home.path()));
        // The stub completes inside the call, so callTool has an answer to return at once. It
        // ignores the question notice, which is why opens here never report waiting for the user.
        NiltAutomationAppServices::shared().openExternalDocument =
            [this](const QUrl& url, const NiltAutomationAppServices::ExternalOpenCompletion& done,
                   const NiltAutomationAppServices::ExternalOpenQuestionNotice&) {
                opened.push_back(url);
                done(std::expected<void, QString>());
            };
    }
    void TearDown() override
    {
        qputenv("HOME", savedHome);
        // The stub holds a pointer to this fixture, so it must be out of the shared services
        // before the fixture is destroyed.
        NiltAutomationAppServices::shared() = savedServices;
    }

    // Only joins the names; the file need not exist.
    QString inHome(const QString& name) const { return home.filePath(name); }

    // A file of `size` bytes that takes no room on disk.
    void makeSparseFile(const QString& path, qint64 size)
    {
        // A failed ASSERT here returns from this helper only, and the calling test goes on.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(size));
    }
};

TEST_F(PSDToolsTest, PathsExpandATildeAndStartFromTheCurrentFolder)
{
    const QString current = QDir::currentPath();
    // getpwuid returns storage that a later account lookup may overwrite, so name and folder are
    // turned into strings before the path expansion runs.
    const passwd* account = ::getpwuid(::getuid());
    ASSERT_NE(account, nullptr);
    const QString user = QString::fromLocal8Bit(account->pw_name);
    struct Case {
        QString path;
        QString expanded;
    };
    // A bare tilde follows HOME, which is the temporary folder here, while a tilde with a user
    // name follows the account database, so the two lead to different places. An unknown user
    // leaves the tilde as part of an ordinary relative name, and a tilde further inside a path is
    // not expanded.
    const Case cases[] = {
        {u"~"_s, home.path()},
        {u"~/a/b.psd"_s, home.filePath(u"a/b.psd"_s)},
        {u"~"_s + user + u"/b.psd"_s, QFile::decodeName(account->pw_dir) + u"/b.psd"_s},
        {u"~no-such-user-here/b.psd"_s, current + u"/~no-such-user-here/b.psd"_s},
        {u"rel/b.psd"_s, current + u"/rel/b.psd"_s},
        {u"/x/~/b.psd"_s, u"/x/~/b.psd"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(automationExpandedPath(c.path), c.expanded) << qPrintable(c.path);
    // The extension comes back in lower case and from the last path component only, so a folder
    // named a.psd gives its files none.
    EXPECT_EQ(automationPathExtension(u"/a/image.PSD"_s), u"psd"_s);
    EXPECT_EQ(automationPathExtension(u"/a.psd/image"_s), u""_s);
}

TEST_F(PSDToolsTest, PathsNeedThePSDExtensionBeforeTheDiskIsAsked)
{
    auto viewModel = test::makeViewModel();
    struct Case {
        QString tool;
        QString error;
    };
    const Case cases[] = {
        {u"nilt.psd.inspect"_s, u"Invalid argument: PSD inspection requires a .psd file"_s},
        {u"nilt.psd.open"_s, u"Invalid argument: PSD open requires a .psd file"_s},
        {u"nilt.psd.save"_s, u"Invalid argument: PSD save requires a .psd file"_s},
    };
    for (const Case& c : cases) {
        // None of these names ends in .psd: one has another extension, one has none, and the last
        // is the bare word without a dot. Getting the extension message for a path in a missing
        // folder shows that this check comes before the metadata read.
        for (const QString& path : {u"/nowhere/image.psb"_s, u"/nowhere/image"_s, u"/nowhere/psd"_s})
            EXPECT_EQ(errorText(callTool(*viewModel, c.tool, {{u"path"_s, path}})), c.error) << qPrintable(path);
        EXPECT_EQ(errorText(callTool(*viewModel, c.tool)), u"Invalid argument: Missing string argument: path"_s);
    }
    // These names pass the extension check, the upper case one included, so the call reaches the
    // disk and fails there. Only the start of the message is pinned, not the reason after it.
    EXPECT_TRUE(errorText(callTool(*viewModel, u"nilt.psd.inspect"_s, {{u"path"_s, u"~/missing.psd"_s}}))
                    .startsWith(u"PSD inspection could not read file metadata: "_s));
    EXPECT_TRUE(errorText(callTool(*viewModel, u"nilt.psd.open"_s, {{u"path"_s, u"~/missing.PSD"_s}}))
                    .startsWith(u"PSD open could not read file metadata: "_s));
    EXPECT_TRUE(opened.empty());
}

TEST_F(PSDToolsTest, ASavedDocumentReadsBackAndInspectsAsWritten)
{
    test::ViewModelFixture fixture(u"Sketch"_s, 24, 12, Qt::darkCyan);
    ImageEditorViewModel& viewModel = fixture.model();
    // Writing a file is not an edit: the save must leave the history at this length.
    const qsizetype historyBefore = viewModel.document.get().history.size();
    // The path goes in with a tilde and comes back expanded, with the case of the file name kept.
    const NiltJSONObject saved = test::objectOf(callTool(viewModel, u"nilt.psd.save"_s, {{u"path"_s, u"~/out.PSD"_s}}));
    const QString path = inHome(u"out.PSD"_s);
    EXPECT_EQ(test::stringAt(saved, u"path"_s), path);
    EXPECT_EQ(test::stringAt(saved, u"fileName"_s), u"out.PSD"_s);
    EXPECT_EQ(test::stringAt(saved, u"status"_s), u"saved"_s);
    EXPECT_EQ(test::numberAt(saved, u"bytes"_s), double(QFileInfo(path).size()));
    EXPECT_EQ(test::numberAt(saved, u"width"_s), 24);
    EXPECT_EQ(test::numberAt(saved, u"height"_s), 12);
    EXPECT_EQ(test::numberAt(saved, u"layerCount"_s), double(viewModel.document.get().layers.size()));
    EXPECT_EQ(viewModel.document.get().history.size(), historyBefore);

    const NiltJSONObject inspected =
        test::objectOf(callTool(viewModel, u"nilt.psd.inspect"_s, {{u"path"_s, u"~/out.PSD"_s}}));
    // Pins the number of keys in the inspection answer; a new key means a new count.
    EXPECT_EQ(inspected.size(), 13u);
    EXPECT_EQ(test::numberAt(inspected, u"bytes"_s), test::numberAt(saved, u"bytes"_s));
    EXPECT_EQ(test::numberAt(inspected, u"bitDepth"_s), 8);
    EXPECT_EQ(test::numberAt(inspected, u"colorMode"_s), 3);
    // Save and inspection must agree on the flag, and the flag is true exactly when the list of
    // issues is not empty.
    EXPECT_EQ(inspected.at(u"requiresAttention"_s), saved.at(u"requiresAttention"_s));
    EXPECT_EQ(inspected.at(u"requiresAttention"_s), NiltJSONValue(!inspected.at(u"issues"_s).arrayValue()->empty()));
    const NiltJSONArray compressions = *inspected.at(u"compressions"_s).arrayValue();
    ASSERT_FALSE(compressions.empty());
    const QStringList order{u"raw"_s, u"rle"_s, u"zip"_s, u"zipPrediction"_s};
    // Comparing with a strict less-than checks order and repeats together: raw then zip gives 0 <
    // 2 and passes, while rle twice gives 1 < 1 and fails.
    for (std::size_t i = 1; i < compressions.size(); ++i)
        EXPECT_LT(order.indexOf(*compressions[i - 1].stringValue()), order.indexOf(*compressions[i].stringValue()));

    // Saving again replaces the file.
    ASSERT_TRUE(callTool(viewModel, u"nilt.psd.save"_s, {{u"path"_s, path}}));
}

TEST_F(PSDToolsTest, OnlyRegularFilesAreWrittenOrOpened)
{
    auto viewModel = test::makeViewModel();
    // The folder's name ends in .psd so that it gets past the extension check and the check for a
    // regular file is the one that answers.
    ASSERT_TRUE(QDir(home.path()).mkdir(u"folder.psd"_s));
    EXPECT_EQ(errorText(callTool(*viewModel, u"nilt.psd.save"_s, {{u"path"_s, inHome(u"folder.psd"_s)}})),
              u"Invalid argument: PSD save destination must be a regular file"_s);
    EXPECT_EQ(errorText(callTool(*viewModel, u"nilt.psd.open"_s, {{u"path"_s, inHome(u"folder.psd"_s)}})),
              u"Invalid argument: PSD open requires a regular file"_s);
    // The refused save must not have left anything inside the folder, such as a partly written
    // file.
    EXPECT_TRUE(QDir(inHome(u"folder.psd"_s)).isEmpty());
    // Inspection reads the file: a FIFO is refused without waiting for a writer.
    const test::FifoFile fifo(inHome(u"pipe.psd"_s));
    ASSERT_TRUE(fifo.isValid());
    EXPECT_EQ(errorText(callTool(*viewModel, u"nilt.psd.inspect"_s, {{u"path"_s, fifo.path()}})),
              u"PSD inspection could not read file data: it is not a regular file"_s);
    // Missing parent folders are not created; the save fails, and as a failure of the save, not as
    // an invalid argument.
    EXPECT_TRUE(errorText(callTool(*viewModel, u"nilt.psd.save"_s, {{u"path"_s, inHome(u"no/such/dir/a.psd"_s)}}))
                    .startsWith(u"PSD save failed: "_s));
    EXPECT_TRUE(opened.empty());
}

// The path is checked when the call comes and written on the document's
// worker later: a link put in its place meanwhile is never followed.
TEST_F(PSDToolsTest, ALinkPutInPlaceAfterTheSaveIsAcceptedIsNotFollowed)
{
    test::ViewModelFixture fixture(u"Sketch"_s, 24, 12, Qt::darkCyan);
    // The save has to go to the worker; written within the call, it would leave no moment at which
    // to place the link.
    ImageEditorBackgroundWork::setRunsInBackground(fixture.model(), true);
    const QString victim = inHome(u"script.sh"_s);
    const QString path = inHome(u"x.psd"_s);
    {
        // The inner scope closes the file, so its text is on disk before the test goes on.
        QFile script(victim);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n");
    }
    std::optional<NiltAutomationResult<NiltJSONValue>> answer;
    {
        // Takes every thread of the pool, so the accepted save stays queued until this scope ends.
        // With one thread free, the file could be written before the link is in place.
        test::HeldThreadPool held(ImageEditorWorkerPools::documentWork());
        ASSERT_TRUE(held.holdsEveryThread());
        // Called directly with a callback, because callTool hands back a result at once and this
        // answer comes later.
        psdSaveTool({{u"path"_s, path}}, fixture.model(),
                    [&](NiltAutomationResult<NiltJSONValue> result) { answer = std::move(result); });
        // An answer at this point would mean that the save was refused or already done, and the
        // link below would then test nothing.
        ASSERT_FALSE(answer) << qPrintable(errorText(*answer));
        ASSERT_TRUE(QFile::link(victim, path));
    }
    ASSERT_TRUE(test::waitUntil([&] { return answer.has_value(); }));
    // ELOOP is the error that opening a path gives when its last component is a link and links are
    // not to be followed.
    EXPECT_EQ(errorText(*answer), u"PSD save failed: "_s + fileWriteFailureMessage(path, ELOOP));
    QFile script(victim);
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    EXPECT_EQ(script.readAll(), "#!/bin/sh\n");
    // The link is still there, so the save neither wrote through it nor replaced it with a file of
    // its own.
    EXPECT_TRUE(QFileInfo(path).isSymLink());
}

// The folder is opened when the call is checked: swapped for another one
// before the worker writes, through a link to it or a link put where it
// stood, the file still lands in the folder the call named and the other
// folder's file of that name is left as it was.
TEST_F(PSDToolsTest, AFolderSwappedAfterTheCallIsCheckedIsNotWrittenInto)
{
    const QString others = u"another user's file"_s;
    const auto link = [](const QString& target, const QString& at) { return QFile::link(target, at); };
    struct Case {
        const char* what;
        QString path;
        // Puts the other folder where the path leads; the folder the call
        // named is where the file must land.
        std::function<bool()> swap;
        QString landsIn;
    };
    // In the first case the path leads through a link that moves from real to other, and the file
    // must land in real. In the second, real itself becomes moved and its old name leads to other,
    // so the file must land in moved: what counts is the folder opened at the check, not its name.
    const Case cases[] = {
        {"a link to the folder repointed", inHome(u"link/x.psd"_s),
         [&] { return QFile::remove(inHome(u"link"_s)) && link(inHome(u"other"_s), inHome(u"link"_s)); },
         inHome(u"real"_s)},
        {"the folder renamed away and a link put at its name", inHome(u"real/x.psd"_s),
         [&] { return QDir(home.path()).rename(u"real"_s, u"moved"_s) && link(inHome(u"other"_s), inHome(u"real"_s)); },
         inHome(u"moved"_s)},
    };
    NiltAutomationRegistry& registry = NiltAutomationRegistry::shared();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& name : {u"real"_s, u"moved"_s, u"other"_s, u"link"_s}) {
            // Removing as a file takes away a link itself and fails on a real folder, which the
            // next line then deletes. The other way round, a link could lead the deletion into its
            // target. Names that are absent are fine, so the results are not checked.
            QFile::remove(inHome(name));
            QDir(inHome(name)).removeRecursively();
        }
        ASSERT_TRUE(QDir(home.path()).mkdir(u"real"_s));
        ASSERT_TRUE(QDir(home.path()).mkdir(u"other"_s));
        ASSERT_TRUE(link(inHome(u"real"_s), inHome(u"link"_s)));
        // Known text under the same file name in the other folder, so that a save led astray would
        // show as changed content.
        ASSERT_TRUE(writeFileAtomically(others.toUtf8(), inHome(u"other/x.psd"_s)));

        test::ViewModelFixture fixture(u"Sketch"_s, 24, 12, Qt::darkCyan);
        ImageEditorBackgroundWork::setRunsInBackground(fixture.model(), true);
        // Calls through handle() are given no view model and go to the active one.
        registry.setActiveViewModel(&fixture.model());
        std::optional<NiltAutomationWireResponse> answer;
        {
            // Keeps the save waiting until the swap below is done; the threads are released when
            // this scope ends.
            test::HeldThreadPool held(ImageEditorWorkerPools::documentWork());
            ASSERT_TRUE(held.holdsEveryThread());
            registry.handle({.token = u"t"_s,
                             .operation = u"call"_s,
                             .name = u"nilt.psd.save"_s,
                             .arguments = NiltJSONObject{{u"path"_s, c.path}}},
                            [&](NiltAutomationWireResponse response) { answer = std::move(response); });
            // Checked and handed to the worker, which waits.
            ASSERT_TRUE(ImageEditorBackgroundWork::isRunning(fixture.model()));
            ASSERT_FALSE(answer);
            ASSERT_TRUE(c.swap());
        }
        ASSERT_TRUE(test::waitUntil([&] { return answer.has_value(); }));
        // The fixture dies at the end of each round, so the registry must let go of its view model
        // first.
        registry.setActiveViewModel(nullptr);
        // A swapped folder is no error, unlike a link at the file's own name: the save succeeds in
        // the folder it had opened.
        EXPECT_TRUE(answer->ok) << qPrintable(answer->error.value_or(QString()));
        QFile other(inHome(u"other/x.psd"_s));
        ASSERT_TRUE(other.open(QIODevice::ReadOnly));
        EXPECT_EQ(other.readAll(), others.toUtf8());
        EXPECT_TRUE(QFileInfo(c.landsIn + u"/x.psd"_s).isFile());
    }
}

TEST_F(PSDToolsTest, OpenHandsOverTheFileUpToTheSizeLimit)
{
    auto viewModel = test::makeViewModel();
    // The limit is inclusive: a file of exactly that many bytes opens, and one byte more is
    // refused.
    makeSparseFile(inHome(u"limit.psd"_s), automationPSDByteLimit);
    makeSparseFile(inHome(u"over.psd"_s), automationPSDByteLimit + 1);

    const NiltJSONObject answered =
        test::objectOf(callTool(*viewModel, u"nilt.psd.open"_s, {{u"path"_s, u"~/limit.psd"_s}}));
    // The whole object is compared, so an extra key fails too. The last two values follow from the
    // stub, which reports success without asking the user.
    const NiltJSONObject expected{{u"path"_s, inHome(u"limit.psd"_s)},
                                  {u"fileName"_s, u"limit.psd"_s},
                                  {u"bytes"_s, double(automationPSDByteLimit)},
                                  {u"status"_s, u"queued"_s},
                                  {u"waitingForUser"_s, false},
                                  {u"documentReplaced"_s, true}};
    EXPECT_EQ(answered, expected);
    ASSERT_EQ(opened.size(), 1u);
    // The service is handed the expanded path as a file URL, not the tilde form the call used.
    EXPECT_EQ(opened.front(), QUrl::fromLocalFile(inHome(u"limit.psd"_s)));

    EXPECT_EQ(errorText(callTool(*viewModel, u"nilt.psd.open"_s, {{u"path"_s, u"~/over.psd"_s}})),
              u"Invalid argument: PSD file exceeds the 512 MB open limit"_s);
    EXPECT_EQ(errorText(callTool(*viewModel, u"nilt.psd.inspect"_s, {{u"path"_s, u"~/over.psd"_s}})),
              u"Invalid argument: PSD file exceeds the 512 MB inspection limit"_s);
    // A link has a size of its own; what it leads to is measured before
    // anything is read.
    ASSERT_TRUE(QFile::link(inHome(u"over.psd"_s), inHome(u"link.psd"_s)));
    EXPECT_EQ(errorText(callTool(*viewModel, u"nilt.psd.inspect"_s, {{u"path"_s, u"~/link.psd"_s}})),
              u"Invalid argument: PSD file exceeds the 512 MB inspection limit"_s);
    // Inspection follows the link and measures its target, but an open refuses the link for being
    // one, so the message is about the kind of file and not its size.
    EXPECT_EQ(errorText(callTool(*viewModel, u"nilt.psd.open"_s, {{u"path"_s, u"~/link.psd"_s}})),
              u"Invalid argument: PSD open requires a regular file"_s);
    // Still the one open of limit.psd; no refused call reached the service.
    EXPECT_EQ(opened.size(), 1u);
}

// Inspection lists what opening the file reports: what only decoding its
// channels finds (a layer left out for its pixels, a group's and a layer's
// masks that do not decode), and the flattened fallback of a file whose
// layers cannot be opened.
TEST_F(PSDToolsTest, InspectingListsWhatTheOpenWouldReport)
{
    auto viewModel = test::makeViewModel();
    const auto issue = [](const QString& kind, double count) {
        return NiltJSONValue(NiltJSONObject{{u"kind"_s, kind}, {u"count"_s, count}});
    };
    struct Case {
        QString file;
        NiltJSONArray issues;
    };
    // The lists are compared as arrays, so the order of the issues counts as well as their kinds
    // and counts. In the first file the two unreadable masks, a group's and a layer's, add up to
    // one entry with count 2.
    const Case cases[] = {
        {u"masks-that-cannot-be-read.psd"_s, {issue(u"layerDataUnreadable"_s, 1), issue(u"maskDataUnreadable"_s, 2)}},
        {u"groups-nested-past-the-limit.psd"_s, {issue(u"flattenedFallback"_s, 1)}},
    };
    for (const Case& c : cases) {
        // The samples come from the fuzzing corpus in the source tree, so replacing one there can
        // change the counts expected here.
        const QString path = test::sourcePath(u"fuzz/corpus/psd/"_s + c.file);
        const NiltJSONObject inspected =
            test::objectOf(callTool(*viewModel, u"nilt.psd.inspect"_s, {{u"path"_s, path}}));
        EXPECT_EQ(inspected.at(u"issues"_s), NiltJSONValue(c.issues)) << qPrintable(c.file);
        EXPECT_EQ(inspected.at(u"requiresAttention"_s), NiltJSONValue(true));
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(PSDToolsTest, InspectingAFileThatIsNoPSDFailsWithTheCodecsReason)
{
    auto viewModel = test::makeViewModel();
    QFile file(inHome(u"text.psd"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("plain text, not a Photoshop file");
    // Closing flushes the buffered text; the tool opens the file by its path and would otherwise
    // not be sure to find it.
    file.close();
    const QString error = errorText(callTool(*viewModel, u"nilt.psd.inspect"_s, {{u"path"_s, file.fileName()}}));
    EXPECT_TRUE(error.startsWith(u"PSD inspection failed: "_s)) << qPrintable(error);
    // Something must follow the prefix, so a reason is given, but its wording is left open.
    EXPECT_GT(error.size(), QStringLiteral("PSD inspection failed: ").size());
}

} // namespace
} // namespace nilt
