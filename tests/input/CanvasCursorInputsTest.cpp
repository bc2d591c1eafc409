/*
 * Checks which cursor the canvas shows for a given tool, pointer position, held keys and stylus
 * state, without opening a window. Each case sets fields on a real view model and on a plain view
 * state, then hands both to free functions that gather the inputs and resolve them to a choice.
 * Pointer positions are view points, derived from the canvas geometry and not written as fixed
 * screen numbers wherever a hit depends on them. The ring has an entry point of its own, which
 * must agree with the full choice.
 */
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "input/ImageEditorCanvasCursorDecision.h"
#include "workspace/state/ImageEditorViewState.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using Kind = ImageEditorCanvasCursorChoice::Kind;

class CanvasCursorInputs : public ::testing::Test {
protected:
    // The cases set brush and retouch sizes, which the store keeps.
    CanvasCursorInputs()
        : viewModel(ImageEditorViewModel::makeShared(
            QStringLiteral("Sketch"), ImageEditorViewModel::makeClearImage(QSizeF(400, 300)), defaults.get()))
    {}

    // Recomputed on each call from the current zoom and offset, so a case that changes either must
    // ask again and not keep an old rect.
    QRectF canvasRect() const
    {
        return ImageEditorCanvasGeometry::canvasRect(viewModel->document.get().canvasSize, viewSize,
                                                     viewModel->tool.zoom.get(), viewModel->tool.canvasOffset.get());
    }
    // View points per canvas pixel. The 400 is the canvas width passed to makeClearImage in the
    // constructor; change both together or the sizes expected from this scale go wrong.
    double displayScale() const { return canvasRect().width() / 400; }
    QPointF center() const { return canvasRect().center(); }

    // Has to stay above viewModel: members are built in declaration order, and the constructor
    // passes defaults.get() into the view model.
    test::ScratchDefaults defaults;
    std::shared_ptr<ImageEditorViewModel> viewModel;
    ImageEditorViewState state;
    QSizeF viewSize{1000, 700};
};

TEST_F(CanvasCursorInputs, AMouseShowsTheBrushAtItsSizeOnScreenAndAStylusNeverBelowOnePoint)
{
    viewModel->tool.selectedTool = ImageEditorTool::brush;
    viewModel->brush.brushSize = 30;
    const double scale = displayScale();
    EXPECT_DOUBLE_EQ(ImageEditorCanvasCursorDecision::viewDiameter(*viewModel, state, ImageEditorTool::brush, scale),
                     30 * scale);
    // At 0.01 pixels and zero pressure the brush would vanish on screen, so the diameter is held
    // at exactly 1. The dodge call below reads the same size and pressure but gets no such floor,
    // which is why it expects the tiny product.
    viewModel->brush.brushSize = 0.01;
    state.activeBrushPressure = 0;
    EXPECT_EQ(ImageEditorCanvasCursorDecision::viewDiameter(*viewModel, state, ImageEditorTool::brush, scale), 1);
    // Retouch pressure is off by default: the size stays unscaled.
    EXPECT_DOUBLE_EQ(ImageEditorCanvasCursorDecision::viewDiameter(*viewModel, state, ImageEditorTool::dodge, scale),
                     0.01 * scale);
}

TEST_F(CanvasCursorInputs, TheTransformBoxOfTheSelectedLayerIsHitAndDragsOverrideTheHit)
{
    viewModel->tool.selectedTool = ImageEditorTool::move;
    // The opaque edit layer covers the canvas: its box is the displayed rect.
    test::fillSelectedLayers(*viewModel);
    const QRectF rect = canvasRect();
    // Three points outside the corner on both axes still count as the handle: the hit area reaches
    // beyond the box itself.
    const auto atCorner = layerTransformCursorTarget(*viewModel, state, rect.bottomRight() + QPointF(3, 3), viewSize);
    ASSERT_TRUE(atCorner);
    EXPECT_EQ(*atCorner, (ImageEditorLayerTransformCursorTarget{ImageEditorLayerTransformCursorTarget::Resize{
                             ImageEditorLayerResizeHandle::bottomRight}}));
    EXPECT_EQ(canvasCursorChoice(*viewModel, state, rect.bottomRight(), viewSize, Qt::NoModifier).identityKey(),
              "resize-diagonal:forward");
    // The rotation pivot sits in the middle of the box.
    EXPECT_EQ(layerTransformCursorTarget(*viewModel, state, center(), viewSize),
              ImageEditorLayerTransformCursorTarget{ImageEditorLayerTransformCursorTarget::ReferencePoint{}});
    // 30 points right of and below the pivot is past its reach and still far from the edges, so
    // nothing is hit. The same point is used again below, where only the rotating flag differs and
    // turns the empty result into Rotate.
    const QPointF inside = center() + QPointF(30, 30);
    EXPECT_FALSE(layerTransformCursorTarget(*viewModel, state, inside, viewSize));
    state.isRotatingLayer = true;
    EXPECT_EQ(layerTransformCursorTarget(*viewModel, state, inside, viewSize),
              ImageEditorLayerTransformCursorTarget{ImageEditorLayerTransformCursorTarget::Rotate{}});
    // Another tool shows no transform box to hit.
    state.isRotatingLayer = false;
    viewModel->tool.selectedTool = ImageEditorTool::brush;
    EXPECT_FALSE(layerTransformCursorTarget(*viewModel, state, rect.bottomRight(), viewSize));
}

