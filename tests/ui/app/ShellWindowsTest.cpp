// The shell driven as a user would drive it: real windows, real sheets,
// buttons clicked with QTest.
#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"
#include "support/IdleLoopSupport.h"
#include "support/SourcePaths.h"
#include "support/UnsavedDocumentsStandIn.h"
#include "support/UnsavedQuestion.h"
#include "support/ViewModelTestSupport.h"

#include "app/ImageEditorProjectFileOperations.h"
#include "app/NiltDocumentWindowRegistry.h"
#include "app/NiltSingleInstance.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "platform/AtomicFileWriting.h"
#include "platform/L10n.h"
// Before the open coordinator, whose header needs the complete type.
#include "editor/ImageEditorViewModel.h"

#include "app/NiltExternalDocumentOpenCoordinator.h"
#include "formats/project/ImageEditorProjectDocumentWriting.h"
#include "ui/app/NiltApplicationAppearance.h"
#include "ui/app/NiltDocumentCloseGuard.h"
#include "ui/app/NiltDocumentCloseGuardCoordinator.h"
#include "ui/app/NiltDocumentLoadingView.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/app/NiltProjectFilePanels.h"
#include "ui/app/NiltUnsavedDocumentCloseAlert.h"
#include "ui/app/glentorApp.h"
#include "ui/assembly/ImageEditorRightDockColumn.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/inspector/ImageEditorPropertiesInspector.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>

namespace nilt {
namespace {

using test::settle;

class ShellWindowsTest : public ::testing::Test {
protected:
    ShellWindowsTest() : app([this] { ++terminations; }) {}
    ~ShellWindowsTest() override
    {
        for (const QPointer<NiltEditorWindow>& window : windows)
            delete window.data();
        settle();
    }

    NiltEditorWindow* openWindow()
    {
        auto* window = new NiltEditorWindow(test::testDefaults());
        window->show();
        settle();
        windows.push_back(window);
        return window;
    }

    // Two windows holding unsaved work, and a quit asked for.
    std::pair<QPointer<NiltEditorWindow>, QPointer<NiltEditorWindow>> quitWithTwoModifiedWindows()
    {
        QPointer<NiltEditorWindow> first = openWindow();
        QPointer<NiltEditorWindow> second = openWindow();
        documents.dirty.insert(&first->viewModel());
        documents.dirty.insert(&second->viewModel());
        app.requestQuit();
        settle();
        return {first, second};
    }

    test::UnsavedDocumentsStandIn documents;
    int terminations = 0;
    glentorApp app;
    std::vector<QPointer<NiltEditorWindow>> windows;
};

TEST_F(ShellWindowsTest, TheFirstWindowShowsTheStarterDocument)
{
    NiltEditorWindow* window = openWindow();
    ImageEditorViewModel& viewModel = window->viewModel();
    const QString starter = L10n::string(QStringLiteral("imageEditor.developmentSampleName"));
    EXPECT_EQ(viewModel.document.get().sourceName, starter);
    EXPECT_EQ(viewModel.document.get().canvasSize, QSizeF(1440, 900));
    EXPECT_FALSE(viewModel.documentLevel.currentProjectURL.get());
    EXPECT_EQ(window->windowTitle(), starter + QStringLiteral("[*]"));
    EXPECT_TRUE(window->windowFilePath().isEmpty());
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(NiltDocumentWindowRegistry::shared().window(viewModel), window);
    EXPECT_NE(window->workspace().editorView(), nullptr);
}

TEST_F(ShellWindowsTest, TheWindowShownLastReceivesExternalOpens)
{
    auto& opener = NiltExternalDocumentOpenCoordinator::shared();
    NiltEditorWindow* first = openWindow();
    EXPECT_EQ(opener.attachedViewModel(), &first->viewModel());
    NiltEditorWindow* second = openWindow();
    EXPECT_EQ(opener.attachedViewModel(), &second->viewModel());
    EXPECT_NE(&first->viewModel(), &second->viewModel());
    second->close();
    settle();
    // No hand-back to the older window.
    EXPECT_EQ(opener.attachedViewModel(), nullptr);
    first->hide();
    first->show();
    settle();
    EXPECT_EQ(opener.attachedViewModel(), &first->viewModel());
}

TEST_F(ShellWindowsTest, WhileADocumentLoadsTheWindowShowsTheLoadingView)
{
    NiltEditorWindow* window = openWindow();
    ImageEditorViewModel* viewModel = &window->viewModel();
    const QPointer<ImageEditorView> editor = window->workspace().editorView();
    auto& opener = NiltExternalDocumentOpenCoordinator::shared();
    opener.presentation =
        NiltDocumentLoadingPresentation{QStringLiteral("Poster.psd"), NiltDocumentLoadingStage::reading, {}};
    settle();
    ASSERT_NE(window->workspace().loadingView(), nullptr);
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("nilt.documentLoading")), window->workspace().loadingView());
    EXPECT_EQ(window->workspace().editorView(), nullptr);
    // The guard stays bound while the editor is away.
    documents.dirty.insert(viewModel);
    window->close();
    settle();
    ASSERT_NE(test::unsavedQuestionOn(window), nullptr);
    test::answerUnsavedQuestion(test::unsavedQuestionOn(window), NiltUnsavedDocumentCloseAlert::cancelButtonName);

