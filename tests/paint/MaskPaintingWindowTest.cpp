// Through a whole editor window over a canvas larger than a frame's work: a
// brush stroke on a layer's mask, picked after Layer > Add Mask, writes the
// mask where it paints, reading and copying none of it whole on the
// window's thread, to the pixels a stroke clipped to a selection of all
// makes; its undo and redo give back each mask exactly. Nothing else that
// shows the layer or its mask (the panels, the mask's previews) keeps a
// share of either bitmap.
#include "canvas/LargeWriteWindowFixture.h"

#include "canvas/ImageEditorMaskPreviews.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "editor/work/ImageEditorLayerTurnLanding.h"
#include "editor/work/ImageEditorWorkerPools.h"
#include "pixels/ImageEditorSelectionMaskImages.h"
#include "support/IdleLoopSupport.h"
#include "ui/inspector/ImageEditorPropertiesInspector.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QAction>
#include <QScrollArea>
#include <QScrollBar>
#include <QThreadPool>

#include <algorithm>
#include <functional>

namespace nilt {
namespace {

using test::settle;
using test::waitUntil;

class MaskStrokeOnALargeLayer : public ::testing::Test, public test::LargeWriteWindowFixture {
public:
    MaskStrokeOnALargeLayer()
    {
        model().brush.brushSize = 200;
        model().brush.hardness = 0.5;
        settle();
    }
    void trigger(const char* action) const
    {
        QAction* item = menuItem(action);
        ASSERT_NE(item, nullptr) << action;
        item->trigger();
        // An undo or redo beside a reading still under way lands once it ends.
        ASSERT_TRUE(waitUntil(
            [&] { return !ImageEditorBackgroundWork::isRunning(model()) && !isWaitingForLayerTurn(model()); }));
        settle();
    }
    void stroke(QPointF from, QPointF to) const
    {
        settleWorkers();
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at(from.x(), from.y()));
        for (int i = 1; i <= 12; ++i) {
            const QPointF step = from + (to - from) * (i / 12.0);
            mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at(step.x(), step.y()));
        }
        // A loaded host may not take the mask's look-over up within the
        // release's wait, which then reads the mask itself: what the counted
        // case pins is that the look-over, once run, spares the release that.
        ImageEditorWorkerPools::strokeLookAheads().waitForDone();
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at(to.x(), to.y()));
        ASSERT_TRUE(waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(model()); }));
        settle();
    }
    // The Properties section named shown in the right dock, scrolled down
    // to as its sections open on the way.
    void scrollPropertiesTo(const char* section) const
    {
        const QString name = QString::fromLatin1(section);
        auto* inspector = window->findChild<ImageEditorPropertiesInspector*>();
        ASSERT_NE(inspector, nullptr);
        QScrollArea* dock = nullptr;
        for (QWidget* holder = inspector->parentWidget(); holder && !dock; holder = holder->parentWidget())
            dock = qobject_cast<QScrollArea*>(holder);
        ASSERT_NE(dock, nullptr);
        ASSERT_TRUE(test::waitIdleUntil([&] {
            QScrollBar* bar = dock->verticalScrollBar();
            bar->setValue(bar->maximum());
            const QWidget* shown = inspector->findChild<QWidget*>(name);
            return shown && shown->isVisible();
        })) << section;
        dock->ensureWidgetVisible(inspector->findChild<QWidget*>(name));
        settle();
    }
    const QImage& mask() const { return model().document.get().layers[1].mask->bitmap; }
    const QImage& pixels() const { return model().document.get().layers[1].image.bitmap; }
};

TEST_F(MaskStrokeOnALargeLayer, AStrokeWritesTheMaskInPlaceToThePixelsOfAStrokeClippedToAll)
{
    const QPointF from(side * 0.3, side * 0.3);
    const QPointF to(side * 0.7, side * 0.6);
    struct Case {
        const char* name;
        // Through Layer > Add Mask, or as a file read gives a mask: a bitmap
        // not known grey, looked over while the stroke is drawn.
        bool added;
    } cases[] = {{"a mask just added", true}, {"a mask as read", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.added) {
            trigger("imageEditor.action.layerMaskAdd");
        } else {
            model().document.modify([](ImageEditorDocument& document) {
                QImage revealed(side, side, workingFormat);
                revealed.fill(Qt::white);
                document.layers.edit(1).setMask(PlatformImage(std::move(revealed)));
            });
        }
        ASSERT_TRUE(model().document.get().layers[1].mask.has_value());
        // As a click on the mask's thumbnail picks it.
        model().readouts.isEditingLayerMask = true;
        model().tool.selectedTool = ImageEditorTool::brush;
        settle();
        const QImage unpainted = mask().copy();
        const qint64 layerPixels = pixels().cacheKey();
        const std::size_t steps = model().undoStack.size();

        const uchar* bytes = mask().constBits();
        const std::int64_t read = grayscalePixelsReadOnMainThread();
        stroke(from, to);
        EXPECT_EQ(model().undoStack.size(), steps + 1);
        // Neither copied nor read whole on the window's thread.
        EXPECT_EQ(mask().constBits(), bytes);
        EXPECT_EQ(grayscalePixelsReadOnMainThread(), read);
        EXPECT_EQ(pixels().cacheKey(), layerPixels);
        EXPECT_NE(mask().pixel(side / 2, side * 0.45), unpainted.pixel(side / 2, side * 0.45));
        EXPECT_EQ(mask().pixel(10, 10), unpainted.pixel(10, 10));
        const QImage painted = mask().copy();

        // A second stroke over the first, its mask known grey from the first.
        bytes = mask().constBits();
        stroke(QPointF(side * 0.3, side * 0.6), QPointF(side * 0.7, side * 0.3));
        EXPECT_EQ(mask().constBits(), bytes);
        EXPECT_EQ(grayscalePixelsReadOnMainThread(), read);

        trigger("imageEditor.action.undo");
        EXPECT_TRUE(mask() == painted);
        trigger("imageEditor.action.undo");
        EXPECT_TRUE(mask() == unpainted);
        trigger("imageEditor.action.redo");
        EXPECT_TRUE(mask() == painted);
        trigger("imageEditor.action.undo");

        // The same stroke where a selection of everything clips it makes the
        // whole mask again, as a mask not known grey is painted.
        trigger("imageEditor.action.selectAll");
        stroke(from, to);
        EXPECT_TRUE(mask() == painted);
        EXPECT_EQ(pixels().cacheKey(), layerPixels);
        trigger("imageEditor.action.undo");
        trigger("imageEditor.action.undo");
        EXPECT_EQ(model().undoStack.size(), steps);
        if (c.added)
            trigger("imageEditor.action.undo");
        model().document.modify([](ImageEditorDocument& document) { document.layers.edit(1).setMask(std::nullopt); });
    }
}

