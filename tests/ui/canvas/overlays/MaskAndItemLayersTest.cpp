// The mask preview overlay and the saved path, slice and hotspot layers.
#include "OverlaysATestSupport.h"

#include "canvas/ImageEditorDocumentItemLayersContent.h"
#include "canvas/ImageEditorMaskPreviewOverlayContent.h"
#include "document/ImageEditorSelection.h"
#include "document/filters/ImageEditorSmartFilter.h"
#include "ui/canvas/overlays/ImageEditorDocumentItemCanvasLayer.h"
#include "ui/canvas/overlays/ImageEditorMaskPreviewOverlay.h"
#include "vector/ImageEditorCanvasSavedPaths.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

class MaskAndItemLayersTest : public ::testing::Test {
protected:
    std::optional<ImageEditorMaskPreviewOverlayContent> maskPreview()
    {
        return ImageEditorMaskPreviewOverlayContent::make(vm, fixture.viewSize);
    }
    // A smart filter on a layer at y = 100, 200 high, its mask hiding the
    // left half; the filter's mask is being edited.
    // (The mask is at the layer image's size, so no resampling blurs it.)
    QUuid editSmartFilterMask()
    {
        ImageEditorLayer layer = test::OverlayFixture::filledLayer(QStringLiteral("L"), {0, 100, 1000, 200});
        std::vector<std::uint8_t> bytes(1000 * 200, 255);
        for (int row = 0; row < 200; ++row)
            std::fill_n(bytes.begin() + row * 1000, 500, std::uint8_t(0));
        const QUuid filterID = QUuid::createUuid();
        layer.smartFilters.push_back(ImageEditorSmartFilter::make(
            filterID, ImageEditorFilter::gaussianBlur, 1, {}, true, 1, ImageEditorBlendMode::normal, false,
            ImageEditorSelectionMask{1000, 200, SharedBytes(bytes)}));
        fixture.addSelectedLayer(layer);
        vm.readouts.editingSmartFilterMaskID = filterID;
        return filterID;
    }

    test::OverlayFixture fixture;
    ImageEditorViewModel& vm = fixture.model();
};

TEST_F(MaskAndItemLayersTest, SmartFilterMaskCoversExactlyItsLayer)
{
    editSmartFilterMask();
    const auto content = maskPreview();
    ASSERT_TRUE(content);
    test::expectRectNear(content->viewRect, QRectF(fixture.viewPoint({0, 100}), fixture.viewPoint({1000, 300})));
    EXPECT_EQ(content->image.size, QSizeF(1000, 200));
    // Half-transparent red where the filter is hidden, clear where it shows.
    const QColor hidden = content->image.bitmap.pixelColor(10, 10);
    EXPECT_EQ(hidden.red(), 255);
    EXPECT_NEAR(hidden.alpha(), 128, 1);
    EXPECT_EQ(content->image.bitmap.pixelColor(990, 10).alpha(), 0);

    // Without a selected layer the edited mask has nowhere to go.
    fixture.select({});
    EXPECT_FALSE(maskPreview());
}

TEST_F(MaskAndItemLayersTest, CanvasMaskOverlayFollowsPreviewModes)
{
    EXPECT_FALSE(maskPreview());
    fixture.editDocument([](ImageEditorDocument& d) {
        d.selection = ImageEditorSelection::fromRect({0, 0, 500, 500});
    });
    vm.selectionSettings.isQuickMaskMode = true;
    vm.refreshQuickMaskOverlay();
    auto content = maskPreview();
    ASSERT_TRUE(content);
    test::expectRectNear(content->viewRect, fixture.canvasRect());
    vm.selectionSettings.quickMaskPreviewMode = ImageEditorQuickMaskPreviewMode::grayscale;
    EXPECT_FALSE(maskPreview()); // the grayscale view is the canvas image itself

    // A previewed layer mask in rubylith mode wins even over the quick-mask
    // overlay.
    vm.selectionSettings.quickMaskPreviewMode = ImageEditorQuickMaskPreviewMode::overlay;
    ImageEditorLayer masked = test::OverlayFixture::filledLayer(QStringLiteral("M"), {100, 100, 200, 100});
    QImage maskBitmap(200, 100, workingFormat);
    maskBitmap.fill(Qt::white);
    masked.setMask(PlatformImage(maskBitmap));
    const QUuid maskedID = fixture.addSelectedLayer(masked);
    vm.readouts.previewedLayerMaskID = maskedID;
    vm.readouts.previewedLayerMaskMode = ImageEditorLayerMaskPreviewMode::rubylith;
    content = maskPreview();
    ASSERT_TRUE(content);
    // Red outside the layer (hidden there), clear inside.
    EXPECT_GT(content->image.bitmap.pixelColor(50, 50).alpha(), 100);
    EXPECT_EQ(content->image.bitmap.pixelColor(150, 150).alpha(), 0);
    EXPECT_NE(content->image, *vm.selectionSettings.quickMaskOverlayImage.get());
    // Built once per document.
    EXPECT_EQ(maskPreview()->image, content->image);
}