    opener.presentation = std::nullopt;
    settle();
    EXPECT_EQ(window->workspace().loadingView(), nullptr);
    ASSERT_NE(window->workspace().editorView(), nullptr);
    EXPECT_EQ(&window->workspace().editorView()->viewModel(), viewModel);
    // The same editor comes back, its panels not built again.
    EXPECT_EQ(window->workspace().editorView(), editor.data());
    EXPECT_TRUE(window->workspace().editorView()->isVisible());
}

// The editor coming back from the loading view fades in drawn once, not
// once a frame: a large document's editor takes most of a frame to draw.
TEST_F(ShellWindowsTest, TheEditorFadesInFromTheLoadingViewDrawnOnce)
{
    NiltEditorWindow* window = openWindow();
    ImageEditorView* editor = window->workspace().editorView();
    const QWidget* canvas = editor->rootLayout()->canvasView()->surface();
    auto& opener = NiltExternalDocumentOpenCoordinator::shared();
    opener.presentation =
        NiltDocumentLoadingPresentation{QStringLiteral("Poster.psd"), NiltDocumentLoadingStage::reading, {}};
    settle();

    test::PaintRecorder recorder;
    opener.presentation = std::nullopt;
    const auto fading = [&] {
        return editor->graphicsEffect() || window->findChild<QWidget*>(QStringLiteral("nilt.workspaceFadeCover"));
    };
    ASSERT_TRUE(fading());
    ASSERT_TRUE(test::waitUntil([&] { return !fading(); }));
    settle();
    const auto canvasPaints = std::ranges::count(recorder.paints, canvas, &test::PaintRecorder::Paint::widget);
    // Once for the fade's picture, once when it paints to the window again.
    EXPECT_GE(canvasPaints, 1);
    EXPECT_LE(canvasPaints, 2);
    EXPECT_TRUE(editor->isVisible());
}

// The widgets of `root` that are owed a move or resize event since they were
// made or last laid out while hidden: a picture of the editor sends them all
// first, at once.
int shellWindowsOwedGeometry(const QWidget& root)
{
    int owed = 0;
    for (const QWidget* widget : root.findChildren<QWidget*>())
        owed += widget->testAttribute(Qt::WA_PendingMoveEvent) || widget->testAttribute(Qt::WA_PendingResizeEvent);
    return owed;
}

// The right dock and the inspector's parts are made while the loading view
// stands, the window turned to it as soon as it showed: the editor's
// picture at the end of the open finds none of their widgets owed.
TEST_F(ShellWindowsTest, WidgetsMadeBehindTheLoadingViewAreLaidOutWhileItShows)
{
    auto* window = new NiltEditorWindow(test::testDefaults());
    windows.push_back(window);
    window->show();
    auto& opener = NiltExternalDocumentOpenCoordinator::shared();
    opener.presentation =
        NiltDocumentLoadingPresentation{QStringLiteral("Poster.psd"), NiltDocumentLoadingStage::reading, {}};
    // Before any turn of the loop: from the first on, the dock is made behind
    // the loading view, in whichever turn the idle steps reach it.
    ASSERT_NE(window->workspace().loadingView(), nullptr);
    auto* editor = window->findChild<ImageEditorView*>();
    ASSERT_NE(editor, nullptr);
    ASSERT_FALSE(editor->state().isRightDockMounted);
    settle();
    ASSERT_NE(window->workspace().loadingView(), nullptr);
    const auto inspector = [&] {
        return window->findChild<ImageEditorPropertiesInspector*>(QStringLiteral("image-editor-properties-inspector"));
    };
    ASSERT_TRUE(test::waitIdleUntil([&] { return inspector() && inspector()->partsToMake() == 0; }));
    ASSERT_TRUE(editor->state().isRightDockMounted);
    test::waitIdleUntil([&] { return shellWindowsOwedGeometry(*editor) == 0; });
    EXPECT_EQ(shellWindowsOwedGeometry(*editor), 0);
    opener.presentation = std::nullopt;
    settle();
    EXPECT_NE(window->workspace().editorView(), nullptr);
}

