// Files through the window, as a person meets them: opens that fail, and
// Save As.
#include "editor/work/ImageEditorWorkerPools.h"
#include "support/EventLoopSupport.h"
#include "support/HeldThreadPool.h"
#include "support/ViewModelTestSupport.h"

#include "platform/L10n.h"
// Before the open coordinator, whose header needs the complete type.
#include "editor/ImageEditorViewModel.h"

#include "app/ImageEditorProjectFileOperations.h"
#include "app/NiltExternalDocumentOpenCoordinator.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "export/ImageEditorExportNaming.h"
#include "export/ImageEditorExportOperations.h"
#include "platform/AtomicFileWriting.h"
#include "project/ImageEditorProjectUnsavedChanges.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/app/NiltProjectFilePanels.h"
#include "ui/app/glentorApp.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/canvas/ImageEditorZoomBar.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace nilt {
namespace {

using test::settle;
using test::settlePublishedChanges;
using test::waitUntil;

class ShellFilesTest : public ::testing::Test {
protected:
    ShellFilesTest() : app([] {})
    {
        settle(); // the window opener goes in on a later turn
        window = new NiltEditorWindow(test::testDefaults());
        window->show();
        window->activateWindow();
        settle();
    }
    ~ShellFilesTest() override
    {
        ImageEditorWorkerPools::fileReads().waitForDone();
        ImageEditorWorkerPools::unsavedChangesChecks().waitForDone();
        QThreadPool::globalInstance()->waitForDone();
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QFileDialog*>(widget))
                widget->deleteLater();
        }
        delete window.data();
        settle();
    }

    QString statusLine() const
    {
        auto* label = window->findChild<QLabel*>(QStringLiteral("image-editor-status-text"));
        return label ? label->text() : QString();
    }

    QMessageBox* openFailureAlert() const
    {
        return window->findChild<QMessageBox*>(NiltProjectFilePanels::openFailureAlertName);
    }

    static QFileDialog* shownFileDialog()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

    void trigger(const char* menuItem)
    {
        auto* action = window->findChild<QAction*>(QString::fromLatin1(menuItem));
        ASSERT_NE(action, nullptr) << menuItem;
        action->trigger();
        settle();
    }

    QTemporaryDir dir;
    glentorApp app;
    QPointer<NiltEditorWindow> window;
};

QString named(const QString& fileName, const QString& reason)
{
    return L10n::format(QStringLiteral("imageEditor.open.namedReason"), fileName, reason);
}

TEST_F(ShellFilesTest, AFailedOpenSaysWhichFileAndWhyInTheStatusLineAndOverTheWindow)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Holiday")));
    QFile png(dir.filePath(QStringLiteral("broken.png")));
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    png.write("this is no PNG");
    png.close();
    const QString before = window->viewModel().document.get().sourceName;

    const struct {
        QString path;
        QString status;
    } cases[] = {
        {dir.filePath(QStringLiteral("Holiday")),
         L10n::format(QStringLiteral("imageEditor.status.fileOpenFailedWithReason"),
                      L10n::format(QStringLiteral("imageEditor.error.fileIsFolder"), QStringLiteral("Holiday")))},
        // An image, said as an image, not as a project.
        {png.fileName(), L10n::format(QStringLiteral("imageEditor.status.imageOpenFailedWithReason"),
                                      named(QStringLiteral("broken.png"),
                                            L10n::string(QStringLiteral("imageEditor.open.fileReadCorruptFile"))))},
    };
    for (const auto& c : cases) {
        app.openURLs({QUrl::fromLocalFile(c.path)});
        ASSERT_TRUE(waitUntil([&] { return openFailureAlert() != nullptr; })) << c.path.toStdString();
        QMessageBox* alert = openFailureAlert();
        EXPECT_EQ(alert->text(), c.status);
        EXPECT_EQ(alert->windowModality(), Qt::WindowModal);
        EXPECT_TRUE(alert->isVisible());
        ASSERT_TRUE(waitUntil([&] { return statusLine() == c.status; })) << statusLine().toStdString();
        alert->button(QMessageBox::Ok)->click();
        settle();
        EXPECT_EQ(openFailureAlert(), nullptr) << "the alert goes once read";
        EXPECT_EQ(window->viewModel().document.get().sourceName, before);
    }
    EXPECT_FALSE(statusLine().contains(
        L10n::format(QStringLiteral("imageEditor.status.projectOpenFailedWithReason"), QString())));
}

