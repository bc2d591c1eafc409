// Layer comps, slices and hotspots through a real editor window: the Layer
// and File menus, the Comps tab of the layers panel.
#include "support/EditorWindowFixture.h"
#include "support/ExportPanelsStandIn.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorSelection.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "export/ImageEditorExportPanelPresenter.h"
#include "layers/ImageEditorLayerCompDrag.h"
#include "layers/ImageEditorLayerCompOperations.h"
#include "platform/L10n.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/commands/NiltMenuBarAdapter.h"
#include "ui/panels/comps/ImageEditorLayerCompsPanel.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::settle;

struct Window : test::EditorWindowFixture {
    test::ExportPanelsStandIn presenter;

    Window() : EditorWindowFixture({.size = QSize(1400, 900), .focus = Focus::nothing}) {}
    const ImageEditorDocument& document() const { return model().document.get(); }
    template <typename T>
    T* find(const QString& name) const
    {
        return window->findChild<T*>(name);
    }
    QMenu* findMenu(const char* name) const { return window->menuBar()->findChild<QMenu*>(QString::fromLatin1(name)); }
    // Looks the action up by its id in the whole menu bar, whichever menu holds it. That alone
    // does not show that a given menu has the row; open() checks that too.
    QAction* row(const char* id) const { return window->menuBarAdapter().action(QString::fromLatin1(id)); }

    // Opens the menu (and submenu) as a user does; answers whether the row
    // of `id` is enabled there, and clicks it when asked.
    bool open(const char* menuName, const char* id, const char* submenuName = nullptr, bool click = true) const
    {
        QMenu* shown = findMenu(menuName);
        EXPECT_NE(shown, nullptr) << menuName;
        if (!shown)
            return false;
        // popup() returns at once, unlike exec(), which would block the test until the menu
        // closed.
        shown->popup(window->mapToGlobal(QPoint(20, 20)));
        EXPECT_TRUE(test::waitUntil([shown] { return shown->isVisible(); }));
        QMenu* parent = shown;
        if (submenuName) {
            shown = findMenu(submenuName);
            EXPECT_NE(shown, nullptr) << submenuName;
            // The submenu is opened by hand at the top right corner of its row, with the row made
            // active first, so the parent is in the state that pointing at the row would give it.
            parent->setActiveAction(shown->menuAction());
            shown->popup(parent->mapToGlobal(parent->actionGeometry(shown->menuAction()).topRight()));
            EXPECT_TRUE(test::waitUntil([shown] { return shown->isVisible(); }));
        }
        QAction* action = row(id);
        EXPECT_NE(action, nullptr) << id;
        // True only if the action exists, is in the menu now shown and is enabled. A row that sits
        // in another menu therefore counts as not enabled here.
        const bool enabled = action && shown->actions().contains(action) && action->isEnabled();
        // A click on the row closes the menus by itself. When nothing is clicked the outermost
        // menu is closed here, as a popup left open would catch the mouse and keys meant for the
        // next step.
        if (enabled && click)
            QTest::mouseClick(shown, Qt::LeftButton, {}, shown->actionGeometry(action).center());
        else
            parent->close();
        settle();
        return enabled;
    }
    void showCompsTab() const
    {
        // The right dock mounts a moment after the window shows.
        const QString name = QStringLiteral("image-editor-layer-panel-tab-comps");
        ASSERT_TRUE(test::waitUntil([&] { return find<QAbstractButton>(name) != nullptr; }, 5000));
        auto* tab = find<QAbstractButton>(name);
        QTest::mouseClick(tab, Qt::LeftButton);
        settle();
    }
    // Gives the id in the form the panel uses in its widget names: no braces, and upper case,
    // since QUuid writes lower case letters. An index past the end makes at() throw.
    QString compID(std::size_t index) const
    {
        return document().layerComps.at(index).id.toString(QUuid::WithoutBraces).toUpper();
    }
    // Changes the last layer directly in the document, so that it no longer matches a comp made
    // earlier.
    void setOpacity(double opacity) const
    {
        model().document.modify([&](ImageEditorDocument& d) { d.layers.editBack().opacity = opacity; });
        settle();
    }
    // Sets a rectangular selection directly in the document, without a selection tool or a drag.
    void select(const QRectF& rect) const
    {
        model().document.modify([&](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect(rect); });
        settle();
    }
};

