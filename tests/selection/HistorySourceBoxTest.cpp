// The history fill and the history brush read the earlier layer and write
// the live one only near the selection or the stroke: the bytes must be the
// ones compositing the whole earlier layer over the whole layer gives, for
// every way the selection, the frames and the options can lie.
#include "support/SelectionShapes.h"
#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorRetainedDocument.h"
#include "document/ImageEditorSelection.h"
#include "document/selection/ImageEditorSelectionCoverage.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/paint/ImageEditorBrushStrokeSettings.h"
#include "paint/engine/ImageEditorBrushStrokeKernel.h"
#include "render/ImageEditorAdjustmentLayers.h"
#include "render/selection/ImageEditorMaskedCompositing.h"
#include "paint/history/ImageEditorHistoryBrush.h"
#include "selection/ImageEditorHistoryFill.h"
#include "selection/ImageEditorHistorySourceBox.h"
#include "selection/ImageEditorSelectedPixels.h"
#include "selection/ImageEditorSelectionFillTargets.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace nilt {
namespace {

// Checks a history fill and a history brush stroke against a slow reference that composites the
// full earlier layer over the full live layer. Each case builds a fresh document with an earlier
// history entry and a different image now, works out the expected bytes while the live layer is
// still untouched, then runs the command and compares. The fill test also calls the box route
// directly, so that a fallback to the whole layer can't pass for it. The brush test has no
// coverage to ask for and rebuilds it from the stroke kernel.
constexpr int historyBoxCanvasWidth = 160;
constexpr int historyBoxCanvasHeight = 120;

// Pixels that differ everywhere, some clear, some opaque, some between.
QImage historyBoxPattern(QSize size, int seed)
{
    // The seed moves the clear pixels as well as the colours, so the two images differ in alpha
    // too. At (6, 0) seed 1 gives (6 + 0 + 1) % 7 = 0 and alpha 0; seed 2 gives 8 % 7 = 1, then
    // (78 + 60) % 3 = 0 and alpha 255.
    QImage bitmap(size, workingFormat);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            int alpha = (x * 7 + y * 3) % 256;
            if ((x + 3 * y + seed) % 7 == 0)
                alpha = 0;
            else if ((x * 13 + y * 5 + seed * 30) % 3 == 0)
                alpha = 255;
            bitmap.setPixelColor(
                x, y,
                QColor::fromRgb((x * 7 + seed * 40) % 256, (y * 11 + seed * 90) % 256, (x * y + seed) % 256, alpha));
        }
    }
    return bitmap;
}

std::vector<std::uint8_t> historyBoxBytes(const QImage& image)
{
    // Converting first lets images of different formats be compared, and copying width * 4 bytes a
    // row leaves any padding at the end of a scan line out. A null image gives an empty vector,
    // which the tests treat as a failure.
    const QImage working = image.convertToFormat(workingFormat);
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < working.height(); ++y)
        bytes.insert(bytes.end(), working.constScanLine(y), working.constScanLine(y) + working.width() * 4);
    return bytes;
}

const ImageEditorLayer& historyBoxLayer(const ImageEditorDocument& document, const QUuid& id)
{
    // The id must be in the document, as the search result is dereferenced as it is. The reference
    // points into the document passed in and lasts no longer than it.
    return *std::ranges::find(document.layers, id, &ImageEditorLayer::id);
}

// How the layer was in the history source and how it is now.
struct HistoryBoxFrames {
    // Frames are in canvas units and sizes in pixels. The defaults put one pixel on one unit, with
    // both layers covering the canvas, so a case names only what it changes.
    QRectF sourceFrame{0, 0, 160, 120};
    QSize sourcePixels{160, 120};
    QRectF frame{0, 0, 160, 120};
    QSize pixels{160, 120};
    bool locksTransparency = false;
};

// A layer large enough for the history to keep it as tiles, with a source
// entry that is a small edit of the layer as made (so its tiles are partly
// copied, partly shared) and a different image now.
struct HistoryBoxDoc {
    test::ViewModelFixture fixture{QStringLiteral("Doc"), historyBoxCanvasWidth, historyBoxCanvasHeight, Qt::white};
    // Bound to the fixture's model, so it must stay declared after the fixture: members are
    // initialised in the order they are declared.
    ImageEditorViewModel& vm = fixture.model();
    QUuid id;

