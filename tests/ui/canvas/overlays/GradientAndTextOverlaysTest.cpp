// The on-canvas gradient editors and the text overlays.
#include "OverlaysTestSupport.h"

#include "canvas/ImageEditorCanvasTextOverlaysGeometry.h"
#include "canvas/ImageEditorGradientHandleOverlaysContent.h"
#include "paint/ImageEditorGradientOverlayCanvasGeometry.h"
#include "vector/ImageEditorShapeGradientGeometry.h"
#include "vector/ImageEditorTextBoxOverflow.h"
#include "workspace/state/ImageEditorViewState.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nilt {
namespace {

// Checks the geometry behind the gradient handles and the canvas text editor by calling the
// functions directly, with no widget. The gradient tests first check handle positions from plain
// shapes and frames, then which tool, tab and document flags let the handles appear for the
// selected layer. The text tests cover the editor box's size, its placement from the view state,
// and the overflow test for the selected layer. Results are in view points wherever a displayed
// canvas rectangle is passed in; this one shows the 1000 x 800 document at one point a pixel, so
// there the two units agree.
const QRectF identityCanvas(0, 0, 1000, 800);

// A shape layer whose fill gradient differs from the defaults in style alone, so tests that use it
// vary nothing else.
ImageEditorLayer gradientShape(ImageEditorGradientFillStyle style, const QRectF& frame)
{
    ImageEditorShapeContent shape;
    ImageEditorGradientFillContent gradient;
    gradient.style = style;
    shape.fillGradient = gradient;
    return ImageEditorLayer::shape(QStringLiteral("Shape"), shape, frame);
}

TEST(ShapeGradientGeometry, LinearEndsSpanTheFrameAlongTheAngle)
{
    ImageEditorShapeContent shape;
    ImageEditorGradientFillContent gradient;
    gradient.angle = 0;
    shape.fillGradient = gradient;
    // A 100 × 50 image stretched over a 200 × 100 frame at (10, 20).
    const auto points =
        ImageEditorShapeGradientGeometry::linearHandlePoints(shape, QSizeF(100, 50), QRectF(10, 20, 200, 100));
    ASSERT_TRUE(points);
    // The image centre (50, 25) lands on (110, 70), as the frame doubles both sides. At angle 0
    // the axis reaches half the image width each way, 50 pixels or 100 points, giving x from 10 to
    // 210.
    EXPECT_EQ(points->start, QPointF(10, 70));
    EXPECT_EQ(points->end, QPointF(210, 70));

    // Only the style changes here, which shows that the style alone decides between linear and
    // radial handles.
    shape.fillGradient->style = ImageEditorGradientFillStyle::radial;
    EXPECT_FALSE(
        ImageEditorShapeGradientGeometry::linearHandlePoints(shape, QSizeF(100, 50), QRectF(10, 20, 200, 100)));
    const auto radial =
        ImageEditorShapeGradientGeometry::radialCanvasGeometry(shape, QSizeF(100, 50), QRectF(10, 20, 200, 100));
    ASSERT_TRUE(radial);
    // Half the image's diagonal, about 55.9. Doubled by the frame it puts the radius handle at x =
    // 221.8, beyond the frame's right edge at 210, so the handle must not be assumed to lie inside
    // the shape.
    const double r = std::hypot(50.0, 25.0); // layer pixels
    EXPECT_EQ(radial->center, QPointF(110, 70));
    EXPECT_NEAR(radial->radius.x(), 110 + 2 * r, 1e-9);
    // The frame stretches x and y alike, so the boundary is a circle here.
    EXPECT_NEAR(radial->boundaryRect.width(), 4 * r, 1e-9);
    EXPECT_NEAR(radial->boundaryRect.height(), 4 * r, 1e-9);
}

TEST(GradientOverlayGeometry, LinearAxesRunThroughTheCentreOthersStartAtIt)
{
    const QRectF frame(0, 0, 200, 100);
    const auto linear = ImageEditorGradientOverlayAxisGeometry::canvasGeometry(ImageEditorGradientFillStyle::linear,
                                                                               QPointF(0.5, 0.5), 0, 1, frame);
    ASSERT_TRUE(linear);
    // The centre is given as a fraction of the frame, so (0.5, 0.5) is (100, 50), and the linear
    // axis extends 100 to both sides of it.
    EXPECT_EQ(linear->axisStart, QPointF(0, 50));
    EXPECT_EQ(linear->axisEndpoint, QPointF(200, 50));
    const auto radial = ImageEditorGradientOverlayAxisGeometry::canvasGeometry(ImageEditorGradientFillStyle::radial,
                                                                               QPointF(0.5, 0.5), 90, 1, frame);
    EXPECT_EQ(radial->axisStart, radial->center);
    // Half the diagonal of 200 x 100 is about 111.8, so the handle sits at x = 211.8 although an
    // angle of 90 was passed.
    EXPECT_NEAR(radial->axisEndpoint.x(), 100 + std::hypot(100.0, 50.0), 1e-9); // +x whatever the angle
    // A frame without width has no axis to show, so the result is empty.
    EXPECT_FALSE(ImageEditorGradientOverlayAxisGeometry::canvasGeometry(ImageEditorGradientFillStyle::linear,
                                                                        QPointF(0.5, 0.5), 0, 1, QRectF(0, 0, 0, 10)));
    // Whole turns are taken off or added: 540 - 360 = 180 and -190 + 360 = 170. A half turn comes
    // out as 180, not -180.
    EXPECT_DOUBLE_EQ(ImageEditorGradientOverlayAxisGeometry::normalizedAngle(540), 180);
    EXPECT_DOUBLE_EQ(ImageEditorGradientOverlayAxisGeometry::normalizedAngle(-190), 170);
}

TEST(GradientHandleOverlays, ShowWithTheMoveToolAndExtrasOnly)
{
    test::OverlaysFixture fixture;
    ImageEditorViewModel& vm = fixture.model();
    namespace G = ImageEditorGradientHandleOverlaysGeometry;
    // The handles are looked up for the selected layer, so adding a layer as selected is enough to
    // make it the one asked about.
    fixture.addSelectedLayer(gradientShape(ImageEditorGradientFillStyle::linear, QRectF(100, 100, 200, 100)));
    const auto shown = G::shapeGradientHandles(vm, ImageEditorTool::move, identityCanvas);
    ASSERT_TRUE(shown && shown->linear);
    EXPECT_FALSE(shown->radial);
    EXPECT_FALSE(G::shapeGradientHandles(vm, ImageEditorTool::brush, identityCanvas));
    fixture.editDocument([](ImageEditorDocument& d) { d.areExtrasVisible = false; });
    EXPECT_FALSE(G::shapeGradientHandles(vm, ImageEditorTool::move, identityCanvas));
    // Extras go back on before the loop; otherwise the styles below would be refused for the wrong
    // reason.
    fixture.editDocument([](ImageEditorDocument& d) { d.areExtrasVisible = true; });

    // These styles have neither linear nor radial handles, so the move tool shows nothing for
    // them.
    for (const auto style : {ImageEditorGradientFillStyle::angle, ImageEditorGradientFillStyle::reflected,
                             ImageEditorGradientFillStyle::diamond}) {
        fixture.addSelectedLayer(gradientShape(style, QRectF(100, 100, 200, 100)));
        EXPECT_FALSE(G::shapeGradientHandles(vm, ImageEditorTool::move, identityCanvas));
    }
}

TEST(GradientHandleOverlays, TheOverlayEditorNeedsTheToolsTab)
{
    test::OverlaysFixture fixture;
    ImageEditorViewModel& vm = fixture.model();
    namespace G = ImageEditorGradientHandleOverlaysGeometry;
    fixture.editDocument([](ImageEditorDocument& d) {
        for (ImageEditorLayer& layer : d.layers.editAll()) {
            // Changes the layer the fixture already has selected. Effects are not switched on
            // here, so the first check also relies on their being on by default.
            if (d.selectedLayerIDs.contains(layer.id)) {
                layer.frame = QRectF(0, 0, 200, 100);
                layer.style.edit().gradientOverlayEnabled = true;
            }
        }
    });
    EXPECT_TRUE(G::gradientOverlayHandles(vm, ImageEditorTool::move, identityCanvas));
    // The components tab works with the move tool, yet never edits effects.
    vm.workspace.selectedLeftSidebarTab = NiltLeftSidebarTab::components;
    EXPECT_FALSE(G::gradientOverlayHandles(vm, ImageEditorTool::move, identityCanvas));
    // Back to the tab that allows editing, so that the last check can fail only through the
    // effects switch.
    vm.workspace.selectedLeftSidebarTab = NiltLeftSidebarTab::tools;
    fixture.editDocument([](ImageEditorDocument& d) {
        // The gradient overlay itself stays enabled; turning the layer's effects off as a whole is
        // enough to remove its handles.
        for (ImageEditorLayer& layer : d.layers.editAll())
            layer.style.edit().effectsEnabled = false;
    });
    EXPECT_FALSE(G::gradientOverlayHandles(vm, ImageEditorTool::move, identityCanvas));
}

TEST(CanvasTextEditorPlacement, BoxSizesFollowTheirRowAndMinimums)
{
    namespace T = ImageEditorCanvasTextOverlaysGeometry;
    // One row of inputs and the box expected from them. The scale is view points per image pixel;
    // frame and layer are in pixels and expected is in points.
    struct Case {
        const char* name;
        double scale;
        std::optional<QRectF> frame;
        std::optional<QRectF> layer;
        double textBoxWidth;
        QSizeF expected;
    };
    const double nan = std::nan("");
    // An explicit frame wins over the layer and may shrink to 24 x 24 points; the other rows stop
    // at 160 x 64. A 100 x 40 layer is 200 x 80 at scale 2, but its 50 x 20 at scale 0.5 is raised
    // to the minimum. New text 200 wide gets 240 x 0.74 = 177.6, not 148. A frame drawn backwards
    // counts by its absolute size, and a NaN scale falls back to the minimum.
    const Case cases[] = {
        {"new text at 0.74", 0.74, std::nullopt, std::nullopt, 200, {177.6, 64}},
        {"layer at 2", 2, std::nullopt, QRectF(0, 0, 100, 40), 0, {200, 80}},
        {"layer at 0.5", 0.5, std::nullopt, QRectF(0, 0, 100, 40), 0, {160, 64}},
        {"explicit frame", 1, QRectF(5, 5, 10, 10), QRectF(0, 0, 100, 40), 0, {24, 24}},
        {"flipped frame", 1, QRectF(50, 50, -30, -40), std::nullopt, 0, {30, 40}},
        {"NaN scale", nan, std::nullopt, std::nullopt, 200, {160, 64}},
    };
    for (const Case& c : cases) {
        const QSizeF size = T::editorBoxSize(c.scale, c.frame, c.layer, c.textBoxWidth);
        // A NaN width would fail here too, since no comparison with NaN holds.
        EXPECT_NEAR(size.width(), c.expected.width(), 1e-9) << c.name;
        EXPECT_NEAR(size.height(), c.expected.height(), 1e-9) << c.name;
    }
}

TEST(CanvasTextEditorPlacement, TheStackCentreIsTheOriginPlusHalfTheBox)
{
    test::OverlaysFixture fixture;
    ImageEditorViewState state;
    // A 1000-pixel canvas shown 740 points wide.
    const QRectF shown(30, 10, 740, 592);
    // Asked before an origin is set: with no text being edited there is no placement.
    EXPECT_FALSE(ImageEditorCanvasTextOverlaysGeometry::editorPlacement(fixture.model(), state, shown));
    fixture.model().textTool.textBoxWidth = 200;
    state.canvasTextEditingOrigin = QPointF(100, 100);
    const auto placement = ImageEditorCanvasTextOverlaysGeometry::editorPlacement(fixture.model(), state, shown);
    ASSERT_TRUE(placement);
    EXPECT_NEAR(placement->displayScale, 0.74, 1e-12);
    // Pixel 100 is 74 points into the canvas, which itself starts at x = 30, so the box begins at
    // 104.
    EXPECT_NEAR(placement->viewOrigin.x(), 30 + 74, 1e-9);
    // Half of the 177.6-point box is 88.8, so the centre is at x = 192.8. Vertically it is 10 + 74
    // plus half of the minimum height 64, which is 116.
    EXPECT_NEAR(placement->stackCenter.x(), 30 + 74 + 177.6 / 2, 1e-9);
    EXPECT_NEAR(placement->stackCenter.y(), 10 + 74 + 32, 1e-9);
}

TEST(CanvasTextEditorPlacement, TheFieldGrowsToTheTextTheControlsGive)
{
    test::OverlaysFixture fixture;
    ImageEditorViewState state;
    state.canvasTextEditingOrigin = QPointF(100, 100);
    // Twice the document's size, so one pixel is two points and the measured text sizes below are
    // doubled to match.
    const QRectF shown(0, 0, fixture.model().document.get().canvasSize.width() * 2,
                       fixture.model().document.get().canvasSize.height() * 2);
    auto& text = fixture.model().textTool;
    text.textValue = QStringLiteral("Title");
    text.textSize = 12;
    const QSizeF small = ImageEditorCanvasTextOverlaysGeometry::editorPlacement(fixture.model(), state, shown)->boxSize;
    text.textSize = 110;
    const QSizeF large = ImageEditorCanvasTextOverlaysGeometry::editorPlacement(fixture.model(), state, shown)->boxSize;
    // Measures the same words in the same family and size as the controls, so the expected size
    // follows whatever font the machine provides.
    ImageEditorTextContent measured;
    measured.text = text.textValue.get();
    measured.fontSize = 110;
    measured.fontFamilyName = text.selectedFontFamilyName.get();
    EXPECT_GE(large.height(), measured.measuredSize().height() * 2) << "one line, no scrolling";
    EXPECT_GT(large.width(), measured.measuredSize().width() * 2) << "with room for the next character";
    EXPECT_GT(large.height(), small.height());

    // A drawn box keeps its width and grows only down.
    state.canvasTextEditingFrame = QRectF(100, 100, 60, 20);
    const QSizeF box = ImageEditorCanvasTextOverlaysGeometry::editorPlacement(fixture.model(), state, shown)->boxSize;
    // 60 pixels at two points each, exactly, although the 110-size text needs more room; the
    // height gives way instead and passes 20 x 2 = 40.
    EXPECT_EQ(box.width(), 120);
    EXPECT_GT(box.height(), 40);
}

TEST(CanvasTextEditorPlacement, TextTurnedAQuarterIsEditedUprightOverTheMiddleOfItsLayer)
{
    test::OverlaysFixture fixture;
    ImageEditorTextContent content;
    content.text = QStringLiteral("Hello wide text");
    // One quarter turn, so the 40 x 200 layer holds a block that is 200 x 40 when upright.
    content.quarterTurns = 1;
    ImageEditorLayer layer = ImageEditorLayer::textLayer(QStringLiteral("Text"), content, QSizeF(40, 200));
    layer.frame = QRectF(300, 100, 40, 200);
    ImageEditorViewState state;
    // The editor must know which layer it edits, as the turn and the frame come from there and not
    // from the origin.
    state.canvasTextEditingLayerID = fixture.addSelectedLayer(layer);
    state.canvasTextEditingOrigin = layer.frame.topLeft();
    // Controls whose text fits the upright block, as the layer's own do.
    fixture.model().textTool.textValue = QStringLiteral("Hi");
    fixture.model().textTool.textSize = 12;
    // Shown at 2 points a pixel from the view's corner.
    const QSizeF canvas = fixture.model().document.get().canvasSize;
    const QRectF shown(0, 0, canvas.width() * 2, canvas.height() * 2);
    const auto placement = ImageEditorCanvasTextOverlaysGeometry::editorPlacement(fixture.model(), state, shown);
    ASSERT_TRUE(placement);
    EXPECT_EQ(placement->boxSize, QSizeF(400, 80)) << "the upright 200 x 40 block";
    // The layer's middle is pixel (320, 200), doubled to (640, 400). Placing the upright box from
    // the origin, as for unturned text, would centre it at (800, 240).
    EXPECT_EQ(placement->stackCenter, QPointF(640, 400)) << "the layer's middle";
}

TEST(TextBoxOverflow, OnlyAParagraphBoxThatIsTooShortOverflows)
{
    test::OverlaysFixture fixture;
    ImageEditorTextContent content;
    content.text = QStringLiteral("One line");
    content.boxWidth = 300;
    content.boxHeight = 200;
    // The overflow check reads the selected layer, so each variation of the text is added as a new
    // selected layer.
    fixture.addSelectedLayer(ImageEditorLayer::textLayer(QStringLiteral("Text"), content, QSizeF(308, 208)));
    EXPECT_FALSE(isSelectedTextBoxOverflowing(fixture.model()));

    // The same 300 x 200 box now gets fifteen lines, so the text alone causes the overflow.
    content.text = QStringLiteral("A\nB\nC\nD\nE\nF\nG\nH\nI\nJ\nK\nL\nM\nN\nO");
    fixture.addSelectedLayer(ImageEditorLayer::textLayer(QStringLiteral("Text"), content, QSizeF(308, 208)));
    EXPECT_TRUE(isSelectedTextBoxOverflowing(fixture.model()));

    content.boxWidth = 0; // point text never overflows
    fixture.addSelectedLayer(ImageEditorLayer::textLayer(QStringLiteral("Text"), content, QSizeF(308, 208)));
    // The fifteen lines and the box height of 200 are unchanged; a width of 0 is enough to rule
    // overflow out.
    EXPECT_FALSE(isSelectedTextBoxOverflowing(fixture.model()));
}

} // namespace
} // namespace nilt
