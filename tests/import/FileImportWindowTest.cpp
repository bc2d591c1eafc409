// File > Import through a real editor window: the panel offers only the
// importable kinds, a choice of several files lands as one row, and the
// keyboard goes back to the editor however the panel closes.
#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAction>
#include <QApplication>
#include <QFile>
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

// Asks for no starting focus, so a test about the keyboard must first place it with
// focusATextField(); otherwise the final check could not tell a return from a stay.
struct EditorWindow : test::EditorWindowFixture {
    EditorWindow() : EditorWindowFixture({.size = QSize(1200, 800), .waitForRightDock = true, .focus = Focus::nothing})
    {}
    // Walks the real menus by object name and mouse click. A missing menu or action gives a null
    // pointer, and the EXPECT macros don't stop the test, so callers must assert the result before
    // using it. The QPointer also turns null if the dialog is deleted.
    QPointer<QFileDialog> openImportPanel() const
    {
        QMenu* file = window->findChild<QMenu*>(QStringLiteral("shell.menu.file"));
        EXPECT_NE(file, nullptr);
        if (!file)
            return {};
        QMenuBar* bar = window->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
        // The entry is clicked by its position inside the menu, so the menu has to be on screen
        // first.
        EXPECT_TRUE(test::waitUntil([file] { return file->isVisible(); }));
        QAction* import = window->findChild<QAction*>(QStringLiteral("imageEditor.action.fileImport"));
        EXPECT_TRUE(import && import->isEnabled());
        if (!import)
            return {};
        QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(import).center());
        settle();
        QPointer<QFileDialog> panel;
        // The dialog may appear some time after the click, so each poll looks it up again and
        // leaves the latest find in panel.
        EXPECT_TRUE(test::waitUntil([&] {
            panel = window->findChild<QFileDialog*>(QStringLiteral("image-editor-layer-import-panel"));
            return panel && panel->isVisible();
        }));
        return panel;
    }
    // Qt's own panel, as a user drives it: names typed, then accept.
    static void choose(QFileDialog& panel, const QString& directory, const QString& names)
    {
        // The directory goes in first because the bare names typed below are resolved against it.
        panel.setDirectory(directory);
        // This child exists in Qt's own dialog, not in a native one. The assertion leaves this
        // helper alone, not the test that called it.
        auto* field = panel.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(field, nullptr);
        field->setText(names);
        // accept() is protected in QFileDialog, so it is invoked by name through the meta-object.
        QMetaObject::invokeMethod(&panel, "accept");
        settle();
    }
    // Puts the keyboard in a text field of the window, away from the editor.
    void focusATextField() const
    {
        // The first usable field wins. Hidden and disabled ones are passed over because they can't
        // take the focus at once.
        for (QLineEdit* field : window->findChildren<QLineEdit*>()) {
            if (field->isVisible() && field->isEnabled()) {
                field->setFocus(Qt::OtherFocusReason);
                settle();
                return;
            }
        }
        ADD_FAILURE() << "no visible text field";
    }
};

// The format is passed explicitly, so the suffix in the name can have any case. The file goes away
// with dir, which must outlive the import.
QUrl savePNG(const QTemporaryDir& dir, const QString& name, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(250, 200, 0));
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path, "PNG"));
    return QUrl::fromLocalFile(path);
}

