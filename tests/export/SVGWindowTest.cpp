// SVG through a real editor window: the export sheet's SVG choice writes a
// file, and Edit > Copy Layers as SVG fills the clipboard.
#include "support/EditorWindowFixture.h"
#include "support/ExportPanelsStandIn.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "export/ImageEditorExportPanelPresenter.h"
#include "ui/app/NiltEditorWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QStandardItemModel>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace nilt {
namespace {

// Runs the SVG export and the SVG copy the way a user reaches them and checks what comes out. Each
// test builds its own Window, whose constructor leaves the document with a shape and a text layer,
// both selected. The tests then trigger actions or send mouse clicks, let the event loop settle or
// wait on a condition, and read the result back from the view model, the written file or the
// clipboard. The clipboard test opens the Edit menu and closes leftover popups through two
// helpers, since an open popup would take the next click.
struct Window : test::EditorWindowFixture {
    test::ExportPanelsStandIn presenter;
    QUuid shapeID;
    QUuid textID;

    Window() : EditorWindowFixture({.size = QSize(1200, 800), .focus = Focus::nothing})
    {
        ImageEditorShapeContent content;
        content.fillColor = {0.1, 0.6, 0.2, 1};
        ImageEditorLayer shape = ImageEditorLayer::shape(QStringLiteral("Badge"), content, QRectF(100, 80, 300, 200));
        ImageEditorTextContent words;
        words.text = QStringLiteral("Sale");
        ImageEditorLayer text = ImageEditorLayer::text(QStringLiteral("Title"), words, 120, 100);
        shapeID = shape.id;
        textID = text.id;
        model().document.modify([&](ImageEditorDocument& d) {
            d.layers.push_back(shape);
            d.layers.push_back(text);
            d.selectedLayerID = shapeID;
            // Both layers are in the selection, so the copy test must yield the two together; the
            // shape is the primary one.
            d.selectedLayerIDs = {shapeID, textID};
        });
        test::settle();
    }
    // Gives null when no child has both this name and this type, so a caller must wait for the
    // widget or check before using it.
    template <typename T>
    T* find(const char* name) const
    {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
};

TEST(SVGWindow, TheSheetsSVGChoiceWritesAFileThatShowsTheLayers)
{
    Window w;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("flyer.svg"));
    w.presenter.url = QUrl::fromLocalFile(path);
    QAction* exportAction = w.window->findChild<QAction*>(QStringLiteral("imageEditor.action.export"));
    ASSERT_NE(exportAction, nullptr);
    exportAction->trigger();
    // The sheet's widgets may appear only after the trigger returns, so the lookup is repeated
    // until the combo box exists.
    ASSERT_TRUE(test::waitUntil([&] { return w.find<QComboBox>("image-editor-export-format") != nullptr; }));
    auto* format = w.find<QComboBox>("image-editor-export-format");
    const int svgIndex = format->findText(QStringLiteral("SVG"));
    ASSERT_GE(svgIndex, 0);
    // The enabled state belongs to the model's item, not to the combo box. A combo box with
    // another kind of model gives null here and ends the test.
    auto* items = qobject_cast<QStandardItemModel*>(format->model());
    ASSERT_NE(items, nullptr);
    EXPECT_TRUE(items->item(svgIndex)->isEnabled());
    format->setCurrentIndex(svgIndex);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is emitted by
    // hand; code listening for the user's pick would otherwise hear nothing.
    emit format->activated(svgIndex);
    test::settle();
    EXPECT_EQ(w.model().documentLevel.exportSettings.get().format, ImageEditorExportFormat::svg);
    // Scopes other than the whole document do not apply to SVG.
    EXPECT_FALSE(w.find<QPushButton>("image-editor-export-scope-selection")->isEnabled());
    // Saves a picture of the sheet only when the variable names a folder. The result of save is
    // not checked, so a bad folder does not fail the test.
    if (const QString shots = qEnvironmentVariable("NILT_EXPORT_SHOTS"); !shots.isEmpty())
        format->window()->grab().save(shots + QStringLiteral("/export-sheet-svg.png"));