// The frame of the fade cover (a frame starts as the cover is painted) in
// which each watched widget was first painted while the cover stood. Frames
// rather than turns of the loop: on a loaded machine the loop can run late
// paints back to back without waiting between them, which says nothing of
// what each of them cost.
class ShellWindowsFadePartTurns final : public QObject {
public:
    explicit ShellWindowsFadePartTurns(std::vector<QWidget*> watched)
    {
        for (QWidget* widget : watched) {
            widget->installEventFilter(this);
            firstTurns[widget] = -1;
        }
    }

    void watchCover(QWidget* watched)
    {
        cover = watched;
        if (watched)
            watched->installEventFilter(this);
    }

    int frames() const { return frame_; }

    QPointer<QWidget> cover;
    std::map<QObject*, int> firstTurns;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && cover) {
            if (watched == cover)
                ++frame_;
            else if (firstTurns[watched] < 0)
                firstTurns[watched] = frame_;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int frame_ = 0;
};

// The editor's picture for the fade is taken a part a frame: the sidebar
// and bars, the right dock, whose first drawing makes its rows and symbols,
// and the canvas, which reduces a large document for the view, each in a
// turn of its own; also when the machine is so loaded that the fade's time
// runs out before the picture is whole (the window thread held past it).
TEST_F(ShellWindowsTest, TheFadesPictureDrawsTheDockAndTheCanvasInTurnsOfTheirOwn)
{
    for (const int heldMilliseconds : {0, 400}) {
        SCOPED_TRACE(heldMilliseconds);
        NiltEditorWindow* window = openWindow();
        ImageEditorView* editor = window->workspace().editorView();
        ASSERT_TRUE(test::waitIdleUntil([&] { return editor->rootLayout()->rightDock() != nullptr; }));
        settle();
        auto& opener = NiltExternalDocumentOpenCoordinator::shared();
        opener.presentation =
            NiltDocumentLoadingPresentation{QStringLiteral("Poster.psd"), NiltDocumentLoadingStage::reading, {}};
        const auto cover = [&] { return window->findChild<QWidget*>(QStringLiteral("nilt.workspaceFadeCover")); };
        ASSERT_TRUE(test::waitIdleUntil([&] { return !cover(); })) << "the loading view faded in";
        QWidget* sidebar = editor->rootLayout()->leftSidebar();
        QWidget* dock = editor->rootLayout()->rightDockColumn();
        QWidget* canvas = editor->rootLayout()->canvasView()->surface();
        ShellWindowsFadePartTurns turns({sidebar, dock, canvas});

        opener.presentation = std::nullopt;
        turns.watchCover(cover());
        ASSERT_NE(turns.cover, nullptr);
        if (heldMilliseconds > 0) {
            // The fade's clock runs from its first frame on.
            ASSERT_TRUE(test::waitIdleUntil([&] { return turns.frames() >= 1 || turns.cover.isNull(); }));
            QThread::msleep(heldMilliseconds);
        }
        ASSERT_TRUE(test::waitIdleUntil([&] { return turns.cover.isNull(); }));
        const int sidebarTurn = turns.firstTurns[sidebar];
        const int dockTurn = turns.firstTurns[dock];
        const int canvasTurn = turns.firstTurns[canvas];
        ASSERT_GE(sidebarTurn, 0);
        EXPECT_GT(dockTurn, sidebarTurn);
        EXPECT_GT(canvasTurn, dockTurn);
        delete window;
        settle();
    }
}

// Counts the paints a widget receives while the fade cover stands over it.
class ShellWindowsCoveredPaints : public QObject {
public:
    QPointer<QWidget> cover;
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && cover)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// A project large enough that the window turns to the loading view at once.
QString shellWindowsLargeProject(const QTemporaryDir& folder)
{
    QImage noise(1900, 1700, workingFormat);
    quint32 seed = 1;
    for (int y = 0; y < noise.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            row[x] = seed | 0xff000000u;
        }
    }
    ImageEditorDocument document = ImageEditorDocument::make(QStringLiteral("Large"), PlatformImage(noise));
    const auto project =
        makeProjectDocument(document, NiltComponentTheme{}, std::nullopt, {}, ImageEditorColorSamplerReadoutMode{},
                            ImageEditorColorSamplerSampleSize{}, ImageEditorColorSamplerSource{}, false);
    const QByteArray bytes = project ? project->encodedData().value_or(QByteArray()) : QByteArray();
    const QString path = folder.filePath(QStringLiteral("Large.niltproject"));
    QFile out(path);
    if (bytes.size() < NiltExternalDocumentOpenPolicy::largeDocumentByteThreshold || !out.open(QIODevice::WriteOnly)
        || out.write(bytes) != bytes.size())
        return {};
    return path;
}

