// The path commands through a real window: the Select and Layer menus'
// path items, and the paths panel's commands on the selected saved path.
#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"
#include "support/RightDockBuilt.h"
#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "layers/masks/ImageEditorPathMasks.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/workspace/ImageEditorView.h"
#include "vector/ImageEditorSavedPathClipboard.h"
#include "workspace/panels/ImageEditorPanelListDrop.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace nilt {
namespace {

using test::settle;
using test::waitUntil;

// The corners run from the top left along the top edge and round. The edge back to the start comes
// from isPathClosed, not from a fifth anchor, which is why the tests count four. Origin (10, 10)
// and size 30 give (10, 10), (40, 10), (40, 40) and (10, 40).
ImageEditorShapeContent penWindowSquarePath(QPointF origin, double size)
{
    ImageEditorShapeContent content;
    content.kind = ImageEditorShapeKind::path;
    content.isPathClosed = true;
    for (QPointF p : {QPointF(0, 0), QPointF(size, 0), QPointF(size, size), QPointF(0, size)})
        content.pathAnchors.push_back({origin + p, std::nullopt, std::nullopt});
    return content;
}

// Commands are given by clicking the item in an opened menu, so whether it is enabled and what it
// triggers are tested together. The model is changed directly just to set up a starting state.
struct WindowFixture : test::EditorWindowFixture {
    WindowFixture() : EditorWindowFixture({.focus = Focus::nothing}) {}
    // Searches the whole window by object name and gives null when there is no such action, so
    // check the result before using it.
    QAction* item(const char* id) const { return window->findChild<QAction*>(QString::fromLatin1(id)); }
    // The click goes to the middle of the action's place in the given menu, so that menu must be
    // open and must be the one that shows the action.
    void click(QMenu* open, const char* id) const
    {
        QAction* action = item(id);
        ASSERT_NE(action, nullptr) << id;
        // A click on a disabled item would do nothing, and the test would then fail later at a
        // place that says little about the cause.
        ASSERT_TRUE(action->isEnabled()) << id;
        QTest::mouseClick(open, Qt::LeftButton, {}, open->actionGeometry(action).center());
        settle();
    }
    // A selected closed square path layer on top.
    void addPathLayer(QRectF frame) const
    {
        ImageEditorDocument document = model().document.get();
        // The square is built from (0, 0) in the layer's own coordinates, and the frame puts it on
        // the canvas. Its side is the frame's width, so pass a square frame: (20, 30, 40, 40)
        // covers x 20 to 60 and y 30 to 70.
        ImageEditorLayer layer =
            ImageEditorLayer::shape(QStringLiteral("Path"), penWindowSquarePath(QPointF(), frame.width()), frame);
        document.layers.push_back(layer);
        document.selectedLayerID = layer.id;
        document.selectedLayerIDs = {layer.id};
        model().document = std::move(document);
        settle();
    }
};

TEST(PenWindow, SelectMenuMakesASelectionFromThePathAndAPathFromTheSelection)
{
    WindowFixture f;
    QMenu* select = f.openMenu("imageEditor.menu.select");
    // The document has neither a selected path nor a selection yet, so both directions have
    // nothing to work from.
    EXPECT_FALSE(f.item("imageEditor.action.pathSelection")->isEnabled());
    EXPECT_FALSE(f.item("imageEditor.action.pathFromSelection")->isEnabled());
    f.closeMenus();

    f.addPathLayer(QRectF(20, 30, 40, 40));
    select = f.openMenu("imageEditor.menu.select");
    f.click(select, "imageEditor.action.pathSelection");
    const auto& selection = f.model().document.get().selection;
    ASSERT_TRUE(selection.has_value());
    const QSizeF canvas = f.model().document.get().canvasSize;
    // (40, 50) is the centre of the square; (10, 10) lies outside it to the upper left.
    EXPECT_TRUE(selection->contains(QPointF(40, 50), canvas));
    EXPECT_FALSE(selection->contains(QPointF(10, 10), canvas));
    f.closeMenus();

    const std::size_t layers = f.model().document.get().layers.size();
    select = f.openMenu("imageEditor.menu.select");
    f.click(select, "imageEditor.action.pathFromSelection");
    ASSERT_EQ(f.model().document.get().layers.size(), layers + 1);
    // The new layer is expected to be the selected one, so it is fetched through the selection and
    // not by position.
    const auto made = f.model().document.get().selectedLayer();
    ASSERT_TRUE(made && made->shapeContent());
    // The traced outline is the square's four corners, back on the canvas.
    const auto anchors = made->shapeContent()->resolvedPathAnchors();
    ASSERT_EQ(anchors.size(), 4u);
    // Anchors are stored relative to the layer, so the frame's corner is added to bring them back
    // to the canvas. Each becomes a tiny rectangle because QRectF leaves a null rectangle out of a
    // union; the extra 0.001 is far below the tolerance of 1.
    QRectF traced;
    for (const auto& anchor : anchors)
        traced |= QRectF(anchor.point + made->frame.topLeft(), QSizeF(0.001, 0.001));
    EXPECT_NEAR(traced.left(), 20, 1);
    EXPECT_NEAR(traced.top(), 30, 1);
    EXPECT_NEAR(traced.right(), 60, 1);
    f.closeMenus();
}

TEST(PenWindow, EditVectorMaskPathFromTheLayerMenuAndBackAgain)
{
    WindowFixture f;
    test::fillSelectedLayers(f.model());
    ImageEditorDocument document = f.model().document.get();
    // The edit is made in a local copy of the document, and the model sees nothing of it until the
    // copy is assigned below.
    ImageEditorLayer& masked = document.layers.edit(std::size_t(*document.selectedLayerIndex()));
    masked.vectorMask = penWindowSquarePath(QPointF(10, 10), 30);
    // Inverted on purpose: a flag that was false from the start could not show whether it is
    // carried to the path layer and back.
    masked.isVectorMaskInverted = true;
    const QUuid maskedID = masked.id;
    f.model().document = document;
    settle();

    QMenu* layer = f.openMenu("imageEditor.menu.layer");
    QMenu* mask = f.openSubmenu(layer, "imageEditor.menu.layer.mask");
    ASSERT_NE(mask, nullptr);
    f.click(mask, "imageEditor.action.vectorMaskEditPath");
    f.closeMenus();
    const ImageEditorDocument& editing = f.model().document.get();
    // Layers are found by id because the command inserts one. The path layer is expected directly
    // above the layer that was masked, at index + 1.
    const auto maskedIndex =
        std::ranges::find(editing.layers, maskedID, &ImageEditorLayer::id) - editing.layers.begin();
    EXPECT_FALSE(editing.layers[std::size_t(maskedIndex)].vectorMask.has_value());
    EXPECT_FALSE(editing.layers[std::size_t(maskedIndex)].isVectorMaskInverted);
    const ImageEditorLayer& pathLayer = editing.layers[std::size_t(maskedIndex + 1)];
    EXPECT_EQ(editing.selectedLayerID, pathLayer.id);
    // The path layer has no use for the flag while it is a path, but it has to hold it so that the
    // way back can restore it.
    EXPECT_TRUE(pathLayer.isVectorMaskInverted);
    ASSERT_TRUE(pathLayer.shapeContent());
    EXPECT_EQ(pathLayer.shapeContent()->resolvedPathAnchors().size(), 4u);

    // Back into a vector mask: the path layer goes, the inversion returns.
    const std::size_t count = editing.layers.size();
    // Works on the selected layer, which the check above has shown to be the path layer.
    makeVectorMaskFromPath(f.model());
    const ImageEditorDocument& restored = f.model().document.get();
    EXPECT_EQ(restored.layers.size(), count - 1);
    // The selection returns to the layer that received the mask, so it can be read through
    // selectedLayer() below.
    EXPECT_EQ(restored.selectedLayerID, maskedID);
    const auto back = restored.selectedLayer();
    ASSERT_TRUE(back && back->vectorMask);
    EXPECT_TRUE(back->isVectorMaskInverted);
    EXPECT_EQ(back->vectorMask->resolvedPathAnchors().size(), 4u);
}

TEST(PenWindow, PathsPanelMakesASelectionAndCopiesAndPastesASavedPath)
{
    WindowFixture f;
    ImageEditorView* view = f.window->workspace().editorView();
    // The dock's panels may be finished later than the window itself, and the buttons looked up
    // below belong to them.
    ASSERT_TRUE(waitUntil([&] { return test::isRightDockBuilt(view); }));
    ImageEditorDocument document = f.model().document.get();
    ImageEditorSavedPath path;
    path.id = QUuid::createUuid();
    path.name = QStringLiteral("Window");
    path.isClosed = true;
    // The square covers 10 to 60 on both axes, so the point (30, 30) used for the selection and
    // the fill lies well inside.
    path.subpaths = {penWindowSquarePath(QPointF(10, 10), 50).pathAnchors};
    document.savedPaths.push_back(path);
    document.selectedSavedPathID = path.id;
    f.model().document = std::move(document);
    view->updateState(
        [](ImageEditorViewState& state) { state.selectedLayerPanelTab = ImageEditorLayerPanelTab::paths; });
    settle();
    // Looks the button up on each call and gives null while it does not exist, which is why the
    // first wait tests the pointer before asking whether it is visible.
    const auto button = [&](const char* name) {
        return view->findChild<QToolButton*>(QStringLiteral("image-editor-paths-action-") + QLatin1String(name));
    };
    ASSERT_TRUE(waitUntil([&] { return button("selection") && button("selection")->isVisible(); }));
    ASSERT_TRUE(button("selection")->isEnabled());
    QTest::mouseClick(button("selection"), Qt::LeftButton);
    settle();
    const auto& selection = f.model().document.get().selection;
    ASSERT_TRUE(selection.has_value());
    EXPECT_TRUE(selection->contains(QPointF(30, 30), f.model().document.get().canvasSize));

    // Fill paints the selected pixel layer itself.
    ASSERT_TRUE(button("fill")->isEnabled());
    QTest::mouseClick(button("fill"), Qt::LeftButton);
    settle();
    const auto filled = f.model().document.get().selectedLayer()->image.bitmap;
    // Read from the layer's own bitmap and not from a composed picture, so the paint has to be in
    // the layer's pixels.
    EXPECT_EQ(qAlpha(filled.pixel(30, 30)), 255);

    QTest::mouseClick(button("copy"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(hasSavedPathOnClipboard());
    // The button need not follow the clipboard at once, so its state is waited for.
    ASSERT_TRUE(waitUntil([&] { return button("paste")->isEnabled(); }));
    QTest::mouseClick(button("paste"), Qt::LeftButton);
    settle();
    // Kept as a reference and read again after the duplicate below, where the same name shows
    // three paths.
    const auto& paths = f.model().document.get().savedPaths;
    ASSERT_EQ(paths.size(), 2u);
    // A pasted path has the same geometry as its source but an id of its own, and it becomes the
    // selected path.
    EXPECT_NE(paths[1].id, path.id);
    EXPECT_EQ(paths[1].subpaths, path.subpaths);
    EXPECT_EQ(f.model().document.get().selectedSavedPathID, paths[1].id);

    // Paste, duplicate and the row's select button each start the path's name field from its stored name.
    const auto draftOf = [&](const QUuid& id) {
        const auto& drafts = view->state().savedPathNameDrafts;
        const auto found = drafts.find(id);
        // No draft gives an empty string, so comparing the result with a path's real name also
        // fails when the draft is missing.
        return found == drafts.end() ? QString() : found->second;
    };
    EXPECT_EQ(draftOf(paths[1].id), paths[1].name);
    ASSERT_TRUE(button("duplicate")->isEnabled());
    QTest::mouseClick(button("duplicate"), Qt::LeftButton);
    settle();
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(draftOf(paths[2].id), paths[2].name);
    // Puts a draft in place that differs from the stored name, so the last check shows that the
    // select button resets it and does not just find it already right.
    view->updateState([&](ImageEditorViewState& state) {
        state.savedPathNameDrafts[path.id] = QStringLiteral("typed, never committed");
    });
    QToolButton* select = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // A row's button carries the path's id in its object name, which tells it from the same
        // button in the other two rows.
        select = view->findChild<QToolButton*>(QStringLiteral("image-editor-paths-select-")
                                               + ImageEditorPanelListDrop::payload(path.id));
        return select && select->isVisible();
    }));
    QTest::mouseClick(select, Qt::LeftButton);
    settle();
    EXPECT_EQ(f.model().document.get().selectedSavedPathID, path.id);
    EXPECT_EQ(draftOf(path.id), QStringLiteral("Window"));
}