TEST(FileImportWindow, ChosenFilesLandAsOneRowAndTheEditorGetsTheKeyboardBack)
{
    EditorWindow w;
    QTemporaryDir dir;
    const QList<QUrl> urls{savePNG(dir, QStringLiteral("left.png"), {40, 30}),
                           savePNG(dir, QStringLiteral("right.PNG"), {20, 10})};
    // Counts are taken before the import, so the checks hold whatever layers the window starts
    // with.
    const std::size_t layers = w.model().document.get().layers.size();
    const std::size_t undo = w.model().undoStack.size();
    w.focusATextField();

    QPointer<QFileDialog> panel = w.openImportPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->fileMode(), QFileDialog::ExistingFiles);
    // All filters are joined, so a pattern counts whichever filter offers it. The search is
    // case-sensitive, hence both *.png and *.PNG.
    const QString filter = panel->nameFilters().join(u' ');
    for (const char* pattern : {"*.png", "*.PNG", "*.jpeg", "*.tiff", "*.heic", "*.webp", "*.svg", "*.webloc"})
        EXPECT_TRUE(filter.contains(QLatin1String(pattern))) << pattern;
    EXPECT_FALSE(filter.contains(QLatin1String("*.gif")));

    // Quoted names separated by a space are how the dialog's one text field takes several files.
    w.choose(*panel, dir.path(), QStringLiteral("\"left.png\" \"right.PNG\""));
    const ImageEditorDocument& d = w.model().document.get();
    ASSERT_EQ(d.layers.size(), layers + 2) << w.model().workspace.statusText.get().toStdString();
    EXPECT_EQ(w.model().undoStack.size(), undo + 1);
    EXPECT_EQ(d.history.back().title, L10n::string(QStringLiteral("imageEditor.history.layerBatchImport")));
    // Checks the spacing, not the position: at natural size the row spans 40 + 16 + 20 = 76.
    EXPECT_EQ(d.layers[layers].frame.width() + 16 + d.layers[layers + 1].frame.width(),
              d.layers[layers + 1].frame.right() - d.layers[layers].frame.left());
    EXPECT_TRUE(test::waitUntil([&] { return QApplication::focusWidget() == &w.view(); }))
        << "focus: " << (QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "none");
}

// An SVG element at part opacity lands as a layer at that opacity, so its
// stroke over its fill shows as the stroke alone, faded, not as the two
// faded apart and laid over each other.
TEST(FileImportWindow, AnSVGElementsOpacityIsTheLayersOpacity)
{
    EditorWindow w;
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("badge.svg")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The stroke is centred on the edge, so its inner 4 units overlap the fill: on the left it
    // runs from 6 to 14 while the fill starts at 10. Fading the two separately would let blue show
    // through there.
    file.write(
        "<svg xmlns='http://www.w3.org/2000/svg' width='60' height='60'><rect x='10' y='10' width='40' height='40' "
        "fill='#0000ff' stroke='#ff0000' stroke-width='8' opacity='0.5'/></svg>");
    // Closing flushes the text to disk before the panel reads it.
    file.close();
    const std::size_t layers = w.model().document.get().layers.size();

    QPointer<QFileDialog> panel = w.openImportPanel();
    ASSERT_TRUE(panel);
    w.choose(*panel, dir.path(), QStringLiteral("badge.svg"));
    const ImageEditorDocument& d = w.model().document.get();
    ASSERT_EQ(d.layers.size(), layers + 1) << w.model().workspace.statusText.get().toStdString();
    const ImageEditorLayer& layer = d.layers.back();
    EXPECT_DOUBLE_EQ(layer.opacity, 0.5);
    ASSERT_TRUE(layer.shapeContent());
    // Fill and stroke stay at full opacity because the layer already carries the 0.5; keeping it
    // here as well would fade them to 0.25.
    EXPECT_DOUBLE_EQ(layer.shapeContent()->fillOpacity, 1);
    EXPECT_DOUBLE_EQ(layer.shapeContent()->strokeOpacity, 1);
}

TEST(FileImportWindow, CancellingOnlyGivesTheKeyboardBack)
{
    EditorWindow w;
    // A copy, not a reference, so the comparison after the cancel is against the old state.
    const ImageEditorDocument before = w.model().document.get();
    w.focusATextField();
    QPointer<QFileDialog> panel = w.openImportPanel();
    ASSERT_TRUE(panel);
    panel->reject();
    settle();
    EXPECT_EQ(w.model().document.get(), before);
    // Focus may come back after the dialog has closed, so it is polled for.
    EXPECT_TRUE(test::waitUntil([&] { return QApplication::focusWidget() == &w.view(); }));
}

} // namespace
} // namespace nilt