// Opening a large file turns the window to the loading view, which fades in
// drawn into its picture by itself rather than grabbed, its artwork decoded
// on a worker; the open ends with the editor faded in on the document.
TEST_F(ShellWindowsTest, ALargeFileOpensThroughTheLoadingViewIntoTheEditor)
{
    NiltEditorWindow* window = openWindow();
    QTemporaryDir folder;
    const QString path = shellWindowsLargeProject(folder);
    ASSERT_FALSE(path.isEmpty());
    const int artworkWaits = NiltDocumentLoadingView::startupArtworkMainThreadWaits();
    auto& opener = NiltExternalDocumentOpenCoordinator::shared();

    opener.open(QUrl::fromLocalFile(path));
    const QPointer<QWidget> loading = window->workspace().loadingView();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(window->workspace().editorView(), nullptr);
    ShellWindowsCoveredPaints covered;
    covered.cover = window->findChild<QWidget*>(QStringLiteral("nilt.workspaceFadeCover"));
    ASSERT_NE(covered.cover, nullptr);
    loading->installEventFilter(&covered);
    ASSERT_TRUE(test::waitUntil([&] { return !opener.isLoading(); }));
    ASSERT_TRUE(
        test::waitUntil([&] { return !window->findChild<QWidget*>(QStringLiteral("nilt.workspaceFadeCover")); }));

    EXPECT_EQ(covered.paints, 0) << "the loading view's picture is not a grab";
    EXPECT_EQ(NiltDocumentLoadingView::startupArtworkMainThreadWaits(), artworkWaits);
    EXPECT_TRUE(loading.isNull());
    ASSERT_NE(window->workspace().editorView(), nullptr);
    EXPECT_TRUE(window->workspace().editorView()->isVisible());
    EXPECT_EQ(window->viewModel().document.get().sourceName, QStringLiteral("Large"));
    EXPECT_EQ(window->viewModel().documentLevel.currentProjectURL.get(), QUrl::fromLocalFile(path));
}

TEST_F(ShellWindowsTest, ClosingACleanWindowClosesItAtOnce)
{
    QPointer<NiltEditorWindow> window = openWindow();
    window->close();
    settle();
    EXPECT_TRUE(window.isNull());
}

TEST_F(ShellWindowsTest, ClosingAModifiedWindowAsksFirst)
{
    QPointer<NiltEditorWindow> window = openWindow();
    documents.dirty.insert(&window->viewModel());
    window->workspace().closeGuard()->coordinator().synchronizeWindowMetadata();
    EXPECT_TRUE(window->isWindowModified());

    window->close();
    settle();
    ASSERT_FALSE(window.isNull());
    QMessageBox* sheet = test::unsavedQuestionOn(window);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(sheet->informativeText().contains(window->viewModel().document.get().sourceName));
    // Closing again while the sheet shows asks nothing more.
    window->close();
    settle();
    EXPECT_EQ(window->findChildren<QMessageBox*>().size(), 1);

    test::answerUnsavedQuestion(sheet, NiltUnsavedDocumentCloseAlert::cancelButtonName);
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(test::unsavedQuestionOn(window), nullptr);

    window->close();
    settle();
    test::answerUnsavedQuestion(test::unsavedQuestionOn(window), NiltUnsavedDocumentCloseAlert::discardButtonName);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(documents.saved.empty());
}

