// The adjustment and fill commands through a real editor window: menus,
// submenus and keys.
#include "AdjustOpsSupport.h"
#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"

#include "adjustments/ImageEditorFillLayerOperations.h"
#include "adjustments/ImageEditorGradientFillStopEditing.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/commands/NiltMenuBarAdapter.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

using test::settle;

// Drives the editor through menu clicks and key presses, then reads the model to see what
// happened. The photo layer is put into the document directly; commands go through type and
// choose, which settle before returning so that a test can check at once.
struct Window : test::EditorWindowFixture {
    const ImageEditorDocument& document() const { return model().document.get(); }

    // A pixel layer on top, selected alone, in a photo-like spread of colours.
    void addPhotoLayer() const
    {
        ImageEditorDocument d = document();
        const QSize size = d.canvasSize.toSize();
        QImage bitmap(size, workingFormat);
        // Red runs from 40 to below 190 and green from 60 to below 180, with blue fixed at 120. No
        // channel reaches 0 or 255, and the colours are not grey, so the adjustments have
        // something to change.
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x)
                bitmap.setPixelColor(x, y, QColor(40 + (x * 150) / size.width(), 60 + (y * 120) / size.height(), 120));
        }
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Photo"), d.canvasSize);
        layer.image = PlatformImage(d.canvasSize, bitmap);
        // The identifier is taken before the layer is moved into the list.
        d.selectedLayerID = layer.id;
        d.selectedLayerIDs = {layer.id};
        d.layers.push_back(std::move(layer));
        model().document = std::move(d);
        settle();
    }
    // Returned by value, so an image kept by a test still has the old pixels after the layer
    // changes.
    QImage topPixels() const { return document().layers.back().image.bitmap; }

    void type(Qt::Key key, Qt::KeyboardModifiers modifiers) const
    {
        // Keys go to the focused widget, with the window standing in when nothing has focus.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClick(target, key, modifiers);
        settle();
    }
    // The search covers nested children, so submenus are found by object name as well; an unknown
    // name gives null.
    QMenu* findMenu(const char* name) const { return window->menuBar()->findChild<QMenu*>(QString::fromLatin1(name)); }
    // Opens `menuName` as a user does (and in it `submenuName`, when given)
    // and clicks the row of `id`.
    void choose(const char* menuName, const char* id, const char* submenuName = nullptr) const
    {
        // A failed ASSERT in here ends only this function, and the calling test carries on to its
        // own checks.
        QMenu* shown = findMenu(menuName);
        ASSERT_NE(shown, nullptr) << menuName;
        // popup returns at once, unlike exec, so the wait below is needed before the menu can be
        // clicked.
        shown->popup(window->mapToGlobal(QPoint(20, 20)));
        ASSERT_TRUE(test::waitUntil([shown] { return shown->isVisible(); }));
        if (submenuName) {
            QMenu* parent = shown;
            shown = findMenu(submenuName);
            ASSERT_NE(shown, nullptr) << submenuName;
            // The parent's row is made active first, then the submenu opens at that row's top
            // right corner.
            parent->setActiveAction(shown->menuAction());
            shown->popup(parent->mapToGlobal(parent->actionGeometry(shown->menuAction()).topRight()));
            ASSERT_TRUE(test::waitUntil([shown] { return shown->isVisible(); }));
        }
        QAction* row = window->menuBarAdapter().action(QString::fromLatin1(id));
        ASSERT_NE(row, nullptr) << id;
        // The action must belong to the menu on screen; one that exists only in another menu fails
        // here.
        ASSERT_TRUE(shown->actions().contains(row)) << id;
        ASSERT_TRUE(row->isEnabled()) << id;
        // actionGeometry is in the menu's own coordinates, which mouseClick also expects.
        QTest::mouseClick(shown, Qt::LeftButton, {}, shown->actionGeometry(row).center());
        settle();
    }
};