TEST_F(ShellFilesTest, SaveAsStartsBesideTheDocumentAndTheChipFollowsTheNewName)
{
    // A Pictures folder of this test's own, through the desktop's user-dirs.
    const QString pictures = dir.filePath(QStringLiteral("Pictures"));
    ASSERT_TRUE(QDir().mkpath(pictures));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("config"))));
    QFile userDirs(dir.filePath(QStringLiteral("config/user-dirs.dirs")));
    ASSERT_TRUE(userDirs.open(QIODevice::WriteOnly));
    userDirs.write("XDG_PICTURES_DIR=\"" + pictures.toUtf8() + "\"\n");
    userDirs.close();
    const QByteArray savedConfigHome = qgetenv("XDG_CONFIG_HOME");
    const bool hadConfigHome = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());

    // A document without a file starts in Pictures, never in the working folder.
    trigger("imageEditor.action.projectSaveAs");
    QFileDialog* dialog = shownFileDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(pictures).canonicalPath());

    const QString projectFolder = dir.filePath(QStringLiteral("Work"));
    ASSERT_TRUE(QDir().mkpath(projectFolder));
    // Typed into the panel's name field, as a person would.
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(QDir(projectFolder).filePath(QStringLiteral("Poster.niltproject")));
    static_cast<QDialog*>(dialog)->accept(); // public as a QDialog slot
    // The save writes on a worker: its file appears on a later turn.
    ASSERT_TRUE(
        waitUntil([&] { return QFile::exists(QDir(projectFolder).filePath(QStringLiteral("Poster.niltproject"))); }));

    // The title and the chip above the canvas name the same file.
    ImageEditorZoomBar* chipBar = window->workspace().editorView()->rootLayout()->canvasView()->zoomBar();
    ASSERT_TRUE(waitUntil([&] { return chipBar->shownDocumentName() == QStringLiteral("Poster.niltproject"); }))
        << chipBar->shownDocumentName().toStdString();
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Poster.niltproject")));

    // Once the document has a file, Save As starts in its folder.
    trigger("imageEditor.action.projectSaveAs");
    dialog = shownFileDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(projectFolder).canonicalPath());
    dialog->reject();
    settle();

    if (hadConfigHome)
        qputenv("XDG_CONFIG_HOME", savedConfigHome);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