// The Save of an unsaved-changes prompt opens the save panel while the
// prompt is still the active window or just after it closed, when no window
// is active yet: either way the panel sits window-modal on the editor.
TEST_F(ShellWindowsTest, ASavePanelAskedForFromAPromptSitsOnTheEditorWindow)
{
    NiltEditorWindow* window = openWindow();
    window->activateWindow();
    ASSERT_TRUE(test::waitUntil([window] { return QApplication::activeWindow() == window; }));
    NiltProjectFilePanels panels;
    for (const bool promptStillOpen : {true, false}) {
        SCOPED_TRACE(promptStillOpen);
        auto* prompt = new QMessageBox(QMessageBox::Warning, QStringLiteral("Unsaved"), QStringLiteral("Save?"),
                                       QMessageBox::Save | QMessageBox::Cancel, window);
        prompt->setAttribute(Qt::WA_DeleteOnClose);
        prompt->setWindowModality(Qt::WindowModal);
        prompt->open();
        prompt->activateWindow();
        ASSERT_TRUE(test::waitUntil([prompt] { return QApplication::activeWindow() == prompt; }));
        if (!promptStillOpen) {
            prompt->close();
            settle();
            QApplication::setActiveWindow(nullptr);
        }
        panels.presentSavePanel({}, [](std::optional<QUrl>) {});
        settle();
        auto* panel = window->findChild<QFileDialog*>();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->parentWidget(), window);
        EXPECT_EQ(panel->windowModality(), Qt::WindowModal);
        panel->reject();
        if (promptStillOpen)
            prompt->close();
        settle();
    }
}

// A project made from a picture keeps the picture's name inside; the prompt
// names the file being closed, as the title bar does.
TEST_F(ShellWindowsTest, TheClosePromptNamesTheProjectFileNotItsPicture)
{
    QPointer<NiltEditorWindow> window = openWindow();
    ImageEditorViewModel& viewModel = window->viewModel();
    ImageEditorDocument document = viewModel.document.get();
    document.sourceName = QStringLiteral("photo.png");
    viewModel.document = std::move(document);
    viewModel.documentLevel.setCurrentProjectURL(QUrl::fromLocalFile(QStringLiteral("/tmp/work/session.niltproject")));
    documents.dirty.insert(&viewModel);
    window->close();
    settle();
    QMessageBox* sheet = test::unsavedQuestionOn(window);
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->informativeText().contains(QStringLiteral("session.niltproject")))
        << sheet->informativeText().toStdString();
    EXPECT_FALSE(sheet->informativeText().contains(QStringLiteral("photo.png")));
    test::answerUnsavedQuestion(sheet, NiltUnsavedDocumentCloseAlert::discardButtonName);
}

TEST_F(ShellWindowsTest, SaveClosesOnlyWhenTheProjectWasWritten)
{
    QPointer<NiltEditorWindow> window = openWindow();
    ImageEditorViewModel* viewModel = &window->viewModel();
    documents.dirty.insert(viewModel);
    documents.saveSucceeds = false; // the save panel was cancelled, or writing failed
    window->close();
    settle();
    test::answerUnsavedQuestion(test::unsavedQuestionOn(window), NiltUnsavedDocumentCloseAlert::saveButtonName);
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(documents.saved, std::vector<const ImageEditorViewModel*>{viewModel});

    documents.saveSucceeds = true;
    window->close();
    settle();
    test::answerUnsavedQuestion(test::unsavedQuestionOn(window), NiltUnsavedDocumentCloseAlert::saveButtonName);
    EXPECT_TRUE(window.isNull());
}

TEST_F(ShellWindowsTest, QuitWithTwoModifiedWindowsAsksTwice)
{
    const auto [first, second] = quitWithTwoModifiedWindows();
    // One sheet at a time, on one of the two windows.
    std::vector<QWidget*> asked;
    for (int question = 0; question < 2; ++question) {
        QWidget* shownOn =
            test::unsavedQuestionOn(first) ? static_cast<QWidget*>(first) : static_cast<QWidget*>(second);
        ASSERT_NE(test::unsavedQuestionOn(shownOn), nullptr) << "question " << question;
        EXPECT_EQ(test::unsavedQuestionOn(first) != nullptr && test::unsavedQuestionOn(second) != nullptr, false);
        EXPECT_EQ(terminations, 0);
        asked.push_back(shownOn);
        test::answerUnsavedQuestion(test::unsavedQuestionOn(shownOn), NiltUnsavedDocumentCloseAlert::discardButtonName);
    }
    EXPECT_NE(asked[0], asked[1]);
    EXPECT_EQ(terminations, 1);
    // Don't Save during a quit lets the quit go on without closing windows.
    EXPECT_FALSE(first.isNull());
    EXPECT_FALSE(second.isNull());
}

TEST_F(ShellWindowsTest, CancelDuringQuitKeepsTheApplicationRunning)
{
    const auto [first, second] = quitWithTwoModifiedWindows();
    QWidget* shownOn = test::unsavedQuestionOn(first) ? static_cast<QWidget*>(first) : static_cast<QWidget*>(second);
    test::answerUnsavedQuestion(test::unsavedQuestionOn(shownOn), NiltUnsavedDocumentCloseAlert::cancelButtonName);
    EXPECT_EQ(test::unsavedQuestionOn(first), nullptr);
    EXPECT_EQ(test::unsavedQuestionOn(second), nullptr);
    EXPECT_EQ(terminations, 0);

    // Without unsaved work the quit goes ahead at once.
    documents.dirty.clear();
    app.requestQuit();
    EXPECT_EQ(terminations, 1);
}

