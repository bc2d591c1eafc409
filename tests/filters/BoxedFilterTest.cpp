#include "support/SelectionShapes.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorSelection.h"
#include "editor/ImageEditorViewModel.h"
#include "filters/ImageEditorDestructiveFilters.h"
#include "paint/ImageEditorRetouchCommit.h"
#include "platform/EnumNames.h"
#include "render/filters/ImageEditorFilterDispatch.h"
#include "support/ViewModelTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <string>
#include <vector>

namespace nilt::test {
namespace {

const QSizeF canvas(48, 40);

// Hard edges, gradients, clear and half-clear pixels, premultiplied.
QImage layerPixels(QSize size)
{
    QImage bitmap(size, workingFormat);
    for (int y = 0; y < size.height(); ++y) {
        uchar* p = bitmap.scanLine(y);
        for (int x = 0; x < size.width(); ++x, p += 4) {
            const int alpha = (x / 7 + y / 5) % 4 == 0 ? 0 : (x * 29 + y * 13) % 3 == 0 ? 255 : 90 + (x * y) % 160;
            const int straight[3] = {(x * 37 + y * 11) % 256, x < size.width() / 2 ? 230 : 20, (x ^ y) * 9 % 256};
            for (int c = 0; c < 3; ++c)
                p[c] = uchar(straight[c] * alpha / 255);
            p[3] = uchar(alpha);
        }
    }
    return bitmap;
}

std::string firstDifference(const QImage& got, const QImage& expected)
{
    if (got.size() != expected.size() || got.format() != expected.format())
        return "sizes or formats differ";
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            if (got.pixel(x, y) != expected.pixel(x, y))
                return "first at " + std::to_string(x) + "," + std::to_string(y) + ": got "
                    + std::to_string(got.pixel(x, y)) + ", expected " + std::to_string(expected.pixel(x, y));
    return "none";
}

struct FilterRow {
    ImageEditorFilter kind;
    double intensity = 0.6;
    ImageEditorFilterSettings settings = {};
    bool boxed = true; // runs inside the selection's box rather than over the layer
};

std::vector<FilterRow> filterRows()
{
    using F = ImageEditorFilter;
    std::vector<FilterRow> rows;
    const auto wholeLayer = [](F kind) {
        switch (kind) {
        case F::vignette:
        case F::offset:
        case F::wave:
        case F::ripple:
        case F::pinch:
        case F::spherize:
        case F::lensCorrection:
        case F::liquifyPush:
        case F::liquifyTwirl:
        case F::liquifyPuckerBloat: return true;
        default: return false;
        }
    };
    for (const F kind : allCases<F>())
        rows.push_back({kind, 0.6, {}, !wholeLayer(kind)});
    const auto with = [](const std::function<void(ImageEditorFilterSettings&)>& change) {
        ImageEditorFilterSettings settings;
        change(settings);
        return settings;
    };
    rows.push_back({F::gaussianBlur, 0.6, with([](auto& s) { s.gaussianBlurRadius = 2.2; })});
    // The box passes, with a sigma past the small parts' diagonals.
    rows.push_back({F::gaussianBlur, 0.6, with([](auto& s) { s.gaussianBlurRadius = 30; })});
    rows.push_back({F::sharpen, 0.6, with([](auto& s) { s.renderingScale = 3; })});
    rows.push_back({F::addNoise, 0.6, with([](auto& s) {
                        s.renderingScale = 2;
                        s.addNoiseMonochromatic = false;
                        s.addNoiseDistribution = ImageEditorAddNoiseDistribution::gaussian;
                    })});
    rows.push_back({F::pixelate, 0.6, with([](auto& s) { s.pixelateCellSize = 7.3; })});
    rows.push_back({F::pixelate, 0.6, with([](auto& s) { s.pixelateCellSize = 30; })});
    rows.push_back({F::motionBlur, 0.6, with([](auto& s) {
                        s.motionBlurDistance = 5.5;
                        s.motionBlurAngleDegrees = 33;
                        s.renderingScale = 2;
                    })});
    rows.push_back({F::median, 0.3});
    rows.push_back({F::unsharpMask, 0.6, with([](auto& s) { s.unsharpRadiusPixels = 2.5; })});
    rows.push_back({F::highPass, 0.2, with([](auto& s) { s.renderingScale = 2; })});
    rows.push_back({F::minimum, 0.6, with([](auto& s) { s.morphologyRadius = 3; })});
    rows.push_back({F::findEdges, 0.6, with([](auto& s) { s.renderingScale = 2; })});
    rows.push_back({F::emboss, 0.6, with([](auto& s) { s.renderingScale = 2; })});
    rows.push_back({F::emboss, 0.6, with([](auto& s) { s.embossAngleDegrees = 30; }), false});
    rows.push_back({F::oilPaint, 0.6, with([](auto& s) {
                        s.oilPaintBristleDetail = 4;
                        s.oilPaintShine = 5;
                    })});
    rows.push_back({F::oilPaint, 0.6, with([](auto& s) {
                        s.oilPaintShine = 5;
                        s.oilPaintLightingAngleDegrees = 100;
                    }),
                    false});
    return rows;
}

struct SelectionCase {
    const char* name;
    std::optional<ImageEditorSelection> selection;
    QRectF frame = QRectF(QPointF(0, 0), canvas);
    double feather = 0;
    bool locksTransparency = false;
    bool clearPixelWithColor = false; // one, far from the selection
};

// The whole-layer path as the filter takes it without a box: the filter
// over the whole layer, clipped to the coverage of the whole layer.
std::optional<PlatformImage> wholeLayerRun(const ImageEditorViewModel& viewModel, qsizetype index,
                                           const FilterRow& row)
{
    const ImageEditorPixelEditTarget target = pixelEditTargets(viewModel, {index}).front();
    const std::optional<PlatformImage> filtered = applyFilter(target.image, row.kind, row.settings, row.intensity);
    if (!filtered)
        return std::nullopt;
    return settledPixelEdit(target, retouchWorkingCopy(*filtered));
}

// Every filter on every kind of selection, run as the filter menu runs it
// (inside the selection's box where it can), against the whole-layer run:
// the same bytes, or both unchanged; and one undo gives the layer back.
TEST(BoxedFilter, GivesTheWholeLayerBytesForEveryFilterAndSelection)
{
    const SelectionCase cases[] = {
        {"small interior rectangle", ImageEditorSelection::fromRect(QRectF(18, 14, 9, 6))},
        {"at the left edge", ImageEditorSelection::fromRect(QRectF(0, 12, 5, 7))},
        {"at the top edge", ImageEditorSelection::fromRect(QRectF(21, 0, 8, 4))},
        {"at the right edge", ImageEditorSelection::fromRect(QRectF(43, 17, 5, 6))},
        {"at the bottom edge", ImageEditorSelection::fromRect(QRectF(9, 35, 7, 5))},
        {"over the top left corner", ImageEditorSelection::fromRect(QRectF(-6, -4, 11, 9))},
        {"feathered", ImageEditorSelection::fromRect(QRectF(16.5, 12.3, 10, 7)), QRectF(QPointF(0, 0), canvas), 2},
        {"inverted", test::invertedSelection(ImageEditorSelection::fromRect(QRectF(10, 8, 20, 18)))},
        {"no selection", std::nullopt},
        {"outside the layer", ImageEditorSelection::fromRect(QRectF(30, 25, 8, 6)), QRectF(0, 0, 24, 20)},
        {"over an offset layer's edge", ImageEditorSelection::fromRect(QRectF(36, 28, 10, 8)),
         QRectF(12, 10, 30, 24)},
        {"raster mask", test::rasterBandSelection(canvas, 8, 5, 45)},
        {"transparency lock", ImageEditorSelection::fromRect(QRectF(18, 14, 9, 6)), QRectF(QPointF(0, 0), canvas), 0,
         true},
        {"transparency lock, a clear pixel with colour elsewhere", ImageEditorSelection::fromRect(QRectF(18, 14, 9, 6)),
         QRectF(QPointF(0, 0), canvas), 0, true, true},
    };
    const std::vector<FilterRow> rows = filterRows();
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto viewModel = makeViewModel(canvas);
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Pixels"), c.frame.size());
        QImage pixels = layerPixels(c.frame.size().toSize());
        if (c.clearPixelWithColor)
            pixels.scanLine(2)[4 * 2] = 40;
        layer.image = PlatformImage(c.frame.size(), pixels);
        layer.frame = c.frame;
        layer.locksTransparentPixels = c.locksTransparency;
        viewModel->document.modify([&](ImageEditorDocument& document) {
            document.layers.push_back(layer);
            document.selectedLayerID = layer.id;
            document.selectedLayerIDs = {layer.id};
            document.selection = c.selection;
        });
        viewModel->selectionSettings.feather = c.feather;
        const qsizetype index = qsizetype(viewModel->document.get().layers.size()) - 1;
        for (const FilterRow& row : rows) {
            SCOPED_TRACE(toString(row.kind).toStdString() + " at " + std::to_string(row.intensity));
            const std::optional<PlatformImage> expected = wholeLayerRun(*viewModel, index, row);
            const std::size_t depth = viewModel->undoStack.size();
            applyFilterApplication(*viewModel, ImageEditorFilterApplication{row.kind, row.intensity, row.settings},
                                   false);
            const QImage got = viewModel->document.get().layers[std::size_t(index)].image.bitmap;
            if (!expected) {
                EXPECT_EQ(viewModel->undoStack.size(), depth) << "the whole layer comes out unchanged";
                EXPECT_EQ(got, pixels);
                continue;
            }
            ASSERT_EQ(viewModel->undoStack.size(), depth + 1);
            EXPECT_TRUE(got == expected->bitmap) << firstDifference(got, expected->bitmap);
            viewModel->undo();
            // The history gives a clear pixel back clear, whatever colour
            // it held, on either path.
            const QImage undone = viewModel->document.get().layers[std::size_t(index)].image.bitmap;
            if (!c.clearPixelWithColor) {
                EXPECT_TRUE(undone == pixels) << "undone: " << firstDifference(undone, pixels);
            }
        }
    }
    // The table proves the box only where the box is taken.
    const PlatformImage image(canvas, layerPixels(canvas.toSize()));
    for (const FilterRow& row : rows)
        EXPECT_EQ(filterOutputInside(image, row.kind, row.settings, row.intensity, QRect(18, 14, 9, 6)).has_value(),
                  row.boxed)
            << toString(row.kind).toStdString();
}

} // namespace
} // namespace nilt::test