TEST_F(CanvasCursorInputs, OffTheCanvasTheToolCursorGivesWayToTheArrow)
{
    viewModel->tool.selectedTool = ImageEditorTool::brush;
    EXPECT_EQ(canvasCursorChoice(*viewModel, state, center(), viewSize, Qt::NoModifier).kind, Kind::brush);
    // At the zoom of a fresh view model the canvas leaves the view's corner uncovered, so (1, 1)
    // lies off it. A pointer with no position at all, the nullopt below, ends in the same arrow.
    EXPECT_EQ(canvasCursorChoice(*viewModel, state, QPointF(1, 1), viewSize, Qt::NoModifier).kind, Kind::arrow);
    EXPECT_EQ(canvasCursorChoice(*viewModel, state, std::nullopt, viewSize, Qt::NoModifier).kind, Kind::arrow);
}

TEST_F(CanvasCursorInputs, AStylusEraserEndKeepsTheSelectedToolsCursorFamily)
{
    viewModel->tool.selectedTool = ImageEditorTool::pencil;
    state.stylusProximity = ImageEditorStylusProximity::eraser;
    // Gathering and resolving are called apart here because the two steps differ: the effective
    // tool becomes the eraser, yet the resolved cursor stays with the selected pencil.
    const auto in = gatherCanvasCursorInputs(*viewModel, state, center(), viewSize, Qt::NoModifier);
    EXPECT_EQ(in.effectiveTool, ImageEditorTool::eraser);
    EXPECT_EQ(ImageEditorCanvasCursorDecision::resolve(in).kind, Kind::pencilPixels);
}

TEST_F(CanvasCursorInputs, TheColorSamplerMarkerUnderThePointer)
{
    viewModel->tool.selectedTool = ImageEditorTool::colorSampler;
    ImageEditorColorSamplerPoint first;
    first.point = QPointF(100, 100);
    ImageEditorColorSamplerPoint second;
    second.point = QPointF(300, 200);
    viewModel->colors.colorSamplerPoints = std::vector{first, second};
    const QRectF rect = canvasRect();
    const QPointF onView = ImageEditorCanvasGeometry::viewPoint(second.point, rect, QSizeF(400, 300));
    // The reach is measured in view points, not canvas pixels. An offset of (5, 5) is about 7.1
    // points away and hits; (12, 1) is about 12.04 away and misses.
    EXPECT_EQ(colorSamplerUnderPointer(*viewModel, state, onView + QPointF(5, 5), viewSize), second.id);
    EXPECT_FALSE(colorSamplerUnderPointer(*viewModel, state, onView + QPointF(12, 1), viewSize));
    EXPECT_EQ(canvasCursorChoice(*viewModel, state, onView, viewSize, Qt::AltModifier).identityKey(),
              "color-sampler:remove");
}

// The ring the canvas draws is asked apart from the cursor, for every tool:
// it is the decision's own, at a size drawn on the canvas and at one a
// cursor image shows, under held keys, Caps Lock and a stylus's eraser end.
TEST_F(CanvasCursorInputs, TheRingAskedAloneIsTheDecisionsForEveryTool)
{
    test::fillSelectedLayers(*viewModel);
    int rings = 0;
    // Two sizes, three key states, two Caps Lock states and two stylus ends give 24 combinations
    // for each tool.
    for (const double size : {30.0, 4000.0})
        for (const ImageEditorTool tool : allCases<ImageEditorTool>())
            for (const Qt::KeyboardModifiers modifiers :
                 {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::AltModifier),
                  Qt::KeyboardModifiers(Qt::ShiftModifier)})
                for (const bool capsLock : {false, true})
                    for (const auto proximity :
                         {ImageEditorStylusProximity::none, ImageEditorStylusProximity::eraser}) {
                        SCOPED_TRACE(testing::Message() << toString(tool).toStdString() << " at " << size << ", keys "
                                                        << modifiers.toInt() << ", caps " << capsLock);
                        viewModel->brush.brushSize = size;
                        viewModel->tool.selectedTool = tool;
                        // Held keys travel by two ways, through the state and as an argument, so
                        // both get the same value in each pass.
                        state.canvasModifierFlags = modifiers;
                        state.isCapsLockOn = capsLock;
                        state.stylusProximity = proximity;
                        const auto ring = canvasCursorRing(*viewModel, state, center(), viewSize, modifiers);
                        EXPECT_EQ(ring,
                                  canvasCursorChoice(*viewModel, state, center(), viewSize, modifiers).canvasRing);
                        // Two empty rings compare equal, so the comparison alone would pass even
                        // if no ring ever appeared. The count of filled ones feeds the check after
                        // the loops that rules this out.
                        rings += ring.has_value();
                    }
    // The loops leave their last tool, the eraser end and Caps Lock behind. A fresh state with the
    // brush is a plain case where a ring must exist; the brush size is still 4000 from the final
    // pass.
    viewModel->tool.selectedTool = ImageEditorTool::brush;
    state = {};
    EXPECT_TRUE(canvasCursorRing(*viewModel, state, center(), viewSize, Qt::NoModifier));
    EXPECT_GT(rings, 12);
}

} // namespace
} // namespace nilt
