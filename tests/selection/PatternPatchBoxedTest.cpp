// The pattern patch and the selection's pattern fill worked out only where
// the selection reaches, against the same composite worked out over the
// whole layer: pattern, coverage, composite and transparency lock each
// over every pixel of it.
#include "support/SelectionShapes.h"
#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorSelection.h"
#include "document/adjustments/ImageEditorFillRendering.h"
#include "document/selection/ImageEditorSelectionCoverage.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerRotation.h"
#include "pixels/ImageEditorRGBAImage.h"
#include "render/ImageEditorAdjustmentLayers.h"
#include "render/selection/ImageEditorMaskedCompositing.h"
#include "render/selection/ImageEditorQuickMaskFillCompositor.h"
#include "selection/ImageEditorPatternPatch.h"
#include "selection/ImageEditorSelectionFill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace nilt {
namespace {

// Cases place layers and selections against this size: a 130 by 80 layer at (7, -5) ends at x 137,
// past the right edge, and starts above the top one.
constexpr QSizeF patternBoxCanvas(120, 90);

// Converting to one fixed format puts the bytes in red, green, blue, alpha order whatever format
// the image was in, and premultiplying turns every fully clear pixel into four zeros, so hidden
// colour cannot make two pictures differ.
std::vector<std::uint8_t> patternBoxBytes(const QImage& bitmap)
{
    const QImage rgba = bitmap.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    std::vector<std::uint8_t> bytes(std::size_t(rgba.width()) * std::size_t(rgba.height()) * 4);
    const std::size_t rowBytes = std::size_t(rgba.width()) * 4;
    // Copying row by row leaves out the image's own line stride. Pixel (x, y) therefore starts at
    // byte (y * width + x) * 4, which the comparison below relies on.
    for (int y = 0; y < rgba.height(); ++y)
        std::memcpy(bytes.data() + rowBytes * std::size_t(y), rgba.constScanLine(y), rowBytes);
    return bytes;
}

// Equal bytes, or where the first pixel differs and what it holds.
testing::AssertionResult samePatternBoxBytes(const std::vector<std::uint8_t>& got,
                                             const std::vector<std::uint8_t>& expected, int width)
{
    // Equal sizes are settled first, so an index into one vector is valid in the other.
    if (got.size() != expected.size())
        return testing::AssertionFailure() << got.size() << " bytes, expected " << expected.size();
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (got[i] == expected[i])
            continue;
        // Four bytes make a pixel. With a width of 120, a difference at byte 9847 is in pixel
        // 2461, reported as (61, 20).
        const std::size_t pixel = i / 4;
        const auto rgba = [&](const std::vector<std::uint8_t>& b) {
            return QStringLiteral("(%1, %2, %3, %4)")
                .arg(b[pixel * 4])
                .arg(b[pixel * 4 + 1])
                .arg(b[pixel * 4 + 2])
                .arg(b[pixel * 4 + 3])
                .toStdString();
        };
        return testing::AssertionFailure()
               << "pixel (" << pixel % std::size_t(width) << ", " << pixel / std::size_t(width) << ") is " << rgba(got)
               << ", expected " << rgba(expected);
    }
    return testing::AssertionSuccess();
}

// The patch as it is worked out over the whole layer.
std::vector<std::uint8_t> wholeLayerPatternPatch(const ImageEditorViewModel& viewModel, const ImageEditorLayer& layer)
{
    // The document must have a selection, as it is dereferenced below without a check. Pixels and
    // settings are read as they stand, so call this before the patch under test changes the layer.
    const ImageEditorDocument& document = viewModel.document.get();
    const auto& settings = viewModel.selectionSettings;
    const QSizeF size = layer.image.size;
    const std::optional<PlatformImage> coverage =
        maskRegionImage(*document.selection, false, layer.frame, size, document.canvasSize, settings.feather.get());
    // The pattern's placement depends on the layer's frame and on whether it aligns with the
    // canvas, so it is settled before the tile is drawn in the layer's own pixels.
    const ImageEditorPatternFillContent pattern = ImageEditorSelectionPatternAlignment::alignedContent(
        settings.patchPatternContent.get(), settings.patchPatternAlignsWithCanvas.get(), layer.frame);
    const PlatformImage tile =
        renderImage(pattern, settings.patchPatternInvertsCoverage.get(), size.width(), size.height());
    const std::optional<std::vector<std::uint8_t>> source =
        ImageEditorRGBAImage::premultipliedBytes(tile, int(size.width()), int(size.height()));
    // An empty result means there is nothing to composite; the tests read it as a layer that must
    // stay unchanged with no undo step.
    if (!coverage || !source)
        return {};
    std::optional<PlatformImage> result = compositeSourcePixels(*coverage, settings.patchPatternBlendMode.get(),
                                                                layer.image, *source, viewModel.brush.opacity.get());
    if (!result)
        return {};
    // Transparency is put back after compositing, for the option or for a lock found on the layer
    // or in its hierarchy. If no kept image can be made, the plain composite stands.
    if (settings.patchPatternPreservesTransparency.get() || document.isTransparencyLockedInHierarchy(layer))
        if (std::optional<PlatformImage> kept = imagePreservingTransparency(*result, layer.image))
            result = std::move(kept);
    return patternBoxBytes(result->bitmap);
}