    explicit HistoryBoxDoc(const HistoryBoxFrames& frames)
    {
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Paint"), QSizeF(frames.sourcePixels));
        layer.frame = frames.sourceFrame;
        layer.image = PlatformImage(QSizeF(frames.sourcePixels), historyBoxPattern(frames.sourcePixels, 1));
        id = fixture.addSelectedLayer(layer);
        QCoreApplication::processEvents();
        vm.recordUndoStep();
        fixture.editDocument([&](ImageEditorDocument& d) {
            QImage& bitmap = d.layers.editBack().image.bitmap;
            // Holds the pixels as they were. The deep copy on the next line gives the layer its
            // own buffer, so the painting leaves this one alone and the two can be named as before
            // and after.
            const QImage basis = bitmap;
            bitmap = basis.copy();
            // The same rectangle must be given to the note below, which vouches that nothing else
            // changed. It ends at x 79 and y 57, so it also fits the smallest source used here, 80
            // × 60. The painter is a temporary, so it has finished before the note is made.
            QPainter(&bitmap).fillRect(QRect(70, 50, 9, 7), QColor(20, 200, 90, 180));
            noteBitmapChangedOnlyIn(bitmap, basis, QRect(70, 50, 9, 7));
        });
        vm.appendHistoryEntry(QStringLiteral("Source"));
        // Taken now because the entry appended for the present image becomes the last one.
        const QUuid source = vm.document.get().history.back().id;
        vm.recordUndoStep();
        fixture.editDocument([&](ImageEditorDocument& d) {
            ImageEditorLayer& now = d.layers.editBack();
            now.frame = frames.frame;
            now.image = PlatformImage(QSizeF(frames.pixels), historyBoxPattern(frames.pixels, 2));
            now.locksTransparentPixels = frames.locksTransparency;
        });
        vm.appendHistoryEntry(QStringLiteral("Now"));
        QCoreApplication::processEvents(); // the source is the history's alone: kept as tiles
        setHistoryFillSourceEntry(vm, source);
    }

    // Works only once a source entry has been set, which the constructor does last; both results
    // are dereferenced unchecked.
    const ImageEditorRetainedDocument& past() const { return *historyFillDocument(vm, *resolvedHistoryFillSource(vm)); }
    const ImageEditorLayer& layer() const { return historyBoxLayer(vm.document.get(), id); }
    void select(const ImageEditorSelection& selection, double feather)
    {
        fixture.editDocument([&](ImageEditorDocument& d) { d.selection = selection; });
        // The fill takes no feather argument, so it is set on the model, while the test passes the
        // same number to the coverage functions itself.
        vm.selectionSettings.feather = feather;
    }

    // The whole earlier layer over the whole layer through the whole coverage.
    std::vector<std::uint8_t> wholeComposite(std::span<const std::uint8_t> coverage, ImageEditorBlendMode mode,
                                             double opacity, bool locksTransparency) const
    {
        // Held in a local so that the reference to its layer below stays valid during the
        // compositing.
        const ImageEditorDocument earlier = past().document();
        const ImageEditorLayer& from = historyBoxLayer(earlier, id);
        std::optional<PlatformImage> image =
            compositeHistorySourceLayer(from.image, coverage, mode, from.frame, layer().frame, opacity, layer().image);
        if (!image)
            return {};
        // The lock is applied to the finished composite, against the live layer's transparency. It
        // can fail in its turn, hence the second check; either failure gives an empty vector.
        if (locksTransparency)
            image = imagePreservingTransparency(*image, layer().image);
        return image ? historyBoxBytes(image->bitmap) : std::vector<std::uint8_t>{};
    }
};