// Follows one opacity through the menu and the panel: 1 when the comp is made, 0.4 after the
// change, 1 when the comp is applied, 0.4 when the last state is restored, and 1 again when it is
// applied from the panel.
TEST(CompsSlicesWindow, TheLayerMenuMakesAndAppliesCompsAndThePanelShowsThem)
{
    Window w;
    // With no comp in the document there is nothing to apply. The last argument keeps open() from
    // clicking, so it only reports the state of the row.
    EXPECT_FALSE(
        w.open("imageEditor.menu.layer", "imageEditor.action.layerCompApply", "imageEditor.menu.layer.comps", false));
    ASSERT_TRUE(w.open("imageEditor.menu.layer", "imageEditor.action.layerCompNew", "imageEditor.menu.layer.comps"));
    ASSERT_EQ(w.document().layerComps.size(), 1u);
    EXPECT_FALSE(
        w.open("imageEditor.menu.layer", "imageEditor.action.layerCompApply", "imageEditor.menu.layer.comps", false))
        << "the new comp is what the document shows";

    // The comp recorded an opacity of 1, so this makes the document differ from it, and that
    // enables the apply row.
    w.setOpacity(0.4);
    ASSERT_TRUE(w.open("imageEditor.menu.layer", "imageEditor.action.layerCompApply", "imageEditor.menu.layer.comps"));
    EXPECT_EQ(w.document().layers.back().opacity, 1);
    // Applying a comp keeps the state it replaces, which is how the 0.4 can come back.
    EXPECT_TRUE(w.open("imageEditor.menu.layer", "imageEditor.action.layerCompRestoreLastDocumentState",
                       "imageEditor.menu.layer.comps"));
    EXPECT_EQ(w.document().layers.back().opacity, 0.4);

    w.showCompsTab();
    const QString id = w.compID(0);
    auto* apply = w.find<QToolButton>(QStringLiteral("image-editor-layer-comp-apply-") + id);
    ASSERT_NE(apply, nullptr);
    EXPECT_TRUE(apply->isVisible());
    QTest::mouseClick(apply, Qt::LeftButton);
    settle();
    EXPECT_EQ(w.document().layers.back().opacity, 1);
    EXPECT_NE(w.find<QLabel>(QStringLiteral("image-editor-layer-comp-applied-") + id), nullptr);
    // Looked up again by name and not reused from above, since applying may have made the panel
    // build its rows anew.
    auto* appliedButton = w.find<QToolButton>(QStringLiteral("image-editor-layer-comp-apply-") + id);
    ASSERT_NE(appliedButton, nullptr);
    EXPECT_FALSE(appliedButton->isEnabled());
}

