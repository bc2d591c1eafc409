/*
 * Checks that a layer's frame and the bitmaps and paths tied to it change together when a group is
 * turned or a layer is resized. The rotation tests pass a plain layer value to rotatedGroup and
 * inspect the optional it returns, with no editor involved. The scaling tests start from a
 * ScaleEditor, whose view model holds one selected layer on top of the stack. They inspect what
 * layersWithFrames returns, or run scaleSelectedLayers or a live resize and read the layer back
 * from the document. A refusal shows as an empty or false result.
 */
#include "layers/ImageEditorLayerResize.h"
#include "editor/layers/ImageEditorGroupRotation.h"
#include "layers/ImageEditorLayerScaling.h"
#include "platform/L10n.h"
#include "support/ViewModelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

namespace nilt {
namespace {

ImageEditorShapeContent pathThrough(std::vector<ImageEditorPathAnchor> anchors)
{
    ImageEditorShapeContent content;
    content.pathAnchors = std::move(anchors);
    return content;
}

// A 10 x 10 group over a 10 x 10 canvas whose linked mask is white in its
// top-left pixel only.
ImageEditorLayer maskedGroup()
{
    ImageEditorLayer group = ImageEditorLayer::group("G", QSizeF(10, 10));
    QImage mask(10, 10, workingFormat);
    // One lit corner on black tells the four quarter turns apart, which an even or centred mask
    // could not.
    mask.fill(Qt::black);
    mask.setPixelColor(0, 0, Qt::white);
    group.setMask(PlatformImage(mask));
    return group;
}

TEST(RotatedGroup, SmallAndWholeTurnsChangeNothingAndNonFiniteIsRefused)
{
    const ImageEditorLayer group = maskedGroup();
    // 360.004 is 0.004 past a whole turn and -0.009 is just short of none. Both count as no turn,
    // so the result holds a group equal to the input rather than being empty.
    for (const double degrees : {360.004, -0.009})
        EXPECT_EQ(*rotatedGroup(group, degrees, 5, 5), group) << degrees;
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(rotatedGroup(group, nan, 5, 5));
    EXPECT_FALSE(rotatedGroup(group, 90, std::numeric_limits<double>::infinity(), 5));
    // Finite numbers are not enough: a layer that is not a group is refused too.
    EXPECT_FALSE(rotatedGroup(ImageEditorLayer::make("pixel", QSizeF(4, 4)), 90, 0, 0));
}

TEST(RotatedGroup, AQuarterTurnIsClockwiseOnScreen)
{
    ImageEditorLayer group = maskedGroup();
    // Spans x 2 to 8 and y 4 to 6, so its centre is the pivot (5, 5). The turn only swaps the
    // sides: 2 x 6 about (5, 5) starts at (4, 2).
    group.frame = QRectF(2, 4, 6, 2);
    group.vectorMask = pathThrough({{QPointF(1, 0), std::nullopt, QPointF(2, 0)}});
    const auto turned = rotatedGroup(group, 90, 5, 5);
    ASSERT_TRUE(turned);
    EXPECT_NEAR(turned->frame.x(), 4, 1e-9);
    EXPECT_NEAR(turned->frame.y(), 2, 1e-9);
    EXPECT_NEAR(turned->frame.width(), 2, 1e-9);
    EXPECT_NEAR(turned->frame.height(), 6, 1e-9);
    // The top-left mask pixel goes to the top-right corner.
    const QImage mask = turned->mask->bitmap;
    // The thresholds leave room for resampling at the pixel's edges.
    EXPECT_GT(qRed(mask.pixel(9, 0)), 200);
    EXPECT_LT(qRed(mask.pixel(0, 0)), 50);
    const ImageEditorPathAnchor& anchor = turned->vectorMask->pathAnchors.front();
    EXPECT_NEAR(anchor.point.x(), 10, 1e-9); // (1, 0) about (5, 5): right of the pivot, at the top
    EXPECT_NEAR(anchor.point.y(), 1, 1e-9);
    // A control the anchor lacked must stay absent, and the one it had must survive the turn.
    EXPECT_FALSE(anchor.inControl);
    EXPECT_TRUE(anchor.outControl);
}

struct ScaleEditor {
    std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel(QSizeF(400, 400));
    // Bound to what viewModel points at, so it has to be declared after it.
    ImageEditorViewModel& vm = *viewModel;
    QUuid id;