TEST(AdjustOpsWindow, AnAdjustmentChosenInTheImageMenuIsAppliedFromTheFilterMenu)
{
    Window w;
    w.addPhotoLayer();
    const QImage before = w.topPixels();
    w.choose("imageEditor.menu.image", "imageEditor.adjustment.posterize", "imageEditor.menu.image.adjustments");
    EXPECT_EQ(w.model().adjustmentControls.selectedAdjustment.get(), ImageEditorAdjustment::posterize);
    EXPECT_TRUE(w.model().workspace.isPropertiesPanelVisible.get());

    // Counted after the adjustment is chosen, so the extra step expected below belongs to applying
    // it alone.
    const std::size_t undo = w.model().undoStack.size();
    w.choose("imageEditor.menu.filter", "imageEditor.menu.filter.applyAdjustment");
    // A window applies it off the main thread; it lands when done.
    EXPECT_TRUE(test::waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(w.model()); }, 60000));
    EXPECT_EQ(w.model().undoStack.size(), undo + 1);
    EXPECT_NE(w.topPixels(), before);
    // One undo has to restore the pixels exactly, not just change them back roughly.
    w.model().undo();
    EXPECT_EQ(w.topPixels(), before);
}

TEST(AdjustOpsWindow, InvertDesaturateAndAutoLevelsEachTakeOneUndoStep)
{
    Window w;
    w.addPhotoLayer();
    // The fill formula gives (40, 60, 120) at this corner, so inverting should give (215, 195,
    // 135).
    const QRgb first = w.topPixels().pixel(0, 0);
    std::size_t undo = w.model().undoStack.size();

    w.type(Qt::Key_I, Qt::ControlModifier);
    // The expected count is raised before the comparison, so each command must add exactly one
    // step to the previous total.
    EXPECT_EQ(w.model().undoStack.size(), ++undo);
    EXPECT_EQ(w.topPixels().pixel(0, 0), qRgba(255 - qRed(first), 255 - qGreen(first), 255 - qBlue(first), 255));

    w.type(Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(w.model().undoStack.size(), ++undo);
    // Equal channels mean grey, whatever brightness the conversion picks.
    const QRgb grey = w.topPixels().pixel(5, 5);
    EXPECT_TRUE(qRed(grey) == qGreen(grey) && qGreen(grey) == qBlue(grey));

    w.choose("imageEditor.menu.image", "imageEditor.action.autoLevels");
    EXPECT_EQ(w.model().undoStack.size(), ++undo);
    EXPECT_EQ(w.document().history.back().title, test::text("imageEditor.history.autoLevels"));
}

TEST(AdjustOpsWindow, NewCurvesAdjustmentLayerGoesAboveTheSelectedLayer)
{
    Window w;
    w.addPhotoLayer();
    const std::size_t count = w.document().layers.size();
    // The key is pressed before the layer is made, and the new layer is expected to be curves. The
    // count taken above allows one more layer in total, so the key must not add one itself.
    w.type(Qt::Key_M, Qt::ControlModifier);
    w.choose("imageEditor.menu.layer", "imageEditor.action.layerAdjustmentNew");
    ASSERT_EQ(w.document().layers.size(), count + 1);
    // Refers into the document's list, so it is only good until the next edit.
    const ImageEditorLayer& added = w.document().layers.back();
    ASSERT_TRUE(added.adjustment());
    EXPECT_EQ(added.adjustment()->adjustment, ImageEditorAdjustment::curves);
    EXPECT_EQ(w.document().selectedLayerID, added.id);
}

TEST(AdjustOpsWindow, ANewGradientFillLayerTakesEditedStops)
{
    Window w;
    w.addPhotoLayer();
    w.choose("imageEditor.menu.layer", "imageEditor.action.layerGradientFillNew");
    ASSERT_TRUE(w.document().layers.back().gradientFill());

    ImageEditorViewModel& model = w.model();
    // The custom preset is set before the stop edits and is checked on the layer at the end.
    model.fillControls.selectedGradientFillPreset = ImageEditorGradientFillPreset::custom;
    // A stop at 0.5 is expected between the two ends, hence index 1 and three stops in the result.
    const std::optional<int> index = addGradientFillStop(model, 0.5);
    ASSERT_EQ(index, 1);
    setGradientFillStopColor(model, 1, RGBAColor{1, 1, 1, 1});
    // The edits above go to the model's fill controls; the layer's content is read only after this
    // call.
    updateGradientFillLayers(model);
    settle();
    const std::optional<ImageEditorGradientFillContent> content = w.document().layers.back().gradientFill();
    // Both optionals are checked before the stops are read, and the size before at(1).
    ASSERT_TRUE(content && content->colorStops);
    ASSERT_EQ(content->colorStops->size(), 3u);
    EXPECT_EQ(content->colorStops->at(1).red, 1);
    EXPECT_EQ(content->preset, ImageEditorGradientFillPreset::custom);
}

} // namespace
} // namespace nilt