TEST(CompsSlicesWindow, ThePanelCreatesRenamesSearchesAndReordersByDrop)
{
    Window w;
    w.showCompsTab();
    auto* newButton = w.find<QToolButton>(QStringLiteral("image-editor-layer-comp-new"));
    ASSERT_NE(newButton, nullptr);
    QTest::mouseClick(newButton, Qt::LeftButton);
    settle();
    // The second comp gives the search a row to hide and the drops a row to aim at.
    QTest::mouseClick(newButton, Qt::LeftButton);
    settle();
    ASSERT_EQ(w.document().layerComps.size(), 2u);

    // A name typed and committed with Return.
    auto* name = w.find<QLineEdit>(QStringLiteral("image-editor-layer-comp-name-") + w.compID(0));
    ASSERT_NE(name, nullptr);
    name->setFocus();
    // Selecting the whole text makes the typed letters replace the given name and not add to it.
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Hero"));
    QTest::keyClick(name, Qt::Key_Return);
    settle();
    EXPECT_EQ(w.document().layerComps[0].name, QStringLiteral("Hero"));

    // The search hides the other row and counts the matches.
    auto* search = w.find<QLineEdit>(QStringLiteral("image-editor-layer-comp-search-field"));
    ASSERT_NE(search, nullptr);
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("hero"));
    settle();
    auto* count = w.find<QLabel>(QStringLiteral("image-editor-layer-comp-search-results-count"));
    ASSERT_NE(count, nullptr);
    EXPECT_TRUE(count->isVisible());
    // One match of two comps. The search was typed in lower case and still finds the name written
    // with a capital.
    EXPECT_EQ(count->text(),
              L10n::format(QStringLiteral("imageEditor.layerComp.searchResultsCount"), qint64(1), qint64(2)));
    // The row that does not match is taken out of the window, not just hidden, so the lookup gives
    // null.
    EXPECT_EQ(w.find<QWidget>(QStringLiteral("image-editor-layer-comp-row-") + w.compID(1)), nullptr);
    // Escape empties the field, which ends the search before the drops below.
    QTest::keyClick(search, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(search->text().isEmpty());

    // A move dropped below the second comp; foreign text is ignored.
    auto* panel = w.find<ImageEditorLayerCompsPanel>(QStringLiteral("image-editor-layer-comps-panel"));
    ASSERT_NE(panel, nullptr);
    const QUuid first = w.document().layerComps[0].id;
    const QUuid second = w.document().layerComps[1].id;
    // A bare id lacks the form that the drag payload writes, so the drop must leave the order as
    // it is, even though the id belongs to a real comp.
    panel->handleLayerCompDrop(first.toString(QUuid::WithoutBraces), second, ImageEditorLayerCompDropPlacement::below);
    EXPECT_EQ(w.document().layerComps[0].id, first);
    // Moving the first comp below the second turns first, second into second, first.
    panel->handleLayerCompDrop(ImageEditorLayerCompDragPayload{first, ImageEditorLayerCompDragOperation::move}.text(),
                               second, ImageEditorLayerCompDropPlacement::below);
    EXPECT_EQ(w.document().layerComps[1].id, first);
    // A copy leaves its source in place: from second, first the drop above second gives copy,
    // second, first, so the copy is at index 0.
    panel->handleLayerCompDrop(ImageEditorLayerCompDragPayload{first, ImageEditorLayerCompDragOperation::copy}.text(),
                               second, ImageEditorLayerCompDropPlacement::above);
    ASSERT_EQ(w.document().layerComps.size(), 3u);
    EXPECT_EQ(w.document().layerComps[0].name,
              L10n::format(QStringLiteral("imageEditor.layerComp.copyName"), QStringLiteral("Hero")));
}

// Return hands a field's draft to the comp; the field then shows what the
// comp keeps: its own name again when the draft is refused, the comment
// trimmed.
TEST(CompsSlicesWindow, TheNameAndCommentFieldsShowWhatTheCompKeeps)
{
    Window w;
    w.showCompsTab();
    newLayerComp(w.model(), std::nullopt, {});
    settle();
    ASSERT_EQ(w.document().layerComps.size(), 1u);
    // Read from the document and not spelled out, so the test holds whatever name a new comp is
    // given.
    const QString ownName = w.document().layerComps[0].name;
    const QString id = w.compID(0);
    // Finds the field anew on each call, as a commit may rebuild the row. A failed ASSERT leaves
    // only the lambda, and the checks after the call still run.
    const auto typeAndReturn = [&](const QString& field, const QString& text) {
        auto* edit = w.find<QLineEdit>(field + id);
        ASSERT_NE(edit, nullptr) << field.toStdString();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        settle();
    };

    typeAndReturn(QStringLiteral("image-editor-layer-comp-name-"), QStringLiteral("   "));
    // A name of nothing but spaces is refused, so the comp keeps the one it had.
    EXPECT_EQ(w.document().layerComps[0].name, ownName);
    EXPECT_EQ(w.find<QLineEdit>(QStringLiteral("image-editor-layer-comp-name-") + id)->text(), ownName);

    typeAndReturn(QStringLiteral("image-editor-layer-comp-comment-"), QStringLiteral("  hero shot  "));
    // Only the outer spaces go; the one between the two words stays.
    EXPECT_EQ(w.document().layerComps[0].comment, QStringLiteral("hero shot"));
    EXPECT_EQ(w.find<QLineEdit>(QStringLiteral("image-editor-layer-comp-comment-") + id)->text(),
              QStringLiteral("hero shot"));
}