TEST_F(MaskAndItemLayersTest, MaskPixelsStayHardBlocksWhenZoomedIn)
{
    editSmartFilterMask();
    vm.tool.zoom = 8;
    test::OverlayPainting painting(fixture);
    ImageEditorMaskPreviewOverlay overlay;
    const QImage image = painting.paint(overlay);
    // The mask's left half is hidden: at zoom 8 the step between the tinted
    // and the clear half is one pixel wide, with nothing blended in between.
    const int y = int(fixture.viewPoint({500, 200}).y());
    const int edge = int(std::lround(fixture.viewPoint({500, 200}).x()));
    ASSERT_GT(edge, 4);
    ASSERT_LT(edge, image.width() - 4);
    EXPECT_NEAR(qAlpha(image.pixel(edge - 2, y)), 128, 1);
    EXPECT_EQ(qAlpha(image.pixel(edge + 1, y)), 0);
    for (int x = edge - 3; x <= edge + 3; ++x) {
        const int alpha = qAlpha(image.pixel(x, y));
        EXPECT_TRUE(alpha == 0 || std::abs(alpha - 128) <= 1) << x << ": " << alpha;
    }
}

TEST_F(MaskAndItemLayersTest, ItemLayersExistOnlyForTheirItems)
{
    test::OverlayPainting painting(fixture);
    ImageEditorSavedPathsCanvasLayer paths;
    ImageEditorSlicesCanvasLayer slices;
    ImageEditorHotspotsCanvasLayer hotspots;
    EXPECT_FALSE(paths.isPresent(painting.context()));
    EXPECT_FALSE(slices.isPresent(painting.context()));
    EXPECT_FALSE(hotspots.isPresent(painting.context()));

    const auto anchor = [](double x, double y) { return ImageEditorPathAnchor{{x, y}, std::nullopt, std::nullopt}; };
    ImageEditorSavedPath hiddenSelected{
        QUuid::createUuid(), QStringLiteral("P"), {{anchor(10, 10), anchor(90, 10), anchor(50, 80)}}, true, false};
    ImageEditorSavedPath hiddenOther = hiddenSelected;
    hiddenOther.id = QUuid::createUuid();
    ImageEditorSlice slice(QUuid::createUuid(), QStringLiteral("S"), QRectF(0, 0, 100, 100), std::nullopt);
    ImageEditorHotspot hotspot;
    hotspot.frame = QRectF(200, 0, 100, 100);
    fixture.editDocument([&](ImageEditorDocument& d) {
        d.savedPaths = {hiddenOther, hiddenSelected};
        d.selectedSavedPathID = hiddenSelected.id;
        d.slices = {slice};
        d.hotspots = {hotspot};
    });
    // A hidden saved path that is selected is still drawn, with its anchors.
    ASSERT_EQ(canvasSavedPaths(vm).size(), 1u);
    EXPECT_EQ(canvasSavedPaths(vm).front().id, hiddenSelected.id);
    EXPECT_EQ(savedPathAnchorOverlayItems(vm).size(), 3u);
    EXPECT_TRUE(paths.isPresent(painting.context()));

    // Extras off removes the paths but not the slices and hotspots.
    fixture.editDocument([](ImageEditorDocument& d) { d.areExtrasVisible = false; });
    EXPECT_FALSE(paths.isPresent(painting.context()));
    EXPECT_TRUE(savedPathAnchorOverlayItems(vm).empty());
    EXPECT_TRUE(slices.isPresent(painting.context()));
    EXPECT_TRUE(hotspots.isPresent(painting.context()));
}