TEST(PenWindow, WindowMenuPathItemsStartThePanelsNameFieldWithTheNewPathsName)
{
    WindowFixture f;
    ImageEditorView* view = f.window->workspace().editorView();
    ASSERT_TRUE(waitUntil([&] { return test::isRightDockBuilt(view); }));
    // One full trip through the menus for each command, closing them afterwards so that the next
    // call starts from a closed menu bar.
    const auto choose = [&](const char* name) {
        QMenu* windowMenu = f.openMenu("imageEditor.menu.window");
        QMenu* paths = f.openSubmenu(windowMenu, "imageEditor.menu.window.paths");
        ASSERT_NE(paths, nullptr);
        // The joined string is a temporary that lives until the whole call has returned, so the
        // pointer from c_str() stays valid inside click().
        f.click(paths, (std::string("imageEditor.menu.window.paths.") + name).c_str());
        f.closeMenus();
    };
    // Returns a copy, so looking up an id with [] cannot add an entry to the view's own state.
    const auto drafts = [&] { return view->state().savedPathNameDrafts; };
    // The newest saved path's name is its draft and shows in its row's field.
    const auto expectDraftOfNewest = [&](std::size_t count) {
        const auto& paths = f.model().document.get().savedPaths;
        ASSERT_EQ(paths.size(), count);
        // Newest here means selected: each of the commands is expected to select the path it
        // makes.
        const auto found =
            std::ranges::find(paths, f.model().document.get().selectedSavedPathID, &ImageEditorSavedPath::id);
        ASSERT_NE(found, paths.end());
        const ImageEditorSavedPath& made = *found;
        // One draft for each saved path, so earlier drafts are kept and no stray ones are left
        // behind.
        EXPECT_EQ(drafts().size(), count);
        EXPECT_EQ(drafts()[made.id], made.name);
        EXPECT_EQ(view->state().selectedLayerPanelTab, ImageEditorLayerPanelTab::paths);
        const auto* field = view->findChild<QLineEdit*>(QStringLiteral("image-editor-paths-name-")
                                                        + ImageEditorPanelListDrop::payload(made.id));
        ASSERT_TRUE(waitUntil([&] { return field && field->isVisible(); }));
        EXPECT_EQ(field->text(), made.name);
    };

    // A paste of nothing switches the tab but leaves the drafts alone.
    QApplication::clipboard()->clear();
    choose("savedPathPaste");
    EXPECT_EQ(view->state().selectedLayerPanelTab, ImageEditorLayerPanelTab::paths);
    EXPECT_TRUE(f.model().document.get().savedPaths.empty());
    EXPECT_TRUE(drafts().empty());
    // Goes back to the layers tab, so that finding the paths tab open after the save proves the
    // command switched to it.
    view->updateState(
        [](ImageEditorViewState& state) { state.selectedLayerPanelTab = ImageEditorLayerPanelTab::layers; });

    f.addPathLayer(QRectF(20, 30, 40, 40));
    choose("savedPathSave");
    // The counts go up by one with each command that makes a path: save gives 1, duplicate 2 and
    // paste 3, while copy adds none.
    expectDraftOfNewest(1);
    choose("savedPathDuplicate");
    expectDraftOfNewest(2);
    EXPECT_NE(f.model().document.get().savedPaths[1].name, f.model().document.get().savedPaths[0].name);
    choose("savedPathCopy");
    // The paste needs the copied path, so wait until the clipboard has it.
    ASSERT_TRUE(waitUntil([] { return hasSavedPathOnClipboard(); }));
    choose("savedPathPaste");
    expectDraftOfNewest(3);
}

} // namespace
} // namespace nilt