// Every file panel of a window starts beside the file its document came
// from, and an accepted panel's folder is where the next one starts.
TEST_F(ShellFilesTest, FilePanelsStartInTheOpenedImagesFolderThenTheLastUsedOne)
{
    const QString shoot = dir.filePath(QStringLiteral("Shoot"));
    ASSERT_TRUE(QDir().mkpath(shoot));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(QDir(shoot).filePath(QStringLiteral("photo.png"))));
    app.openURLs({QUrl::fromLocalFile(QDir(shoot).filePath(QStringLiteral("photo.png")))});
    ASSERT_TRUE(
        waitUntil([&] { return window->viewModel().document.get().sourceName == QStringLiteral("photo.png"); }));
    settle();

    const auto startsIn = [&](const char* menuItem, const QString& folder) {
        trigger(menuItem);
        QFileDialog* dialog = shownFileDialog();
        ASSERT_NE(dialog, nullptr) << menuItem;
        EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(folder).canonicalPath()) << menuItem;
        dialog->reject();
        settle();
    };
    for (const char* item : {"imageEditor.action.fileImport", "imageEditor.action.projectOpen",
                             "imageEditor.action.projectSaveAs", "imageEditor.action.placeEmbeddedSmartObject"})
        startsIn(item, shoot);

    const QString elsewhere = dir.filePath(QStringLiteral("Elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    trigger("imageEditor.action.fileImport");
    QFileDialog* dialog = shownFileDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->setDirectory(elsewhere);
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(image.save(QDir(elsewhere).filePath(QStringLiteral("stamp.png"))));
    name->setText(QStringLiteral("stamp.png"));
    static_cast<QDialog*>(dialog)->accept();
    settle();
    startsIn("imageEditor.action.placeEmbeddedSmartObject", elsewhere);
}

// A document big enough that encoding it is real work: noise, which PNG
// cannot squeeze.
void fillWithNoise(ImageEditorViewModel& viewModel, QSize size)
{
    ImageEditorDocument document = viewModel.document.get();
    document.canvasSize = QSizeF(size);
    QImage bitmap(size, workingFormat);
    std::uint32_t state = 12345;
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(bitmap.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            row[x] = state | 0xff000000u; // opaque, so every byte is valid premultiplied
        }
    }
    ImageEditorLayer& layer = document.layers.editFront();
    layer.image = PlatformImage(QSizeF(size), bitmap);
    layer.frame = QRectF(QPointF(0, 0), QSizeF(size));
    viewModel.document = std::move(document);
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The same state written the synchronous way, for comparison.
QByteArray synchronousSaveBytes(ImageEditorViewModel& viewModel, const QString& path)
{
    const ImageEditorBackgroundWork::ForegroundScope now(viewModel);
    EXPECT_TRUE(writeProjectCopy(viewModel, QUrl::fromLocalFile(path)));
    return fileBytes(path);
}

// A writer that holds the worker until the test lets it go, so that what
// the window does meanwhile is seen however fast the machine encodes.
struct HeldWriter {
    std::shared_ptr<QSemaphore> gate = std::make_shared<QSemaphore>();
    std::shared_ptr<std::atomic<bool>> reached = std::make_shared<std::atomic<bool>>(false);
    // Lets the worker go however the test ends.
    std::shared_ptr<void> release{nullptr, [gate = gate](void*) { gate->release(100); }};

    ImageEditorProjectDataWriter writer(std::expected<void, QString> outcome = {}) const
    {
        return [gate = gate, reached = reached, outcome](const QByteArray& data, const QUrl& url) {
            *reached = true;
            gate->acquire();
            if (!outcome)
                return outcome;
            return writeFileAtomically(data, url);
        };
    }
};

// Ctrl+S on a large document: the save returns at once, the status line and
// the busy bar say it runs, and once it lands the file holds what a
// synchronous save writes and the window counts as saved.
TEST_F(ShellFilesTest, SaveEncodesOffTheMainThreadAndWritesWhatASynchronousSaveWrites)
{
    ImageEditorViewModel& model = window->viewModel();
    fillWithNoise(model, QSize(1600, 1000));
    const QString path = dir.filePath(QStringLiteral("large.niltproject"));
    model.documentLevel.setCurrentProjectURL(QUrl::fromLocalFile(path));
    // The edited mark is answered from a worker.
    ASSERT_TRUE(waitUntil([&] { return window->isWindowModified(); }));

    auto* canvas = window->findChild<QWidget*>(QStringLiteral("image-editor-canvas"));
    ASSERT_NE(canvas, nullptr);
    QTest::keyClick(canvas, Qt::Key_S, Qt::ControlModifier);
    // The outcome lands through the event loop, so the save is under way
    // here however fast it is.
    ASSERT_TRUE(ImageEditorBackgroundWork::isRunning(model));
    EXPECT_EQ(model.workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.projectSaving"), QStringLiteral("large.niltproject")));
    settlePublishedChanges();
    auto* busy = window->findChild<QProgressBar*>(QStringLiteral("image-editor-status-busy"));
    ASSERT_NE(busy, nullptr);
    // A save that landed while the changes settled hides the bar a turn
    // later, which the end of the test checks.
    if (ImageEditorBackgroundWork::isRunning(model)) {
        EXPECT_TRUE(busy->isVisible());
    }

    ASSERT_TRUE(waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(model); }));
    EXPECT_EQ(model.workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.projectSaved"), QStringLiteral("large.niltproject")));
    EXPECT_TRUE(waitUntil([&] { return !window->isWindowModified(); }));
    EXPECT_FALSE(busy->isVisible());
    const QByteArray written = fileBytes(path);
    ASSERT_FALSE(written.isEmpty());
    EXPECT_EQ(written, synchronousSaveBytes(model, dir.filePath(QStringLiteral("sync.niltproject"))));
}

// While a save is held on its worker the event loop turns, a menu opens and
// an edit lands at once, the save working from its own copy; the baseline
// is the document that was written, so the edit made meanwhile counts as
// unsaved until it is taken back.
TEST_F(ShellFilesTest, WhileASaveRunsTheWindowAnswersAndTheBaselineIsWhatWasWritten)
{
    ImageEditorViewModel& model = window->viewModel();
    fillWithNoise(model, QSize(800, 600));
    const QString path = dir.filePath(QStringLiteral("held.niltproject"));
    const QByteArray expected = synchronousSaveBytes(model, dir.filePath(QStringLiteral("sync.niltproject")));
    HeldWriter held;
    std::optional<bool> outcome;
    ASSERT_TRUE(writeProject(
        model, QUrl::fromLocalFile(path), held.writer(), [](const QUrl&) {}, [&](bool written) { outcome = written; }));
    int turnsWhileRunning = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout,
                     [&] { turnsWhileRunning += ImageEditorBackgroundWork::isRunning(model); });
    ticker.start(0);
    ASSERT_TRUE(waitUntil([&] { return held.reached->load(); }));
    settle();

    QMenu* image = window->findChild<QMenu*>(QStringLiteral("imageEditor.menu.image"));
    ASSERT_NE(image, nullptr);
    QMenuBar* bar = window->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(image->menuAction()).center());
    EXPECT_TRUE(waitUntil([image] { return image->isVisible(); }));
    image->close();
    auto* canvas = window->findChild<QWidget*>(QStringLiteral("image-editor-canvas"));
    ASSERT_NE(canvas, nullptr);
    model.workspace.statusText = QString();
    const std::size_t entries = model.document.get().history.size();
    QTest::keyClick(canvas, Qt::Key_Delete);
    EXPECT_NE(model.workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.workBusy"),
                           L10n::format(QStringLiteral("imageEditor.status.projectSaving"),
                                        QStringLiteral("held.niltproject"))));
    EXPECT_TRUE(waitUntil([&] { return model.document.get().history.size() == entries + 1; }));
    EXPECT_GT(turnsWhileRunning, 1);
    EXPECT_FALSE(outcome.has_value());
    if (const QByteArray folder = qgetenv("NILT_SCREENSHOT_DIR"); !folder.isEmpty()) {
        settlePublishedChanges();
        window->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/save-running.png"));
    }

    held.gate->release();
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    EXPECT_TRUE(*outcome);
    EXPECT_EQ(model.documentLevel.currentProjectURL.get(), QUrl::fromLocalFile(path));
    EXPECT_EQ(fileBytes(path), expected);
    EXPECT_TRUE(hasUnsavedChanges(model)) << "the window holds more than the file";
    model.undo();
    ASSERT_TRUE(waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(model); }));
    EXPECT_FALSE(hasUnsavedChanges(model)) << "the file holds the document as it was when saved";
}

