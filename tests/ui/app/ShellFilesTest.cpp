// Files through the window, as a person meets them: opens that fail, and
// Save As.
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "platform/L10n.h"
// Before the open coordinator, whose header needs the complete type.
#include "editor/ImageEditorViewModel.h"

#include "app/NiltExternalDocumentOpenCoordinator.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/app/NiltProjectFilePanels.h"
#include "ui/app/glentorApp.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/canvas/ImageEditorZoomBar.h"
#include "ui/workspace/ImageEditorRootLayout.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::settle;
using test::waitUntil;

class ShellFilesTest : public ::testing::Test {
protected:
    ShellFilesTest()
        : app([] {})
    {
        settle(); // the window opener goes in on a later turn
        window = new NiltEditorWindow(test::testDefaults());
        window->show();
        window->activateWindow();
        settle();
    }
    ~ShellFilesTest() override
    {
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
        {png.fileName(),
         L10n::format(QStringLiteral("imageEditor.status.imageOpenFailedWithReason"),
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
    EXPECT_FALSE(statusLine().contains(L10n::format(QStringLiteral("imageEditor.status.projectOpenFailedWithReason"),
                                                    QString())));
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
    settle();
    ASSERT_TRUE(QFile::exists(QDir(projectFolder).filePath(QStringLiteral("Poster.niltproject"))));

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
    ASSERT_TRUE(waitUntil([&] { return window->viewModel().document.get().sourceName == QStringLiteral("photo.png"); }));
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

} // namespace
} // namespace nilt