// A layer of `frame` whose pixels all differ, with a clear corner and
// half-transparent bands for the transparency lock to keep.
ImageEditorLayer patternBoxLayer(const QRectF& frame)
{
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Paint"), frame.size());
    // A `QImage` made this way starts with undefined pixels; the loops write each one, so no fill
    // is needed first.
    QImage bitmap(frame.size().toSize(), workingFormat);
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            // Alpha is 0 where x + y is below 25, otherwise 80 to 255. At (10, 10) it is 0; at
            // (10, 20) it is 80 + 130 = 210.
            const int alpha = x + y < 25 ? 0 : 80 + (x * 7 + y * 3) % 176;
            bitmap.setPixelColor(x, y, QColor::fromRgb((x * 5) % 256, (y * 9) % 256, (x * y) % 256, alpha));
        }
    layer.image = PlatformImage(bitmap);
    layer.frame = frame;
    return layer;
}

// The pattern turned, stretched, flipped, mirrored and moved.
ImageEditorPatternFillContent movedPattern()
{
    // The two scales differ, so swapped axes would show, and the half-pixel offset would show a
    // pattern origin rounded to a whole pixel.
    ImageEditorPatternFillContent pattern;
    pattern.kind = ImageEditorPatternOverlayKind::diagonalStripes;
    pattern.repeatMode = ImageEditorPatternRepeatMode::mirror;
    pattern.angle = 30;
    pattern.scaleX = 1.5;
    pattern.scaleY = 0.75;
    pattern.flipsVertically = true;
    pattern.offsetX = 7;
    pattern.offsetY = -11.5;
    return pattern;
}

// The cases use designated initialisers, which C++ requires in declaration order, so moving a
// member here can stop them compiling. Members a case leaves out take the defaults below.
struct PatternBoxCase {
    const char* name;
    ImageEditorSelection selection;
    QRectF frame;
    double feather = 0;
    ImageEditorBlendMode mode = ImageEditorBlendMode::normal;
    double opacity = 1;
    bool preservesTransparency = false;
    bool layerLocksTransparency = false;
    ImageEditorPatternFillContent pattern = {};
    bool alignsWithCanvas = true;
    bool invertsCoverage = false;
};

// A fresh document with the case's layer selected and its settings set.
struct PatternBoxDoc {
    // Must stay declared before `vm`: members are initialised in declaration order, and `vm` binds
    // to the model this fixture holds.
    test::ViewModelFixture fixture{QStringLiteral("Doc"), int(patternBoxCanvas.width()), int(patternBoxCanvas.height()),
                                   Qt::white};
    ImageEditorViewModel& vm = fixture.model();

    explicit PatternBoxDoc(const PatternBoxCase& c)
    {
        ImageEditorLayer layer = patternBoxLayer(c.frame);
        layer.locksTransparentPixels = c.layerLocksTransparency;
        fixture.addSelectedLayer(std::move(layer));
        fixture.editDocument([&](ImageEditorDocument& d) { d.selection = c.selection; });
        auto& settings = vm.selectionSettings;
        settings.feather = c.feather;
        settings.patchPatternBlendMode = c.mode;
        settings.patchPatternPreservesTransparency = c.preservesTransparency;
        settings.patchPatternContent = c.pattern;
        settings.patchPatternAlignsWithCanvas = c.alignsWithCanvas;
        settings.patchPatternInvertsCoverage = c.invertsCoverage;
        // The patch has no opacity setting of its own here; the reference composite reads the
        // brush's. The selection fill is handed its opacity as an argument instead.
        vm.brush.opacity = c.opacity;
    }
    // Looked up on every call, so it gives the layer as the document holds it now, after a patch,
    // undo or redo.
    const ImageEditorLayer& layer() const { return vm.document.get().layers.back(); }
};