TEST_F(MaskAndItemLayersTest, SavedPathViewPathSegmentsAndClosing)
{
    using ImageEditorDocumentItemLayersGeometry::savedPathViewPath;
    const auto identity = [](QPointF p) { return p; };
    const ImageEditorPathAnchor corner0{{0, 0}, std::nullopt, std::nullopt};
    const ImageEditorPathAnchor corner1{{10, 0}, std::nullopt, std::nullopt};
    const ImageEditorPathAnchor corner2{{10, 10}, std::nullopt, std::nullopt};

    ImageEditorSavedPath triangle{QUuid::createUuid(), QStringLiteral("T"), {{corner0, corner1, corner2}}, true, true};
    QPainterPath path = savedPathViewPath(triangle, identity);
    ASSERT_EQ(path.elementCount(), 4); // move, two lines, the closing line
    EXPECT_EQ(QPointF(path.elementAt(3)), QPointF(0, 0));

    // Two anchors of a closed path stay one open segment.
    ImageEditorSavedPath segment{QUuid::createUuid(), QStringLiteral("S"), {{corner0, corner1}}, true, true};
    EXPECT_EQ(savedPathViewPath(segment, identity).elementCount(), 2);

    // An out control without the next in control still makes a curve whose
    // second control is the end point.
    ImageEditorPathAnchor smooth = corner0;
    smooth.outControl = QPointF(5, -5);
    ImageEditorSavedPath curve{QUuid::createUuid(), QStringLiteral("C"), {{smooth, corner1}}, false, true};
    path = savedPathViewPath(curve, identity);
    ASSERT_EQ(path.elementCount(), 4);
    EXPECT_EQ(path.elementAt(1).type, QPainterPath::CurveToElement);
    EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(5, -5));
    EXPECT_EQ(QPointF(path.elementAt(2)), QPointF(10, 0));
}

TEST_F(MaskAndItemLayersTest, SlicesShowTheirDragAndSelection)
{
    using namespace ImageEditorDocumentItemLayersGeometry;
    ImageEditorSlice slice(QUuid::createUuid(), QStringLiteral("S"), QRectF(0, 0, 100, 100), std::nullopt);
    fixture.editDocument([&](ImageEditorDocument& d) { d.slices = {slice}; });
    const auto reference = ImageEditorDeliveryObjectReference::slice(slice.id);
    ImageEditorDeliveryDrag drag{reference, slice.frame, QRectF(400, 200, 100, 100)};
    EXPECT_EQ(displayedFrame(reference, slice.frame, drag), QRectF(400, 200, 100, 100));
    // A hotspot with the same id is another object.
    EXPECT_EQ(displayedFrame(ImageEditorDeliveryObjectReference::hotspot(slice.id), slice.frame, drag), slice.frame);

    ImageEditorExportSettings settings = vm.documentLevel.exportSettings.get();
    settings.sliceID = slice.id;
    vm.documentLevel.exportSettings = settings;
    EXPECT_TRUE(isSliceSelected(vm, slice.id));
    vm.workspace.selectedHotspotID = QUuid::createUuid(); // a selected hotspot outranks the slice
    EXPECT_FALSE(isSliceSelected(vm, slice.id));

    // Drawn at the dragged place, in cyan.
    fixture.state.deliveryDrag = drag;
    test::OverlayPainting painting(fixture);
    ImageEditorSlicesCanvasLayer layer;
    const QImage image = painting.paint(layer);
    const QColor inside = image.pixelColor(fixture.viewPoint({450, 250}).toPoint());
    EXPECT_GT(inside.alpha(), 0);
    EXPECT_GT(inside.blue(), inside.red());
    EXPECT_EQ(image.pixelColor(fixture.viewPoint({50, 50}).toPoint()).alpha(), 0);
}

// Hotspots are drawn like slices, at the dragged place, in orange, and more
// strongly once selected.
TEST_F(MaskAndItemLayersTest, HotspotsShowTheirDragAndSelection)
{
    ImageEditorHotspot hotspot;
    hotspot.frame = QRectF(0, 0, 100, 100);
    fixture.editDocument([&](ImageEditorDocument& d) { d.hotspots = {hotspot}; });
    const auto reference = ImageEditorDeliveryObjectReference::hotspot(hotspot.id);
    fixture.state.deliveryDrag = ImageEditorDeliveryDrag{reference, hotspot.frame, QRectF(400, 200, 100, 100)};
    const auto insideAlpha = [&] {
        test::OverlayPainting painting(fixture);
        ImageEditorHotspotsCanvasLayer layer;
        const QImage image = painting.paint(layer);
        EXPECT_EQ(image.pixelColor(fixture.viewPoint({50, 50}).toPoint()).alpha(), 0);
        const QColor inside = image.pixelColor(fixture.viewPoint({450, 250}).toPoint());
        EXPECT_GT(inside.red(), inside.blue());
        return inside.alpha();
    };
    const int unselected = insideAlpha();
    EXPECT_GT(unselected, 0);
    vm.workspace.selectedHotspotID = hotspot.id;
    EXPECT_GT(insideAlpha(), unselected);
}

} // namespace
} // namespace nilt
