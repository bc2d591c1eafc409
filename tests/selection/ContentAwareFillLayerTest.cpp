// The content-aware fill of a layer against the kernels run over the whole
// layer: the fill worked out near the selection alone must give the same
// bytes wherever the selection and the layer lie.
#include "support/SelectionShapes.h"
#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorSelection.h"
#include "editor/ImageEditorViewModel.h"
#include "pixels/ImageEditorRGBAImage.h"
#include "platform/L10n.h"
#include "render/ImageEditorAdjustmentLayers.h"
#include "selection/ImageEditorContentAwareFill.h"
#include "selection/ImageEditorContentAwareFillOperation.h"
#include "selection/ImageEditorSelectedPixels.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <algorithm>

namespace nilt {
namespace {

// The size of the test document, and of the layers that fill it. The selections below are placed
// with these numbers in mind, so changing them moves what is covered.
constexpr int contentAwareCanvasWidth = 160;
constexpr int contentAwareCanvasHeight = 120;

// Varied colours and alphas, a few pixels clear, and an opaque green block
// (a stroke) for the fill to replace.
QImage contentAwareLayerPixels(QSize size)
{
    QImage bitmap(size, workingFormat);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Alpha is 0 or lies between 90 and 255 (90 + 165 at most), so the fill meets clear,
            // partly clear and opaque samples.
            const int alpha = (x * 7 + y * 3) % 11 == 0 ? 0 : 90 + (x * y) % 166;
            bitmap.setPixelColor(x, y, QColor(x * 5 % 256, y * 9 % 256, (x + y) * 3 % 256, alpha));
        }
    }
    // On a 160 × 120 image the block spans columns 53 to 95 and rows 40 to 59. The rectangle most
    // cases select, from (60.3, 40.7) and 30 × 18 in size, lies inside it.
    for (int y = size.height() / 3; y < size.height() / 2; ++y)
        for (int x = size.width() / 3; x < size.width() * 3 / 5; ++x)
            bitmap.setPixelColor(x, y, QColor(20, 200, 40));
    return bitmap;
}

std::vector<std::uint8_t> contentAwareBytes(const QImage& image)
{
    // Both sides of a comparison pass through the working format, so they differ only where pixels
    // differ. Four bytes per pixel are taken from each scan line, which leaves out anything stored
    // after the row's last pixel.
    const QImage bitmap = toWorkingFormat(image);
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < bitmap.height(); ++y)
        bytes.insert(bytes.end(), bitmap.constScanLine(y), bitmap.constScanLine(y) + bitmap.width() * 4);
    return bytes;
}

// The choices the user makes for a fill. The cases below fill this in by position, so the order of
// the fields matters: mode, opacity, transparency, colour adaption.
struct ContentAwareOptions {
    ImageEditorBlendMode mode = ImageEditorBlendMode::normal;
    double opacity = 1;
    bool preservesTransparency = false;
    bool adaptsColor = true;
};

// The fill as the kernels give it over the whole layer, through the whole
// layer's coverage; nothing when they leave the layer as it is.
std::optional<std::vector<std::uint8_t>> wholeLayerFill(const ImageEditorDocument& document,
                                                        const ImageEditorLayer& layer, double feather,
                                                        const ContentAwareOptions& o)
{
    namespace Fill = ImageEditorContentAwareFill;
    // The exits below stand for a layer that stays as it is: the selection misses it, covers none
    // of its pixels, or leaves no mean colour to fill from. The caller then expects the original
    // bytes and no undo step.
    if (!document.selection->intersectsRect(layer.frame, document.canvasSize, feather))
        return std::nullopt;
    const QSize pixels = layer.image.bitmap.size();
    // Coverage is asked for in the layer's own image size, not the canvas size. The kernels read
    // one coverage byte per bitmap pixel, so this relies on the image's size and its bitmap's size
    // being equal, as they are for the layers built here.
    const std::optional<ImageEditorSelectionMask> coverage =
        layerCoverageBytes(*document.selection, layer.frame, layer.image.size, document.canvasSize, feather);
    const std::optional<std::vector<std::uint8_t>> samples =
        ImageEditorRGBAImage::premultipliedBytes(layer.image, pixels.width(), pixels.height());
    if (!coverage || !samples || std::ranges::all_of(coverage->alpha, [](std::uint8_t b) { return b == 0; }))
        return std::nullopt;
    // The mean is taken over the whole layer outside the selection. A fill that looks only near
    // the selection must still arrive at this same colour, or the bytes would differ.
    const std::optional<Fill::MeanColor> mean =
        Fill::unselectedMeanColor(*samples, coverage->alpha.span(), pixels.width(), pixels.height());
    if (!mean)
        return std::nullopt;
    // The search radius also follows from the full layer size. Derived from a cropped area it
    // could be another number and pick other samples.
    const std::optional<std::vector<std::uint8_t>> filled =
        Fill::filledBytes(*samples, coverage->alpha.span(), pixels.width(), pixels.height(), o.mode, o.adaptsColor,
                          o.opacity, *mean, Fill::searchRadius(pixels.width(), pixels.height()));
    if (!filled)
        return std::nullopt;
    std::optional<PlatformImage> image =
        ImageEditorRGBAImage::image(pixels.width(), pixels.height(), *filled, layer.image.size);
    if (!image)
        return std::nullopt;
    // The lock may come from the command's own option or from the document, where the layer or its
    // hierarchy sets it. Either one is enough.
    if (o.preservesTransparency || document.isTransparencyLockedInHierarchy(layer))
        image = imagePreservingTransparency(*image, layer.image);
    return contentAwareBytes(image->bitmap);
}