// A failed background save says why, as a synchronous one does, and leaves
// the window's file and baseline alone.
TEST_F(ShellFilesTest, AFailedBackgroundSaveIsReportedAndChangesNothing)
{
    ImageEditorViewModel& model = window->viewModel();
    model.readouts.colorSamplerIgnoresAdjustmentLayers = true; // unsaved work
    const QString path = dir.filePath(QStringLiteral("full.niltproject"));
    HeldWriter held;
    std::optional<bool> outcome;
    ASSERT_TRUE(writeProject(model, QUrl::fromLocalFile(path),
                             held.writer(std::unexpected(QStringLiteral("no space left on the disk"))), {},
                             [&](bool written) { outcome = written; }));
    held.gate->release();
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    EXPECT_FALSE(*outcome);
    EXPECT_EQ(model.workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.projectSaveFailedWithReason"),
                           QStringLiteral("no space left on the disk")));
    EXPECT_EQ(model.documentLevel.currentProjectURL.get(), std::nullopt);
    EXPECT_TRUE(hasUnsavedChanges(model));
    EXPECT_FALSE(QFile::exists(path));
}

// Ctrl+S onto a file the user made read-only: the status line says which
// file and why, the file stays as it was and the work counts as unsaved.
TEST_F(ShellFilesTest, SavingOverAReadOnlyFileIsRefusedWithItsReason)
{
    ImageEditorViewModel& model = window->viewModel();
    const QString path = dir.filePath(QStringLiteral("locked.niltproject"));
    ASSERT_TRUE(writeFileAtomically("kept", path));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    model.documentLevel.setCurrentProjectURL(QUrl::fromLocalFile(path));
    fillWithNoise(model, QSize(64, 48));
    ASSERT_TRUE(waitUntil([&] { return window->isWindowModified(); }));

    auto* canvas = window->findChild<QWidget*>(QStringLiteral("image-editor-canvas"));
    ASSERT_NE(canvas, nullptr);
    QTest::keyClick(canvas, Qt::Key_S, Qt::ControlModifier);
    const QString refused = L10n::format(
        QStringLiteral("imageEditor.status.projectSaveFailedWithReason"),
        L10n::format(QStringLiteral("imageEditor.error.fileWriteFailed"), QStringLiteral("locked.niltproject"),
                     L10n::string(QStringLiteral("imageEditor.error.writeReason.readOnlyFile"))));
    EXPECT_TRUE(waitUntil([&] { return statusLine() == refused; })) << statusLine().toStdString();
    EXPECT_EQ(fileBytes(path), "kept");
    EXPECT_TRUE(window->isWindowModified());
}

