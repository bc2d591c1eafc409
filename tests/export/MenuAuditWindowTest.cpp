// Menu items that were shown disabled while their operations were missing,
// chosen through the real menu bar now that the operations exist.
#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorReadoutTexts.h"
#include "editor/ImageEditorViewModel.h"
#include "panels/ImageEditorHistogramReadouts.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::settle;

// Chooses commands by clicking rows in the real menu bar's menus and then checks the document, the
// undo stack, the status line or the dialog that follows. A test opens a menu, hands it to click
// and closes the menus before it looks at the outcome; a submenu is opened while its parent is
// still up. The destructor closes the menus too, so a test that stops at a failed ASSERT leaves no
// popup open behind it.
struct MenuWindow : test::EditorWindowFixture {
    MenuWindow() : EditorWindowFixture({.size = QSize(1200, 800), .focus = Focus::nothing}) {}
    ~MenuWindow() { closeMenus(); }
    // Clicks the enabled row of `id` in the open `menu`.
    void click(QMenu* open, const char* id) const
    {
        // A failed ASSERT returns from this method and not from the test, so the caller carries on
        // and fails again at its own checks.
        QAction* action = window->findChild<QAction*>(QString::fromLatin1(id));
        ASSERT_NE(action, nullptr) << id;
        // A click on a disabled row does nothing, which would otherwise show up later as a missing
        // effect with no hint of the cause.
        ASSERT_TRUE(action->isEnabled()) << id;
        // The action must be one of the open menu's own rows, because the menu has no rectangle to
        // aim at for a foreign action.
        QTest::mouseClick(open, Qt::LeftButton, {}, open->actionGeometry(action).center());
        settle();
    }
};

TEST(MenuAudit, ImageSizeResamplesToTheTargetSize)
{
    MenuWindow w;
    test::fillSelectedLayers(w.model(), QColor(30, 90, 200));
    const QSizeF before = w.model().document.get().canvasSize;
    w.model().readouts.targetImageWidth = before.width() / 2;
    w.model().readouts.targetImageHeight = before.height() / 2;
    QMenu* image = w.openMenu("imageEditor.menu.image");
    ASSERT_NE(image, nullptr);
    w.click(image, "imageEditor.action.imageResize");
    w.closeMenus();
    EXPECT_EQ(w.model().document.get().canvasSize, before / 2);
    // The layer is scaled along with the canvas: at 800 x 600, both end up 400 x 300 with the
    // frame at the origin.
    EXPECT_EQ(w.model().document.get().layers.front().frame, QRectF(QPointF(), before / 2));

    // The shortcut is the menu's own: the key runs it once.
    w.model().readouts.targetImageWidth = 100;
    w.model().readouts.targetImageHeight = 50;
    // The fixture starts with nothing focused, and a shortcut is matched from the widget that
    // receives the key. If focus is still missing, the window itself gets the key.
    w.window->workspace().editorView()->setFocus();
    settle();
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w.window.get();
    const std::size_t undoSteps = w.model().undoStack.size();
    QTest::keyClick(target, Qt::Key_I, Qt::ControlModifier | Qt::AltModifier);
    settle();
    EXPECT_EQ(w.model().document.get().canvasSize, QSizeF(100, 50));
    // The size alone could not show a double run, since resizing twice to 100 x 50 ends at the
    // same size. Exactly one new undo step does.
    EXPECT_EQ(w.model().undoStack.size(), undoSteps + 1);
}

TEST(MenuAudit, HistogramShowPutsTheReadoutsInTheStatusLine)
{
    MenuWindow w;
    test::fillSelectedLayers(w.model(), QColor(255, 255, 255));
    QMenu* window = w.openMenu("imageEditor.menu.window");
    ASSERT_NE(window, nullptr);
    QMenu* histogram = w.openSubmenu(window, "imageEditor.menu.window.histogram");
    ASSERT_NE(histogram, nullptr);
    w.click(histogram, "imageEditor.action.histogramShowPanel");
    w.closeMenus();
    // The expected line is built with the same text helpers, so this test fixes the order of the
    // three parts and their separators. The average of 255 ties the numbers to the white fill.
    const ImageEditorHistogramSummary summary = histogramSummary(w.model());
    EXPECT_EQ(summary.averageRed, 255);
    EXPECT_EQ(w.model().workspace.statusText.get(), averageText(summary) + QStringLiteral(" | ")
                                                        + luminanceText(summary) + QStringLiteral(" | ")
                                                        + clippingText(summary));
}