TEST(ContentAwareFillLayer, GivesTheWholeLayerKernelsBytesWhereverTheSelectionAndLayerLie)
{
    const QRectF canvas(0, 0, contentAwareCanvasWidth, contentAwareCanvasHeight);
    const ImageEditorSelection rect = ImageEditorSelection::fromRect(QRectF(60.3, 40.7, 30, 18));
    const ImageEditorSelection ellipse = *ImageEditorSelection::ellipse(QRectF(50.5, 30.25, 40, 30));
    const struct {
        const char* name;
        ImageEditorSelection selection;
        QRectF frame;
        double feather = 0;
        ContentAwareOptions options;
        QSizeF imageSize; // the frame's when empty
        // Sets the lock on the layer itself instead of passing it as an option, to reach the other
        // half of the lock condition in wholeLayerFill.
        bool locksLayer = false;
        // Gives one pixel colour bytes under an alpha of 0, a state that setting a colour through
        // QColor would not leave behind.
        bool clearPixelWithColor = false;
    } cases[] = {
        {"sharp rectangle", rect, canvas},
        {"feathered ellipse in dissolve", ellipse, canvas, 3, {ImageEditorBlendMode::dissolve, 0.7}},
        {"inverted selection in multiply, pixels far from any sample",
         test::invertedSelection(rect),
         canvas,
         0,
         {ImageEditorBlendMode::multiply}},
        {"over the edges of an offset layer past the canvas", ImageEditorSelection::fromRect(QRectF(-10, 80, 60, 50)),
         QRectF(7, -5, 150, 110), 1.5},
        {"outside the layer", ImageEditorSelection::fromRect(QRectF(100, 80, 20, 20)), QRectF(0, 0, 60, 50)},
        {"transparency lock asked for, at half opacity", ellipse, canvas, 0, {ImageEditorBlendMode::normal, 0.5, true}},
        {"the layer's transparency lock, the mean colour alone",
         rect,
         QRectF(-20, 10, 150, 100),
         0,
         {ImageEditorBlendMode::screen, 1, false, false},
         {},
         true},
        {"feathered raster mask",
         test::rasterBandSelection(QSizeF(contentAwareCanvasWidth, contentAwareCanvasHeight), 30, 10, 22), canvas, 2},
        {"a clear pixel with colour under the lock",
         rect,
         canvas,
         0,
         {ImageEditorBlendMode::normal, 1, true},
         {},
         false,
         true},
        {"scaled layer", rect, canvas, 0, {}, QSizeF(80, 60)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ViewModelFixture fixture(QStringLiteral("fill.png"), contentAwareCanvasWidth, contentAwareCanvasHeight);
        ImageEditorViewModel& viewModel = fixture.model();
        // Most cases have one bitmap pixel per canvas unit. The scaled case puts 80 × 60 pixels
        // into a 160 × 120 frame, so one pixel covers 2 × 2 units and the selection has to be
        // mapped.
        const QSizeF imageSize = c.imageSize.isEmpty() ? c.frame.size() : c.imageSize;
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Paint"), imageSize);
        layer.frame = c.frame;
        QImage pixels = contentAwareLayerPixels(imageSize.toSize());
        if (c.clearPixelWithColor)
            pixels.setPixel(1, 1, qRgba(9, 9, 9, 0)); // raw bytes: no premultiplying
        layer.image = PlatformImage(imageSize, std::move(pixels));
        layer.locksTransparentPixels = c.locksLayer;
        fixture.addSelectedLayer(std::move(layer));
        fixture.editDocument([&](ImageEditorDocument& d) { d.selection = c.selection; });
        viewModel.selectionSettings.feather = c.feather;

        const ImageEditorDocument& document = viewModel.document.get();
        // The expected bytes have to be worked out before the command runs, since the command
        // changes this very document and may write into the bitmap that the reference reads.
        const std::optional<std::vector<std::uint8_t>> expected =
            wholeLayerFill(document, document.layers.back(), c.feather, c.options);
        // A copy of the bytes, not of the QImage, so that it stays valid when the bitmap is
        // written in place.
        const std::vector<std::uint8_t> originalBytes = contentAwareBytes(document.layers.back().image.bitmap);
        // Every second case keeps a handle on the layer's bitmap, which the
        // fill must leave as it is; the others' bitmaps are the document's
        // and the history's alone, and are written in place.
        const QImage held = (&c - cases) % 2 == 1 ? document.layers.back().image.bitmap : QImage();
        const std::size_t steps = viewModel.undoStack.size();
        QCoreApplication::processEvents(); // the history settles, as between two commands
        contentAwareFillSelection(viewModel, c.options.mode, c.options.preservesTransparency, c.options.adaptsColor,
                                  c.options.opacity);
        // The layer is looked up again after the command, as the fill may have given it another
        // bitmap.
        const QImage& after = viewModel.document.get().layers.back().image.bitmap;
        EXPECT_EQ(contentAwareBytes(after), expected.value_or(originalBytes));
        if (!held.isNull()) {
            EXPECT_EQ(contentAwareBytes(held), originalBytes) << "a bitmap held elsewhere is not written";
        }
        // A fill that ends in the same bytes counts as no change, and then no undo step may appear
        // either.
        const bool changes = expected && *expected != originalBytes;
        EXPECT_EQ(viewModel.undoStack.size(), steps + (changes ? 1 : 0));
        if (changes) {
            viewModel.undo();
            EXPECT_EQ(contentAwareBytes(viewModel.document.get().layers.back().image.bitmap), originalBytes)
                << "undo gives the layer back";
            viewModel.redo();
            EXPECT_EQ(contentAwareBytes(viewModel.document.get().layers.back().image.bitmap), *expected)
                << "redo fills it again";
        }
    }
}

// Selects two layers of the same frame, one with a bitmap pixel per canvas unit and one at half
// resolution, and fills both with one command. However each is written, the user gets one step
// that undoes both.
TEST(ContentAwareFillLayer, ALayerWrittenInPlaceAndOneMadeAnewAreOneStep)
{
    test::ViewModelFixture fixture(QStringLiteral("fill.png"), contentAwareCanvasWidth, contentAwareCanvasHeight);
    ImageEditorViewModel& viewModel = fixture.model();
    const auto add = [&](QSizeF imageSize) {
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Paint"), imageSize);
        layer.frame = QRectF(0, 0, contentAwareCanvasWidth, contentAwareCanvasHeight);
        layer.image = PlatformImage(imageSize, contentAwareLayerPixels(imageSize.toSize()));
        return fixture.addSelectedLayer(std::move(layer));
    };
    const QUuid own = add(QSizeF(contentAwareCanvasWidth, contentAwareCanvasHeight));
    const QUuid scaled = add(QSizeF(80, 60));
    fixture.editDocument([&](ImageEditorDocument& d) {
        // Both layers are selected by id, since adding them one after the other does not by itself
        // say that both take part.
        d.selectedLayerIDs = {own, scaled};
        d.selection = ImageEditorSelection::fromRect(QRectF(55, 38, 20, 12));
    });
    const auto bytesOf = [&](const QUuid& id) {
        const auto& layers = viewModel.document.get().layers;
        // The result of the search is used at once, so the id must belong to a layer that is still
        // in the document.
        return contentAwareBytes(std::ranges::find(layers, id, &ImageEditorLayer::id)->image.bitmap);
    };
    const std::vector<std::uint8_t> ownBefore = bytesOf(own);
    const std::vector<std::uint8_t> scaledBefore = bytesOf(scaled);
    const std::size_t steps = viewModel.undoStack.size();
    QCoreApplication::processEvents();
    contentAwareFillSelectionWithDefaults(viewModel);
    // One step for the two layers, and the status line counts them: 2.
    EXPECT_EQ(viewModel.undoStack.size(), steps + 1);
    EXPECT_EQ(viewModel.workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.selectionContentAwareFilledSelected"), qint64(2)));
    // Without these checks the comparison after undo would also pass if a layer had never been
    // filled.
    EXPECT_NE(bytesOf(own), ownBefore);
    EXPECT_NE(bytesOf(scaled), scaledBefore);
    // A single undo has to bring back both layers, the one written in place as well as the other.
    viewModel.undo();
    EXPECT_EQ(bytesOf(own), ownBefore);
    EXPECT_EQ(bytesOf(scaled), scaledBefore);
}

TEST(ContentAwareFillLayer, FillsWrittenInPlaceInTurnUndoAndRedoInTurn)
{
    // The second fill writes a bitmap the history's version of the first
    // points into.
    test::ViewModelFixture fixture(QStringLiteral("fill.png"), contentAwareCanvasWidth, contentAwareCanvasHeight);
    ImageEditorViewModel& viewModel = fixture.model();
    const QSizeF size(contentAwareCanvasWidth, contentAwareCanvasHeight);
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Paint"), size);
    layer.frame = QRectF(QPointF(0, 0), size);
    layer.image = PlatformImage(size, contentAwareLayerPixels(size.toSize()));
    fixture.addSelectedLayer(std::move(layer));
    // Reads the layer afresh on each call, so a value is a snapshot of the document at that moment
    // and independent of later writes.
    const auto bytes = [&] { return contentAwareBytes(viewModel.document.get().layers.back().image.bitmap); };
    std::vector<std::vector<std::uint8_t>> states{bytes()};
    // The second rectangle overlaps the first in x 62 to 75 and y 44 to 50, so it overwrites
    // pixels the first fill has just written. The third lies far from both and touches a separate
    // area.
    for (const QRectF& rect : {QRectF(55, 38, 20, 12), QRectF(62, 44, 25, 10), QRectF(10, 90, 12, 12)}) {
        fixture.editDocument([&](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect(rect); });
        QCoreApplication::processEvents();
        contentAwareFillSelectionWithDefaults(viewModel);
        states.push_back(bytes());
        // Each fill has to change something: one that did not would add no undo step, and the undo
        // loop below, which goes back one state per step, would fall out of line.
        ASSERT_NE(states.back(), states[states.size() - 2]);
    }
    // There are four states for three fills, so i runs from 3 to 1 and each undo must land on
    // state i - 1. Going through all of them shows that undoing a later fill does not spoil the
    // pixels an earlier step needs.
    for (std::size_t i = states.size() - 1; i > 0; --i) {
        viewModel.undo();
        QCoreApplication::processEvents();
        EXPECT_EQ(bytes(), states[i - 1]) << "undo to state " << i - 1;
    }
    // Redo walks the same states forwards, which fails if undoing lost the filled pixels.
    for (std::size_t i = 1; i < states.size(); ++i) {
        viewModel.redo();
        QCoreApplication::processEvents();
        EXPECT_EQ(bytes(), states[i]) << "redo to state " << i;
    }
}

TEST(ContentAwareFillLayer, AClearLayerHasNothingToFillFrom)
{
    test::ViewModelFixture fixture(QStringLiteral("fill.png"), 100, 80);
    ImageEditorViewModel& viewModel = fixture.model();
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Paint"), QSizeF(100, 80));
    layer.frame = QRectF(0, 0, 100, 80);
    QImage pixels(100, 80, workingFormat);
    // A QImage made from a size has uninitialised pixels, so it must be cleared for the layer to
    // be truly transparent.
    pixels.fill(Qt::transparent);
    layer.image = PlatformImage(pixels);
    fixture.addSelectedLayer(std::move(layer));
    fixture.editDocument(
        [](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect(QRectF(40, 30, 10, 10)); });
    const std::size_t steps = viewModel.undoStack.size();
    contentAwareFillSelectionWithDefaults(viewModel);
    // Although a selection exists, the layer has no visible pixel to take colour from. The command
    // must add no undo step and report the message for an empty selection.
    EXPECT_EQ(viewModel.undoStack.size(), steps);
    EXPECT_EQ(viewModel.workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.selectionEmpty")));
}

} // namespace
} // namespace nilt