std::vector<PatternBoxCase> patternBoxCases()
{
    // The edges fall between pixels, from x 10.3 to 40.5 and y 12.7 to 33.3, so a box rounded
    // inwards would lose partly covered pixels.
    const ImageEditorSelection rect = ImageEditorSelection::fromRect(QRectF(10.3, 12.7, 30.2, 20.6));
    const ImageEditorSelection ellipse = *ImageEditorSelection::ellipse(QRectF(20.5, 15.25, 50, 33));
    const ImageEditorSelection triangle =
        *ImageEditorSelection::fromPolygon({QPointF(-10, 5), QPointF(60.4, 40.1), QPointF(5.6, 95)});
    const QRectF wholeCanvas(QPointF(0, 0), patternBoxCanvas);
    // Two cases differ in whether a feather may bridge a gap: one selection starts at x 62 beside
    // a layer ending at 60, with a feather of 4, while the other starts at 90 with none. Neither
    // expected result is written down; the whole-layer composite decides whether anything changes.
    return {
        {.name = "sharp fractional rectangle", .selection = rect, .frame = wholeCanvas},
        {.name = "feathered ellipse on an offset layer past the canvas",
         .selection = ellipse,
         .frame = QRectF(7, -5, 130, 80),
         .feather = 3,
         .mode = ImageEditorBlendMode::multiply,
         .opacity = 0.8},
        {.name = "inverted, offset layer", .selection = test::invertedSelection(rect), .frame = QRectF(30, 20, 60, 50)},
        {.name = "selection over the layer's edge",
         .selection = ImageEditorSelection::fromRect(QRectF(50, 40, 60, 40)),
         .frame = QRectF(0, 0, 70, 60),
         .feather = 2,
         .mode = ImageEditorBlendMode::screen},
        {.name = "feathered polygon past the canvas edges, dissolved",
         .selection = triangle,
         .frame = QRectF(-10, 5, 100, 90),
         .feather = 5,
         .mode = ImageEditorBlendMode::dissolve,
         .opacity = 0.6},
        {.name = "feathered selection just outside the layer",
         .selection = ImageEditorSelection::fromRect(QRectF(62, 10, 20, 20)),
         .frame = QRectF(0, 0, 60, 50),
         .feather = 4},
        {.name = "selection outside the layer",
         .selection = ImageEditorSelection::fromRect(QRectF(90, 60, 20, 20)),
         .frame = QRectF(0, 0, 60, 50)},
        {.name = "transparency kept by the option",
         .selection = ImageEditorSelection::fromRect(QRectF(2, 2, 40, 30)),
         .frame = wholeCanvas,
         .feather = 1.5,
         .preservesTransparency = true},
        {.name = "transparency locked on the layer, overlay at half opacity",
         .selection = ellipse,
         .frame = QRectF(-4, 3, 110, 80),
         .mode = ImageEditorBlendMode::overlay,
         .opacity = 0.5,
         .layerLocksTransparency = true},
        {.name = "raster mask",
         .selection = test::rasterBandSelection(patternBoxCanvas),
         .frame = QRectF(-6, 8, 100, 70)},
        {.name = "feathered inverted raster mask",
         .selection = test::invertedSelection(test::rasterBandSelection(patternBoxCanvas)),
         .frame = wholeCanvas,
         .feather = 3,
         .mode = ImageEditorBlendMode::multiply,
         .opacity = 0.5},
        {.name = "moved pattern kept to the layer, knocked out",
         .selection = ellipse,
         .frame = QRectF(13, 9, 90, 70),
         .feather = 2,
         .pattern = movedPattern(),
         .alignsWithCanvas = false,
         .invertsCoverage = true},
        {.name = "moved pattern kept to the canvas",
         .selection = triangle,
         .frame = QRectF(13, -9, 90, 90),
         .pattern = movedPattern()},
    };
}

TEST(PatternPatchBox, GivesTheWholeLayerBytesWhereverTheSelectionAndLayerLie)
{
    for (const PatternBoxCase& c : patternBoxCases()) {
        SCOPED_TRACE(c.name);
        // A new document for each case keeps pixels, settings and undo steps from carrying over to
        // the next.
        PatternBoxDoc d(c);
        const std::vector<std::uint8_t> before = patternBoxBytes(d.layer().image.bitmap);
        const std::vector<std::uint8_t> expected = wholeLayerPatternPatch(d.vm, d.layer());
        // A composite that equals the old pixels counts as no change, just like an empty one: the
        // patch must then return false and add no step.
        const bool changes = !expected.empty() && expected != before;
        const std::size_t undo = d.vm.undoStack.size();
        EXPECT_EQ(patchSelectionWithPattern(d.vm), changes);
        EXPECT_EQ(d.vm.undoStack.size(), undo + (changes ? 1 : 0));
        // The frame's width is also the bitmap's width, which turns a byte index into the right
        // pixel position in the message.
        EXPECT_TRUE(samePatternBoxBytes(patternBoxBytes(d.layer().image.bitmap), changes ? expected : before,
                                        int(c.frame.width())));
    }
}