    QTest::mouseClick(w.find<QPushButton>("image-editor-export-save-as"), Qt::LeftButton);
    // Written off the main thread.
    ASSERT_TRUE(test::waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(w.model()); }));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray svg = file.readAll();
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    // QUuid prints lower-case digits while the element ids carry upper-case ones, and the lookup
    // is case-sensitive, hence toUpper.
    const auto id = [](const QUuid& layer) {
        return QStringLiteral("nilt-layer-") + layer.toString(QUuid::WithoutBraces).toUpper();
    };
    EXPECT_TRUE(renderer.elementExists(id(w.shapeID)));
    EXPECT_TRUE(renderer.elementExists(id(w.textID)));
    // The bounds take in the (invisible) stroke of 1 around the 300 × 200 rectangle.
    EXPECT_EQ(renderer.boundsOnElement(id(w.shapeID)), QRectF(99.5, 79.5, 301, 201));
    // The words must stay as characters in the file, not turn into outlines.
    EXPECT_TRUE(svg.contains(">Sale</tspan>"));
    EXPECT_FALSE(w.model().documentLevel.isExportSheetPresented.get());
}

// Opens the Edit menu with a click on its title, as a user does; the menu
// asks its items' availability as it opens.
QMenu* openEditMenu(const Window& w)
{
    QMenu* edit = w.window->findChild<QMenu*>(QStringLiteral("shell.menu.edit"));
    EXPECT_NE(edit, nullptr);
    // EXPECT_NE records the failure but lets the function go on, and ASSERT_NE cannot be used
    // where a value is returned, so null is handed back and the caller asserts on it.
    if (!edit)
        return nullptr;
    QMenuBar* bar = w.window->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(edit->menuAction()).center());
    EXPECT_TRUE(test::waitUntil([edit] { return edit->isVisible(); }));
    return edit;
}

void closeMenus()
{
    // The popup is looked up again in each round because closing one can uncover another. The
    // limit of four keeps a popup that refuses to close from hanging the test.
    for (int open = 0; open < 4 && QApplication::activePopupWidget(); ++open) {
        QApplication::activePopupWidget()->close();
        test::settle();
    }
}

TEST(SVGWindow, EditCopyLayersAsSVGPutsTheTextOnTheClipboard)
{
    Window w;
    // Cleared first so that content left by an earlier test cannot satisfy the checks below.
    QApplication::clipboard()->clear();
    QMenu* edit = openEditMenu(w);
    ASSERT_NE(edit, nullptr);
    QAction* copy = w.window->findChild<QAction*>(QStringLiteral("imageEditor.action.copySelectedLayersAsSVG"));
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->isEnabled());
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->actionGeometry(copy).center());
    test::settle();
    closeMenus();
    // The clipboard owns this object, so it is read at once, before anything else is copied.
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    // The same copy is offered as SVG bytes and as plain text. The expected viewBox is the shape's
    // frame, 100, 80, 300 × 200, not the 1200 × 800 canvas; the text starts inside that frame at
    // 120, 100.
    const QByteArray svg = mime->data(QStringLiteral("image/svg+xml"));
    EXPECT_TRUE(svg.startsWith("<?xml"));
    EXPECT_TRUE(mime->text().contains(QStringLiteral("viewBox=\"100 80 300 200\"")));
    EXPECT_TRUE(QSvgRenderer(svg).isValid());

    // A painted pixel layer in the selection turns the item off.
    w.model().document.modify([](ImageEditorDocument& d) {
        d.selectedLayerID = d.layers.front().id;
        d.selectedLayerIDs = {d.layers.front().id};
    });
    test::fillSelectedLayers(w.model(), Qt::red);
    // Opened a second time because the item's availability is asked only on opening; the state
    // from the first opening would be stale.
    edit = openEditMenu(w);
    ASSERT_NE(edit, nullptr);
    copy = w.window->findChild<QAction*>(QStringLiteral("imageEditor.action.copySelectedLayersAsSVG"));
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isEnabled());
    closeMenus();
}

} // namespace
} // namespace nilt