// A quit asked from outside (a signal, the session) finds the window
// minimised or behind others. Its question must be the window in front and
// hold the keys, and stay so whenever the window is brought forward again
// (a second start, the window activated): a question left behind the window
// it blocks leaves a window that looks alive and answers nothing.
TEST_F(ShellWindowsTest, AQuitsQuestionStaysInFrontOfTheWindowItBlocks)
{
    QPointer<NiltEditorWindow> window = openWindow();
    documents.dirty.insert(&window->viewModel());
    window->showMinimized();
    settle();
    app.requestQuit();
    QMessageBox* question = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        question = test::unsavedQuestionOn(window);
        return question && question->isVisible() && QApplication::activeWindow() == question;
    }));
    EXPECT_FALSE(window->isMinimized());

    QTemporaryDir runtime;
    NiltSingleInstance secondStart(runtime.filePath(QStringLiteral("nilt.socket")));
    app.receiveHandOvers(secondStart);
    const struct {
        const char* name;
        std::function<void()> bringForward;
    } ways[] = {
        {"a second start without files", [&] { emit secondStart.openRequested({}); }},
        {"the window activated", [&] { window->activateWindow(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        way.bringForward();
        // The window itself takes the activation first; the question then
        // takes it back.
        ASSERT_TRUE(test::waitUntil([&] { return QApplication::activeWindow() == question; }));
        settle();
        EXPECT_EQ(QApplication::activeWindow(), question);
        EXPECT_TRUE(question->isVisible());
    }

    test::answerUnsavedQuestion(question, NiltUnsavedDocumentCloseAlert::discardButtonName);
    EXPECT_EQ(terminations, 1);
}

TEST_F(ShellWindowsTest, TheTitleBarFollowsTheDocumentWithinOneTurn)
{
    NiltEditorWindow* window = openWindow();
    ImageEditorViewModel& viewModel = window->viewModel();
    NiltDocumentCloseGuardCoordinator& guard = window->workspace().closeGuard()->coordinator();

    const QUrl poster = QUrl::fromLocalFile(QStringLiteral("/tmp/shell-test/Poster.niltproject"));
    documents.dirty.insert(&viewModel);
    viewModel.documentLevel.setCurrentProjectURL(poster);
    viewModel.colors.colorSamplerPoints = {};
    // A burst of changes asks for one refresh, after the changes are stored.
    EXPECT_TRUE(guard.isMetadataSynchronizationScheduled());
    EXPECT_NE(window->windowTitle(), QStringLiteral("Poster.niltproject[*]"));
    settle();
    EXPECT_FALSE(guard.isMetadataSynchronizationScheduled());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Poster.niltproject[*]"));
    EXPECT_EQ(window->windowFilePath(), poster.toLocalFile());
    EXPECT_TRUE(window->isWindowModified());

    documents.dirty.erase(&viewModel);
    viewModel.documentLevel.setCurrentProjectURL(std::nullopt);
    settle();
    EXPECT_TRUE(window->windowFilePath().isEmpty());
    EXPECT_FALSE(window->isWindowModified());
}

TEST_F(ShellWindowsTest, RemovingTheGuardPutsTheWindowBackAsItWas)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Before[*]"));
    window.setWindowFilePath(QStringLiteral("/tmp/before.png"));
    window.show();
    auto viewModel = test::makeViewModel(QStringLiteral("Guarded"));
    documents.dirty.insert(viewModel.get());
    auto* guard = new NiltDocumentCloseGuard(viewModel, &window);
    guard->show();
    settle();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Guarded[*]"));
    EXPECT_TRUE(window.isWindowModified());
    EXPECT_EQ(NiltDocumentWindowRegistry::shared().window(*viewModel), &window);
    // It never takes a click.
    EXPECT_TRUE(guard->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(guard->size(), QSize(0, 0));

    delete guard;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Before[*]"));
    EXPECT_EQ(window.windowFilePath(), QStringLiteral("/tmp/before.png"));
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_EQ(NiltDocumentWindowRegistry::shared().window(*viewModel), nullptr);
    window.close(); // no guard any more: closes without a question
    settle();
    EXPECT_EQ(window.findChild<QMessageBox*>(), nullptr);
}

TEST_F(ShellWindowsTest, ALiteralPlaceholderInAFileNameSurvivesTheTitleBar)
{
    NiltEditorWindow* window = openWindow();
    window->viewModel().documentLevel.setCurrentProjectURL(
        QUrl::fromLocalFile(QStringLiteral("/tmp/odd [*] name.niltproject")));
    settle();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("odd [*][*] name.niltproject[*]"));
}

} // namespace
} // namespace nilt