// The fill sheet's pattern fill takes the same boxed way: the same cases
// against its whole-layer composite (the motif never knocked out there).
TEST(PatternPatchBox, TheSelectionFillWithAPatternGivesTheWholeLayerBytesToo)
{
    for (PatternBoxCase c : patternBoxCases()) {
        SCOPED_TRACE(c.name);
        // Cleared before the document is built, because the constructor copies it into the
        // settings that the reference composite reads. This is why the loop takes each case by
        // value.
        c.invertsCoverage = false;
        PatternBoxDoc d(c);
        const std::vector<std::uint8_t> before = patternBoxBytes(d.layer().image.bitmap);
        const std::vector<std::uint8_t> expected = wholeLayerPatternPatch(d.vm, d.layer());
        const bool changes = !expected.empty() && expected != before;
        const std::size_t undo = d.vm.undoStack.size();
        // The feather is not among the arguments; it is set only in the selection settings. With
        // no result checked here, the step count and the bytes tell whether the fill took place.
        fillSelectionWithPattern(d.vm, c.pattern, c.mode, c.preservesTransparency, c.alignsWithCanvas, c.opacity);
        EXPECT_EQ(d.vm.undoStack.size(), undo + (changes ? 1 : 0));
        EXPECT_TRUE(samePatternBoxBytes(patternBoxBytes(d.layer().image.bitmap), changes ? expected : before,
                                        int(c.frame.width())));
    }
}

TEST(PatternPatchBox, UndoAndRedoGiveBackEitherSideOfThePatch)
{
    PatternBoxDoc d({.name = "feathered ellipse",
                     .selection = *ImageEditorSelection::ellipse(QRectF(20.5, 15.25, 50, 33)),
                     .frame = QRectF(7, -5, 100, 80),
                     .feather = 3});
    const std::vector<std::uint8_t> before = patternBoxBytes(d.layer().image.bitmap);
    const std::vector<std::uint8_t> expected = wholeLayerPatternPatch(d.vm, d.layer());
    // Asserted, since without a step made by the patch the undo below would have nothing of it to
    // take back.
    ASSERT_TRUE(patchSelectionWithPattern(d.vm));
    ASSERT_TRUE(samePatternBoxBytes(patternBoxBytes(d.layer().image.bitmap), expected, 100));
    d.vm.undo();
    EXPECT_TRUE(samePatternBoxBytes(patternBoxBytes(d.layer().image.bitmap), before, 100)) << "undone";
    d.vm.redo();
    EXPECT_TRUE(samePatternBoxBytes(patternBoxBytes(d.layer().image.bitmap), expected, 100)) << "redone";
    // A second undo after the redo shows that redoing left a step which can still be taken back to
    // the same bytes.
    d.vm.undo();
    EXPECT_TRUE(samePatternBoxBytes(patternBoxBytes(d.layer().image.bitmap), before, 100)) << "undone again";
}

TEST(PatternPatchBox, ALiveEditTheUndoStepFinishesIsReplacedAsOnTheWholeLayer)
{
    // A turn too small to keep puts the layer's pixels from before it back
    // when the patch's undo step finishes it; the patch, made from the
    // pixels shown, replaces them, as the whole-layer patch does.
    PatternBoxDoc d({.name = "rectangle",
                     .selection = ImageEditorSelection::fromRect(QRectF(10, 10, 30, 20)),
                     .frame = QRectF(0, 0, 60, 50)});
    const QUuid id = d.layer().id;
    // The gesture is opened first and left open, so the edit below happens inside it and the patch
    // finds it unfinished.
    ASSERT_TRUE(d.vm.beginTransformUndoTransaction(layerRotationGesture));
    d.vm.liveEdit.rotatingLayerIDs = {id};
    d.vm.liveEdit.rotatingPreviewDegrees = 0.0001;
    d.fixture.editDocument([](ImageEditorDocument& document) {
        // `copy` makes a separate image, so filling it leaves the bitmap from before the gesture
        // untouched. The opaque green is easily told from those older pixels.
        QImage shown = document.layers.back().image.bitmap.copy();
        shown.fill(QColor(10, 200, 30, 255));
        document.layers.editBack().image = PlatformImage(shown);
    });
    // Worked out from the green pixels now shown, before the patch ends the gesture; afterwards
    // the layer would no longer hold them.
    const std::vector<std::uint8_t> expected = wholeLayerPatternPatch(d.vm, d.layer());
    ASSERT_TRUE(patchSelectionWithPattern(d.vm));
    // The patch must also have finished the rotation, leaving no live edit open behind it.
    EXPECT_TRUE(d.vm.liveEdit.isAtRest());
    EXPECT_TRUE(samePatternBoxBytes(patternBoxBytes(d.layer().image.bitmap), expected, 60));
}

} // namespace
} // namespace nilt