TEST(HistoryFillBox, GivesTheWholeLayersBytesWhereverTheSelectionAndFramesLie)
{
    using Mode = ImageEditorBlendMode;
    const ImageEditorSelection rect = ImageEditorSelection::fromRect(QRectF(30, 20, 50, 25));
    const ImageEditorSelection ellipse = *ImageEditorSelection::ellipse(QRectF(40.5, 30.25, 50, 35));
    struct Case {
        const char* name;
        HistoryBoxFrames frames;
        ImageEditorSelection selection;
        double feather;
        Mode mode;
        double opacity;
        bool preservesTransparency;
        bool boxed; // the box stands in for the whole layer
    };
    const HistoryBoxFrames same;
    // The offset makes the two images' pixels line up differently: live pixel (0, 5) lies at
    // canvas (7, 0), which is source pixel (7, 0).
    const HistoryBoxFrames moved{.frame = QRectF(7, -5, 160, 120)};
    // The live layer ends at x 125 and y 95, inside the canvas, so a selection can cross its edges
    // or miss it altogether.
    const HistoryBoxFrames inset{.sourceFrame = QRectF(20, 10, 100, 80),
                                 .sourcePixels = QSize(100, 80),
                                 .frame = QRectF(25, 15, 100, 80),
                                 .pixels = QSize(100, 80)};
    const HistoryBoxFrames locked{.locksTransparency = true};
    // The next three each break the match of one pixel to one whole canvas unit: 80 pixels over
    // 160 units in the live layer, the same in the source, and a frame starting at 2.5. The box
    // must decline them, and the fill must still give the right bytes.
    const HistoryBoxFrames scaled{.frame = QRectF(0, 0, 160, 120), .pixels = QSize(80, 60)};
    const HistoryBoxFrames scaledSource{.sourcePixels = QSize(80, 60)};
    const HistoryBoxFrames offUnits{.frame = QRectF(2.5, 0, 160, 120)};
    const Case cases[] = {
        {"sharp rectangle", same, rect, 0, Mode::normal, 1, false, true},
        {"feathered ellipse, multiply at 0.6", same, ellipse, 3, Mode::multiply, 0.6, false, true},
        {"dissolve at half opacity", same, rect, 2, Mode::dissolve, 0.5, false, true},
        {"hue, feathered", same, ellipse, 1.5, Mode::hue, 1, false, true},
        {"inverted selection", same, test::invertedSelection(ellipse), 2, Mode::normal, 1, false, true},
        {"over the canvas's top left", same, ImageEditorSelection::fromRect(QRectF(-10, -5, 40, 30)), 2, Mode::normal,
         1, false, true},
        {"over the layer's edges", inset, ImageEditorSelection::fromRect(QRectF(100, 70, 50, 40)), 1, Mode::screen, 0.8,
         false, true},
        {"outside the layer", inset, ImageEditorSelection::fromRect(QRectF(130, 100, 20, 15)), 0, Mode::normal, 1,
         false, true},
        {"layer moved since the source", moved, ImageEditorSelection::fromRect(QRectF(0, 60, 60, 50)), 2, Mode::normal,
         1, false, true},
        {"transparency kept as asked", same, ellipse, 3, Mode::normal, 0.9, true, true},
        {"transparency locked on the layer", locked, ellipse, 3, Mode::darken, 1, false, true},
        {"raster mask", moved, test::rasterBandSelection(QSizeF(historyBoxCanvasWidth, historyBoxCanvasHeight)), 0,
         Mode::normal, 1, false, true},
        {"raster mask, feathered", same,
         test::rasterBandSelection(QSizeF(historyBoxCanvasWidth, historyBoxCanvasHeight)), 2.5, Mode::overlay, 1, false,
         true},
        {"scaled layer: the whole layer", scaled, ellipse, 2, Mode::normal, 1, false, false},
        {"scaled source: the whole layer", scaledSource, rect, 0, Mode::normal, 1, false, false},
        {"frame off whole units: the whole layer", offUnits, ellipse, 2, Mode::normal, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HistoryBoxDoc d(c.frames);
        d.select(c.selection, c.feather);
        const ImageEditorDocument& document = d.vm.document.get();
        // The lock can come from the command or from the layer; either is enough.
        const bool locks = c.preservesTransparency || c.frames.locksTransparency;
        const std::optional<ImageEditorSelectionMask> coverage =
            layerCoverageBytes(c.selection, d.layer().frame, d.layer().image.size, document.canvasSize, c.feather);
        ASSERT_TRUE(coverage);
        // Must come before the fill, since it composites over the live layer the fill is about to
        // replace.
        const std::vector<std::uint8_t> expected = d.wholeComposite(coverage->alpha.span(), c.mode, c.opacity, locks);
        ASSERT_FALSE(expected.empty());

        const std::optional<ImageEditorBoxedCoverage> boxedCoverage =
            boxedLayerCoverage(c.selection, d.layer().frame, d.layer().image.size, document.canvasSize, c.feather);
        // Either step may decline, and both count as no box.
        const std::optional<PlatformImage> boxed =
            boxedCoverage ? boxedHistorySourceLayer(d.past(), historyBoxLayer(d.past().withoutPixels(), d.id),
                                                    d.layer(), boxedCoverage->box, boxedCoverage->mask.alpha.span(),
                                                    c.mode, c.opacity, locks)
                          : std::nullopt;
        // Without this a case that quietly took the whole layer would still match in bytes and
        // hide the loss of the box.
        ASSERT_EQ(boxed.has_value(), c.boxed);
        if (boxed) {
            EXPECT_EQ(historyBoxBytes(boxed->bitmap), expected) << "the box alone";
        }

        // Also read before the fill. A fill that changes no byte must leave the undo stack as it
        // was.
        const bool changes = expected != historyBoxBytes(d.layer().image.bitmap);
        const std::size_t steps = d.vm.undoStack.size();
        fillSelectionFromHistorySource(d.vm, c.mode, c.preservesTransparency, c.opacity);
        EXPECT_EQ(historyBoxBytes(d.layer().image.bitmap), expected) << "the fill";
        EXPECT_EQ(d.vm.undoStack.size(), steps + (changes ? 1 : 0));
        if (changes) {
            d.vm.undo();
            // Enough to show the undo took effect, because the bytes before the fill are known to
            // differ from the expected ones.
            EXPECT_NE(historyBoxBytes(d.layer().image.bitmap), expected) << "undone";
        }
    }
}

TEST(HistoryBrushBox, AStrokeGivesTheWholeLayersBytes)
{
    struct Case {
        const char* name;
        HistoryBoxFrames frames;
        std::vector<QPointF> points;
        ImageEditorBlendMode mode;
    };
    // Point (-10, 20) falls at layer pixel (-4, 11), so the stroke starts outside the layer and
    // runs in over its left edge.
    const HistoryBoxFrames moved{.frame = QRectF(-6, 9, 160, 120)};
    const HistoryBoxFrames scaled{.frame = QRectF(0, 0, 160, 120), .pixels = QSize(80, 60)};
    const Case cases[] = {
        {"inside the layer", {}, {{30, 40}, {80, 45}}, ImageEditorBlendMode::normal},
        {"layer moved since the source, past its edge", moved, {{-10, 20}, {40, 30}}, ImageEditorBlendMode::multiply},
        {"dissolve", {}, {{100, 100}, {150, 110}}, ImageEditorBlendMode::dissolve},
        {"scaled layer: the whole layer", scaled, {{30, 40}, {80, 45}}, ImageEditorBlendMode::normal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HistoryBoxDoc d(c.frames);
        d.vm.brush.brushSize = 9;
        d.vm.brush.hardness = 0.5;
        std::vector<ImageEditorBrushStrokeSample> samples;
        for (const QPointF& p : c.points)
            samples.push_back({p, std::nullopt, std::nullopt});

        // The stroke's coverage over the whole layer, as the brush makes it.
        namespace Kernel = ImageEditorBrushStrokeKernel;
        const QRectF frame = d.layer().frame;
        const QSize pixels = d.layer().image.bitmap.size();
        const double sx = pixels.width() / frame.width();
        const double sy = pixels.height() / frame.height();
        std::vector<ImageEditorBrushStrokeSample> mapped;
        // Moves the points from canvas units to the layer's pixels. In the scaled case (30, 40)
        // becomes (15, 20).
        for (const ImageEditorBrushStrokeSample& s : samples)
            mapped.push_back({QPointF((s.point.x() - frame.left()) * sx, (s.point.y() - frame.top()) * sy),
                              std::nullopt, std::nullopt});
        // A round tip takes one scale, so the geometric mean of the two is used: 0.5 in the scaled
        // case, 1 in the others.
        const ImageEditorBrushStrokeSettings settings =
            historyBrushStrokeSettings(d.vm.brush, std::sqrt(sx * sy)).clamped();
        const std::vector<ImageEditorBrushStrokeSample> stamps =
            Kernel::placeStamps(mapped, QSizeF(pixels), settings.diameter, settings.spacing, settings.smoothing);
        const std::vector<std::uint8_t> coverage =
            Kernel::rasterizeStamps(pixels.width(), pixels.height(), stamps, settings);
        // Composited at full opacity with no lock, so the strength of the stroke comes from the
        // coverage alone. It has to precede the stroke, which changes the live layer.
        const std::vector<std::uint8_t> expected = d.wholeComposite(coverage, c.mode, 1, false);
        ASSERT_FALSE(expected.empty());

        // Gets the points in canvas units, not the mapped ones, so the brush's own mapping is
        // tested as well.
        ASSERT_TRUE(applyHistoryBrushStroke(d.vm, samples, c.mode));
        EXPECT_EQ(historyBoxBytes(d.layer().image.bitmap), expected);
    }
}

} // namespace
} // namespace nilt
