// Snapping and box selection through a whole editor window, as a user
// drags with the move tool.
#include "support/EditorViewFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace nilt {
namespace {

using test::settle;
using Orientation = ImageEditorGuideOrientation;

class WindowSnap : public ::testing::Test, public test::EditorViewFixture {
protected:
    QUuid red;
    QUuid blue;

    WindowSnap()
    {
        edit([](ImageEditorDocument& d) {
            d.layers.clear();
            d.selectedLayerIDs.clear();
            d.selectedLayerID.reset();
            d.areRulersVisible = true;
            d.isGuideSnappingEnabled = true;
        });
        red = addLayer(QRectF(20, 100, 60, 40), Qt::red);
        blue = addLayer(QRectF(200, 160, 60, 60), Qt::blue);
        viewModel->tool.selectedTool = ImageEditorTool::move;
        open(Properties::asTheyStart);
    }

    void edit(const std::function<void(ImageEditorDocument&)>& change)
    {
        ImageEditorDocument document = viewModel->document.get();
        change(document);
        viewModel->document = std::move(document);
    }
    QUuid addLayer(const QRectF& frame, QColor color)
    {
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Layer"), frame.size());
        layer.image = test::ViewModelFixture::image(int(frame.width()), int(frame.height()), color);
        layer.frame = frame;
        edit([&](ImageEditorDocument& d) { d.layers.push_back(layer); });
        return layer.id;
    }
    QRectF frameOf(const QUuid& id) const
    {
        for (const ImageEditorLayer& layer : viewModel->document.get().layers)
            if (layer.id == id)
                return layer.frame;
        return {};
    }

    QRectF canvasRect() const { return canvas().displayedCanvasRect(); }

    // Press, move in a few steps, look while the button is still down, then
    // release; view points.
    void drag(QPointF from, QPointF to, const std::function<void()>& whileHeld = {},
              Qt::KeyboardModifiers modifiers = {})
    {
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from, modifiers);
        for (int step = 1; step <= 4; ++step)
            send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, from + (to - from) * step / 4.0, modifiers);
        settle();
        if (whileHeld)
            whileHeld();
        send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to, modifiers);
        settle();
    }
    // A drag moving the content under `from` by (dx, dy) document pixels.
    void dragBy(QPointF from, double dx, double dy, const std::function<void()>& whileHeld = {})
    {
        drag(at(from), at(from + QPointF(dx, dy)), whileHeld);
    }
};

TEST_F(WindowSnap, ALayerDraggedNearARulerGuideOrAnotherLayersEdgeSnapsOntoIt)
{
    // A guide pulled out of the top ruler and released at x = 150.
    const QPointF onTopRuler(canvasRect().center().x(), 11);
    drag(onTopRuler, at({150, 60}));
    ASSERT_EQ(viewModel->document.get().guides.size(), 1u);
    ASSERT_EQ(viewModel->document.get().guides[0].position, 150);

    // Red's right edge lands 3 pixels short of the guide and is pulled on.
    dragBy({50, 120}, 67, 0, [&] {
        EXPECT_EQ(viewModel->liveEdit.activeAlignmentGuides.get(),
                  (std::vector<ImageEditorAlignmentGuide>{{Orientation::vertical, 150}}));
    });
    EXPECT_EQ(frameOf(red), QRectF(90, 100, 60, 40));
    EXPECT_TRUE(viewModel->liveEdit.activeAlignmentGuides.get().empty()) << "the guides go with the drag";

    // Down until its top is 3 pixels above blue's top: it lines up with it.
    // (Off the box's centre, where the pivot marker takes presses.)
    dragBy({100, 130}, 0, 57, [&] {
        const auto& guides = viewModel->liveEdit.activeAlignmentGuides.get();
        EXPECT_NE(std::ranges::find(guides, ImageEditorAlignmentGuide{Orientation::horizontal, 160}), guides.end());
    });
    EXPECT_EQ(frameOf(red), QRectF(90, 160, 60, 40));
}

TEST_F(WindowSnap, ABoxDragOnEmptyCanvasSelectsTheLayersItTouches)
{
    drag(at({5, 5}), at({100, 120}), [&] {
        ASSERT_TRUE(view->state().objectSelectionBoxDrag);
        EXPECT_TRUE(viewModel->document.get().selectedLayerIDs.empty()) << "nothing changes before the release";
    });
    EXPECT_EQ(viewModel->document.get().selectedLayerIDs, std::set<QUuid>{red});
    EXPECT_FALSE(view->state().objectSelectionBoxDrag);

    drag(at({190, 150}), at({210, 170}), {}, Qt::ShiftModifier);
    EXPECT_EQ(viewModel->document.get().selectedLayerIDs, (std::set<QUuid>{red, blue}));
    EXPECT_EQ(viewModel->document.get().selectedLayerID, red) << "adding keeps the selected layer";

    // A click on empty canvas deselects.
    drag(at({350, 20}), at({350, 20}));
    EXPECT_TRUE(viewModel->document.get().selectedLayerIDs.empty());
}

} // namespace
} // namespace nilt