// Whatever shows the layer or its mask while the mask is edited keeps
// neither's bitmap: the next stroke on the mask, and the next on the layer,
// write each in place rather than copy it whole first.
TEST_F(MaskStrokeOnALargeLayer, NoOpenPanelKeepsTheMaskOrTheLayerShared)
{
    const auto showSection = [this](bool ImageEditorViewState::*section) {
        view().updateState([section](ImageEditorViewState& state) { state.*section = true; });
    };
    const auto expand = [&](bool ImageEditorViewState::*section) { return [=] { showSection(section); }; };
    const auto choose = [this](const char* action) { return [this, action] { trigger(action); }; };
    struct Case {
        const char* name;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"the layers tab alone", [] {}},
        {"the channels tab", choose("imageEditor.action.channelsShowPanel")},
        {"the layer comps tab with a comp",
         [&] {
             trigger("imageEditor.action.layerCompsShowPanel");
             trigger("imageEditor.action.layerCompNew");
         }},
        {"the navigator", expand(&ImageEditorViewState::isNavigatorDockExpanded)},
        {"the navigator's histogram of the layer",
         [&] {
             showSection(&ImageEditorViewState::isNavigatorDockExpanded);
             model().readouts.selectedHistogramSource = ImageEditorHistogramSource::selectedLayer;
         }},
        {"the history", expand(&ImageEditorViewState::isHistoryDockExpanded)},
        {"the properties' selection section",
         [&] {
             showSection(&ImageEditorViewState::isPropertiesDockExpanded);
             scrollPropertiesTo("image-editor-inspector-selection-and-fill");
         }},
        {"the filters", expand(&ImageEditorViewState::isFiltersDockExpanded)},
        {"the info readout", choose("imageEditor.action.infoShowPanel")},
        // The canvas showing the mask in the composite's place, or over it
        // in red (the backslash key).
        {"the mask shown alone",
         [&] {
             ImageEditorMaskPreviews::toggleLayerMaskSoloPreview(model(), model().document.get().layers[1].id);
             EXPECT_EQ(model().readouts.previewedLayerMaskMode.get(), ImageEditorLayerMaskPreviewMode::solo);
         }},
        {"the mask shown in red",
         [&] {
             type(Qt::Key_Backslash);
             EXPECT_EQ(model().readouts.previewedLayerMaskMode.get(), ImageEditorLayerMaskPreviewMode::rubylith);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t start = model().undoStack.size();
        trigger("imageEditor.action.layerMaskAdd");
        model().readouts.isEditingLayerMask = true;
        model().tool.selectedTool = ImageEditorTool::brush;
        c.open();
        settle();
        const std::size_t steps = model().undoStack.size();

        const uchar* bytes = mask().constBits();
        stroke(QPointF(side * 0.3, side * 0.3), QPointF(side * 0.7, side * 0.6));
        EXPECT_EQ(mask().constBits(), bytes) << "the mask was copied";

        model().readouts.isEditingLayerMask = false;
        settle();
        bytes = pixels().constBits();
        stroke(QPointF(side * 0.3, side * 0.6), QPointF(side * 0.7, side * 0.3));
        EXPECT_EQ(pixels().constBits(), bytes) << "the layer was copied";
        EXPECT_EQ(model().undoStack.size(), steps + 2);

        while (model().undoStack.size() > start)
            trigger("imageEditor.action.undo");
        model().readouts.selectedHistogramSource = ImageEditorHistogramSource::composite;
        model().readouts.previewedLayerMaskID = std::nullopt;
        model().readouts.previewedLayerMaskMode = std::nullopt;
        view().updateState([](ImageEditorViewState& state) {
            state.isNavigatorDockExpanded = false;
            state.isHistoryDockExpanded = false;
            state.isPropertiesDockExpanded = false;
            state.isFiltersDockExpanded = false;
        });
        trigger("imageEditor.action.workspaceResetDefault");
        ASSERT_FALSE(model().document.get().layers[1].mask.has_value());
    }
}

} // namespace
} // namespace nilt