namespace nilt {
namespace {

// With the project file operations themselves judging unsaved work.
TEST(ShellWithProjectFiles, AnEditMarksTheWindowAndClosingItAsks)
{
    glentorApp app([] {});
    QPointer<NiltEditorWindow> window = new NiltEditorWindow(test::testDefaults());
    window->show();
    settle();
    EXPECT_FALSE(window->isWindowModified()) << "a fresh starter document counts as saved";

    // The project file records this setting, so it is unsaved work.
    window->viewModel().readouts.colorSamplerIgnoresAdjustmentLayers = true;
    // The edited mark is answered from a worker.
    EXPECT_TRUE(test::waitUntil([&] { return window->isWindowModified(); }));
    window->close();
    settle();
    ASSERT_NE(test::unsavedQuestionOn(window), nullptr);
    test::answerUnsavedQuestion(test::unsavedQuestionOn(window), NiltUnsavedDocumentCloseAlert::discardButtonName);
    EXPECT_TRUE(window.isNull());
}

// A quit, or a close, asked for while a save is being written waits for the
// save: the file lands whole, and since the window then holds no unsaved
// work nothing is asked. The writer is held until the test lets it go, so
// the quit is certain to come while the save runs.
TEST(ShellWithProjectFiles, QuitAndCloseDuringASaveWaitForItAndTheFileIsWhole)
{
    QTemporaryDir dir;
    int terminations = 0;
    glentorApp app([&] { ++terminations; });
    QPointer<NiltEditorWindow> window = new NiltEditorWindow(test::testDefaults());
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    settle();
    ImageEditorViewModel& model = window->viewModel();
    model.readouts.colorSamplerIgnoresAdjustmentLayers = true; // unsaved work
    const QString path = dir.filePath(QStringLiteral("quit.niltproject"));
    QByteArray expected;
    {
        const ImageEditorBackgroundWork::ForegroundScope now(model);
        ASSERT_TRUE(writeProjectCopy(model, QUrl::fromLocalFile(dir.filePath(QStringLiteral("sync.niltproject")))));
        QFile sync(dir.filePath(QStringLiteral("sync.niltproject")));
        ASSERT_TRUE(sync.open(QIODevice::ReadOnly));
        expected = sync.readAll();
    }
    auto gate = std::make_shared<QSemaphore>();
    const std::shared_ptr<void> release(nullptr, [gate](void*) { gate->release(100); });
    const auto heldWriter = [gate](const QByteArray& data, const QUrl& url) {
        gate->acquire();
        return writeFileAtomically(data, url);
    };

    ASSERT_TRUE(writeProject(model, QUrl::fromLocalFile(path), heldWriter, [](const QUrl&) {}));
    window->close();
    app.requestQuit();
    settle();
    EXPECT_EQ(terminations, 0);
    EXPECT_TRUE(window->isVisible()) << "the close waits for the save";
    EXPECT_EQ(test::unsavedQuestionOn(window), nullptr)
        << "nothing is asked while the save may still make the question moot";
    EXPECT_FALSE(QFile::exists(path));

    gate->release();
    ASSERT_TRUE(test::waitUntil([&] { return terminations == 1; }));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(test::unsavedQuestionOn(window), nullptr);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), expected);
    delete window.data();
}

// Notes what holds at the moment a window hides.
class HideProbe : public QObject {
public:
    explicit HideProbe(std::function<void()> onHide) : onHide_(std::move(onHide)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            onHide_();
        return false;
    }

private:
    std::function<void()> onHide_;
};