TEST(CompsSlicesWindow, TheFileMenuMakesSlicesAndHotspotsAndWritesTheImageMap)
{
    Window w;
    // Without a selection there is no area for a slice, and without a hotspot there is nothing to
    // write into an image map, so both rows start disabled.
    EXPECT_FALSE(w.open("shell.menu.file", "imageEditor.action.sliceCreate", nullptr, false));
    EXPECT_FALSE(w.open("shell.menu.file", "imageEditor.action.hotspotHTMLExport", nullptr, false));
    w.select(QRectF(2, 2, 10, 10));
    ASSERT_TRUE(w.open("shell.menu.file", "imageEditor.action.sliceCreate"));
    ASSERT_EQ(w.document().slices.size(), 1u);
    // Making a slice also shows the slices panel.
    EXPECT_TRUE(w.model().workspace.isSlicesPanelVisible.get());
    ASSERT_TRUE(w.open("shell.menu.file", "imageEditor.action.hotspotCreate"));
    ASSERT_EQ(w.document().hotspots.size(), 1u);

    QTemporaryDir dir;
    w.presenter.url = QUrl::fromLocalFile(dir.filePath(QStringLiteral("map.html")));
    ASSERT_TRUE(w.open("shell.menu.file", "imageEditor.action.hotspotHTMLExport"));
    EXPECT_TRUE(w.presenter.proposedName.endsWith(QStringLiteral(".hotspots.html")));
    // The page is rendered and written off the main thread.
    ASSERT_TRUE(test::waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(w.model()); }));
    EXPECT_EQ(w.model().workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.hotspotHTMLExported"), QStringLiteral("map.html")));
    QFile file(dir.filePath(QStringLiteral("map.html")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("<map name=\"nilt-hotspots\">"));
}

TEST(CompsSlicesWindow, ArrowsAndDeleteActOnTheSelectedHotspotThenOnTheExportSlice)
{
    Window w;
    w.select(QRectF(2, 2, 10, 10));
    ASSERT_TRUE(w.open("shell.menu.file", "imageEditor.action.sliceCreate"));
    ASSERT_TRUE(w.open("shell.menu.file", "imageEditor.action.hotspotCreate"));
    // The selection served only to make the two frames. It is removed so that the keys below have
    // nothing to act on but the hotspot, the slice and the layers.
    w.model().document.modify([](ImageEditorDocument& d) { d.selection.reset(); });
    settle();
    ASSERT_EQ(w.document().slices.size(), 1u);
    ASSERT_EQ(w.document().hotspots.size(), 1u);
    // Counted to prove that no Delete reaches the layers, which are next in line after the hotspot
    // and the slice.
    const std::size_t layers = w.document().layers.size();
    const QRectF hotspot = w.document().hotspots[0].frame;
    const QRectF slice = w.document().slices[0].frame;
    // Sends the key to whatever has the focus at that moment, or to the window if nothing has. The
    // target is looked up for each key, as deleting an object can move the focus.
    const auto type = [&](Qt::Key key) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w.window.get();
        QTest::keyClick(target, key);
        settle();
    };

    // The hotspot is selected: it takes the nudge and the Delete, the slice
    // and the layers stay.
    const std::size_t steps = w.model().undoStack.size();
    type(Qt::Key_Right);
    EXPECT_EQ(w.document().hotspots[0].frame, hotspot.translated(1, 0));
    EXPECT_EQ(w.document().slices[0].frame, slice);
    // One press of an arrow moves the frame by 1 and makes one undo step.
    EXPECT_EQ(w.model().undoStack.size(), steps + 1);
    type(Qt::Key_Delete);
    EXPECT_TRUE(w.document().hotspots.empty());
    EXPECT_EQ(w.document().slices.size(), 1u);
    EXPECT_EQ(w.document().layers.size(), layers);

    // With no hotspot left the export slice is next, then the layers.
    w.model().workspace.selectedHotspotID = std::nullopt;
    settle();
    type(Qt::Key_Down);
    // The y axis points down, so the Down key adds 1 to y and leaves x and the size alone.
    EXPECT_EQ(w.document().slices[0].frame, slice.translated(0, 1));
    type(Qt::Key_Delete);
    EXPECT_TRUE(w.document().slices.empty());
    // The slice took this Delete, so the number of layers is still the one counted at the start.
    EXPECT_EQ(w.document().layers.size(), layers);
}

} // namespace
} // namespace nilt