TEST(MenuAudit, FileImportPlacesTheChosenImageAsALayer)
{
    MenuWindow w;
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("sticker.png"));
    QImage sticker(40, 30, QImage::Format_ARGB32);
    sticker.fill(QColor(250, 200, 0));
    ASSERT_TRUE(sticker.save(png));
    const std::size_t layers = w.model().document.get().layers.size();

    QMenu* file = w.openMenu("shell.menu.file");
    ASSERT_NE(file, nullptr);
    w.click(file, "imageEditor.action.fileImport");
    w.closeMenus();
    // QPointer turns null if the dialog is deleted, so it does not dangle once accept has closed
    // the panel.
    QPointer<QFileDialog> panel;
    ASSERT_TRUE(test::waitUntil([&] {
        panel = w.window->findChild<QFileDialog*>(QStringLiteral("image-editor-layer-import-panel"));
        return panel != nullptr;
    }));
    EXPECT_EQ(panel->fileMode(), QFileDialog::ExistingFiles);
    // fileNameEdit is the name of the line edit inside Qt's own file dialog, so this step needs
    // that dialog and not a native one.
    panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(png);
    // accept is protected in QFileDialog, so it is called by name as a slot.
    QMetaObject::invokeMethod(panel.data(), "accept");
    settle();
    ASSERT_EQ(w.model().document.get().layers.size(), layers + 1);
    // The import lands at the end of the layer list and keeps its own 40 x 30 pixels instead of
    // being stretched to the canvas.
    EXPECT_EQ(w.model().document.get().layers.back().image.pixelSize(), QSize(40, 30));
}

} // namespace
} // namespace nilt

namespace nilt {
namespace {

TEST(MenuAudit, PasteIntoFitsTheImageIntoTheSelectionBehindAMask)
{
    MenuWindow w;
    QImage picture(100, 100, QImage::Format_ARGB32);
    picture.fill(QColor(0, 160, 80));
    QApplication::clipboard()->setImage(picture);
    // Lets listeners see the new clipboard content before the menu is opened and the item has to
    // be enabled.
    settle();
    w.model().document.modify(
        [](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect(QRectF(50, 50, 300, 150)); });
    const std::size_t layers = w.model().document.get().layers.size();
    const std::size_t undoSteps = w.model().undoStack.size();
    QMenu* edit = w.openMenu("shell.menu.edit");
    ASSERT_NE(edit, nullptr);
    w.click(edit, "imageEditor.action.pasteClipboardIntoSelection");
    w.closeMenus();
    const ImageEditorDocument& document = w.model().document.get();
    ASSERT_EQ(document.layers.size(), layers + 1);
    EXPECT_EQ(w.model().undoStack.size(), undoSteps + 1);
    const ImageEditorLayer& pasted = document.layers.back();
    // The square picture is scaled by the smaller ratio, min(300 / 100, 150 / 100) = 1.5, to 150 x
    // 150. The spare width is split evenly: 50 + (300 - 150) / 2 = 125.
    EXPECT_EQ(pasted.frame, QRectF(125, 50, 150, 150));
    ASSERT_TRUE(pasted.mask.has_value());
    // The frame lies inside the selection: the mask shows all of it.
    EXPECT_EQ(QColor(pasted.mask->bitmap.pixel(50, 50)), QColor(Qt::white));
    // Pasting leaves the selection in place.
    EXPECT_TRUE(document.selection.has_value());

    // Without a selection the item is off; the key does nothing.
    w.model().document.modify([](ImageEditorDocument& d) { d.selection.reset(); });
    edit = w.openMenu("shell.menu.edit");
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(
        w.window->findChild<QAction*>(QStringLiteral("imageEditor.action.pasteClipboardIntoSelection"))->isEnabled());
    w.closeMenus();
}

} // namespace
} // namespace nilt