// The place a save writes is decided when the user saves: a link put at the
// name while the worker waits to write (the window's file, or the name an
// export chose) is refused with its reason, and the file it leads to, a
// script in another folder, is left as it was.
TEST_F(ShellFilesTest, ALinkPutAtTheNameAfterTheSaveBeganIsRefusedNotFollowed)
{
    ImageEditorViewModel& model = window->viewModel();
    fillWithNoise(model, QSize(64, 48));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("elsewhere")));
    const QString script = dir.filePath(QStringLiteral("elsewhere/script.sh"));
    ASSERT_TRUE(writeFileAtomically("#!/bin/sh\n", script));
    const auto refused = [](const char* key, const QString& path) {
        return L10n::format(QString::fromLatin1(key), fileWriteFailureMessage(path, ELOOP));
    };
    auto* canvas = window->findChild<QWidget*>(QStringLiteral("image-editor-canvas"));
    ASSERT_NE(canvas, nullptr);
    ImageEditorExportSettings png;
    png.format = ImageEditorExportFormat::png;
    const struct {
        QString name;
        bool existsBefore;
        std::function<void(const QString& path)> save;
        const char* failure;
    } cases[] = {
        {QStringLiteral("opened.niltproject"), true,
         [&](const QString& path) {
             model.documentLevel.setCurrentProjectURL(QUrl::fromLocalFile(path));
             QTest::keyClick(canvas, Qt::Key_S, Qt::ControlModifier);
         },
         "imageEditor.status.projectSaveFailedWithReason"},
        {QStringLiteral("chosen.png"), false,
         [&](const QString& path) {
             writeExportFromSavePanel(model, normalizedExportSettings(model, png), QUrl::fromLocalFile(path));
         },
         "imageEditor.status.exportFailedWithReason"},
        {QStringLiteral("quick.png"), false,
         [&](const QString& path) { exportQuickPNG(model, QUrl::fromLocalFile(path)); },
         "imageEditor.status.exportFailedWithReason"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString path = dir.filePath(c.name);
        if (c.existsBefore) {
            ASSERT_TRUE(writeFileAtomically("old", path));
        }
        {
            test::HeldThreadPool held(ImageEditorWorkerPools::documentWork());
            ASSERT_TRUE(held.holdsEveryThread());
            c.save(path);
            ASSERT_TRUE(ImageEditorBackgroundWork::isRunning(model));
            QFile::remove(path);
            ASSERT_TRUE(QFile::link(script, path));
        }
        ASSERT_TRUE(waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(model); }));
        EXPECT_EQ(model.workspace.statusText.get().toStdString(), refused(c.failure, path).toStdString());
        EXPECT_EQ(fileBytes(script), "#!/bin/sh\n");
        EXPECT_TRUE(QFileInfo(path).isSymLink());
    }
}

} // namespace
} // namespace nilt