    explicit ScaleEditor(const QRectF& frame)
    {
        ImageEditorDocument document = vm.document.get();
        ImageEditorLayer layer = ImageEditorLayer::make("L", QSizeF(20, 10));
        // Opaque, so the transform box (the visible pixels) is the frame.
        QImage pixels(20, 10, workingFormat);
        pixels.fill(Qt::red);
        layer.image = PlatformImage(pixels);
        layer.frame = frame;
        // The cutout has its own resolution, unrelated to the 20 x 10 image.
        QImage cutout(100, 50, workingFormat);
        cutout.fill(Qt::white);
        layer.postFilterCutoutMask = PlatformImage(cutout);
        id = layer.id;
        document.layers.push_back(layer);
        document.selectedLayerIDs = {id};
        document.selectedLayerID = id;
        vm.document = std::move(document);
    }
    // Returns a copy, so a layer taken before an edit keeps its old values.
    ImageEditorLayer layer() const { return vm.document.get().layers.back(); }
};

TEST(LayerScaling, TheCutoutFollowsTheFrameInProportion)
{
    ScaleEditor e(QRectF(0, 0, 200, 100));
    const ImageEditorLayer source = e.layer();
    const auto layers = layersWithFrames(e.vm, {{e.id, QRectF(0, 0, 100, 100)}}, {source}, QRectF(0, 0, 200, 100),
                                         QRectF(0, 0, 100, 100));
    ASSERT_TRUE(layers);
    // 100 pixels over 200 points is half a pixel a point, so 100 x 100 points need 50 x 50.
    EXPECT_EQ(layers->at(e.id).postFilterCutoutMask->bitmap.size(), QSize(50, 50));
    EXPECT_EQ(layers->at(e.id).image, source.image); // raster content follows its frame by itself
}

TEST(LayerScaling, AnOversizedCutoutIsRefusedBeforeItIsDrawn)
{
    ScaleEditor e(QRectF(0, 0, 200, 100));
    const ImageEditorLayer source = e.layer();
    // 100 x 50 cutout over 200 x 100 points, to 24000 x 12000: 12000 x 6000
    // pixels, beyond the 2^26 cap.
    const auto layers = layersWithFrames(e.vm, {{e.id, QRectF(0, 0, 24000, 12000)}}, {source}, QRectF(0, 0, 200, 100),
                                         QRectF(0, 0, 24000, 12000));
    // 12000 x 6000 is 72,000,000 pixels against a cap of 67,108,864.
    EXPECT_FALSE(layers);
}

TEST(LayerScaling, ScaleFactorsAreCheckedBeforeAnything)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Meaningless factors come from scripts alone; a huge one is the user's
    // and is told why.
    const char* meaningless = "imageEditor.status.operationFailed";
    const char* tooLarge = "imageEditor.status.layerFitTooLarge";
    // 1e300 is still finite, so it is refused for its size and not as meaningless.
    const std::pair<double, const char*> cases[] = {{nan, meaningless},  {inf, meaningless}, {0.0, meaningless},
                                                    {-2.0, meaningless}, {1e6, tooLarge},    {1e300, tooLarge}};
    for (const auto& [factor, key] : cases) {
        // A fresh editor for each factor, so no status text carries over from the case before.
        ScaleEditor e(QRectF(0, 0, 20, 10));
        const size_t undoDepth = e.vm.undoStack.size();
        EXPECT_FALSE(scaleSelectedLayers(e.vm, factor)) << factor;
        EXPECT_EQ(e.vm.workspace.statusText.get(), L10n::string(QString::fromLatin1(key))) << factor;
        EXPECT_EQ(e.vm.undoStack.size(), undoDepth);
    }
    ScaleEditor e(QRectF(10, 10, 20, 10));
    ASSERT_TRUE(scaleSelectedLayers(e.vm, 2));
    // Scaling keeps the centre (20, 15): 40 x 20 about it starts at (0, 5).
    EXPECT_EQ(e.layer().frame, QRectF(0, 5, 40, 20));
    EXPECT_EQ(e.layer().postFilterCutoutMask->bitmap.size(), QSize(200, 100));
}

} // namespace
} // namespace nilt

namespace nilt {
namespace {

TEST(LayerScaling, ALiveResizeKeepsAnUnlinkedMaskOnTheCanvas)
{
    ScaleEditor e(QRectF(0, 0, 10, 10));
    ImageEditorDocument document = e.vm.document.get();
    ImageEditorLayer& layer = document.layers.editBack();
    // Without the cutout, the mask is the only extra bitmap the resize has to handle.
    layer.postFilterCutoutMask.reset();
    QImage mask(10, 10, workingFormat);
    mask.fill(Qt::white);
    layer.setMask(PlatformImage(mask));
    layer.isMaskLinked = false;
    e.vm.document = std::move(document);

    beginLayerResize(e.vm);
    updateLayerResize(e.vm, ImageEditorLayerResizeHandle::right, QPointF(40, 5), false, false);
    // Dragged out to 40 and back to 20 within one resize: the outcome must match the last
    // position, with nothing left over from the wider frame.
    updateLayerResize(e.vm, ImageEditorLayerResizeHandle::right, QPointF(20, 5), false, false);
    const ImageEditorLayer resized = e.layer();
    ASSERT_EQ(resized.frame, QRectF(0, 0, 20, 10));
    // The mask covers the canvas it covered: the left half of the wider frame.
    ASSERT_EQ(resized.mask->bitmap.size(), QSize(20, 10));
    EXPECT_EQ(qRed(resized.mask->bitmap.pixel(4, 5)), 255);
    // Canvas beyond x = 10 was never under the mask, so it comes out transparent, not white.
    EXPECT_EQ(qAlpha(resized.mask->bitmap.pixel(15, 5)), 0);
}

} // namespace
} // namespace nilt