// Save in the close prompt writes in the background; the window closes once
// the save has landed, not when it started, and the file is there by then.
TEST(ShellWithProjectFiles, SaveInTheClosePromptClosesOnceTheSaveHasLanded)
{
    QTemporaryDir dir;
    glentorApp app([] {});
    QPointer<NiltEditorWindow> window = new NiltEditorWindow(test::testDefaults());
    window->show();
    settle();
    ImageEditorViewModel& model = window->viewModel();
    const QString path = dir.filePath(QStringLiteral("prompt.niltproject"));
    model.documentLevel.setCurrentProjectURL(QUrl::fromLocalFile(path));
    model.readouts.colorSamplerIgnoresAdjustmentLayers = true; // unsaved work
    settle();
    std::optional<bool> savingAtHide;
    bool fileAtHide = false;
    HideProbe probe([&] {
        savingAtHide = ImageEditorBackgroundWork::isRunning(model);
        fileAtHide = QFile::exists(path);
    });
    window->installEventFilter(&probe);
    // Gone before the probe, however the test ends.
    const std::shared_ptr<void> cleanUp(nullptr, [&window](void*) { delete window.data(); });
    window->close();
    settle();
    test::answerUnsavedQuestion(test::unsavedQuestionOn(window), NiltUnsavedDocumentCloseAlert::saveButtonName);
    ASSERT_TRUE(test::waitUntil([&] { return window.isNull(); }));
    ASSERT_TRUE(savingAtHide.has_value());
    EXPECT_FALSE(*savingAtHide) << "the window closed while its save was still under way";
    EXPECT_TRUE(fileAtHide);
}

} // namespace
} // namespace nilt

#include <QTemporaryDir>

namespace nilt {
namespace {

// A file handed over while no editor can take it opens a window for it.
TEST(ShellOpenRequests, AFileWithoutAWindowOpensOneForIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Swatch.png"));
    QImage swatch(6, 4, QImage::Format_RGBA8888);
    swatch.fill(QColor(200, 40, 40));
    ASSERT_TRUE(swatch.save(path));

    glentorApp app([] {});
    settle(); // the opener is installed on a later turn
    const auto windowsBefore = NiltDocumentWindowRegistry::shared().liveEntries().size();
    app.openURLs({QUrl::fromLocalFile(dir.filePath(QStringLiteral("notes.txt"))), QUrl::fromLocalFile(path)});

    NiltEditorWindow* opened = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        for (const auto& entry : NiltDocumentWindowRegistry::shared().liveEntries()) {
            if (entry.viewModel->document.get().canvasSize == QSizeF(6, 4))
                opened = qobject_cast<NiltEditorWindow*>(entry.window);
        }
        return opened != nullptr;
    }));
    EXPECT_EQ(NiltDocumentWindowRegistry::shared().liveEntries().size(), windowsBefore + 1);
    delete opened;
    settle();
}

std::set<QWidget*> editorWindows()
{
    std::set<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<NiltEditorWindow*>(widget))
            windows.insert(widget);
    }
    return windows;
}

// A window's New Window and Quit reach the application while it lives, and
// do nothing once it has gone rather than call into what is left of it.
TEST(ShellMenuCommands, NewWindowAndQuitReachTheApplicationOnlyWhileItLives)
{
    test::UnsavedDocumentsStandIn documents;
    int terminations = 0;
    auto app = std::make_unique<glentorApp>([&] { ++terminations; });
    QPointer<NiltEditorWindow> window = new NiltEditorWindow(test::testDefaults());
    window->show();
    settle();
    const auto trigger = [&](const char* key) {
        auto* action = window->findChild<QAction*>(QString::fromLatin1(key));
        ASSERT_NE(action, nullptr) << key;
        action->trigger();
        settle();
    };
    const std::set<QWidget*> before = editorWindows();

    trigger("shell.menu.newWindow");
    std::vector<QWidget*> opened;
    std::ranges::set_difference(editorWindows(), before, std::back_inserter(opened));
    ASSERT_EQ(opened.size(), 1u);
    delete opened.front();
    settle();
    trigger("shell.menu.quit");
    EXPECT_EQ(terminations, 1);

    app.reset();
    trigger("shell.menu.newWindow");
    trigger("shell.menu.quit");
    EXPECT_EQ(editorWindows(), before);
    EXPECT_EQ(terminations, 1);
    delete window.data();
    settle();
}

// The windows show the very icon the desktop entry names and the install
// puts in place.
TEST(ApplicationIcon, IsTheInstalledDesktopIcon)
{
    QFile embedded(QStringLiteral(":/desktop/nilt.svg"));
    QFile installed(test::sourcePath(QStringLiteral("resources/desktop/nilt.svg")));
    ASSERT_TRUE(embedded.open(QIODevice::ReadOnly));
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    EXPECT_EQ(embedded.readAll(), installed.readAll());
    const QImage drawn = NiltApplicationAppearance::applicationIcon().pixmap(QSize(48, 48)).toImage();
    ASSERT_FALSE(drawn.isNull());
    EXPECT_GT(qAlpha(drawn.pixel(24, 24)), 200);
    EXPECT_EQ(qAlpha(drawn.pixel(0, 0)), 0);
}

} // namespace
} // namespace nilt
