/*
 * Runs a table of filters over a table of selections and compares the pixels of the application's
 * own path with those of a plain run over the whole layer. The rows hold each filter kind with
 * default settings and then variants with chosen ones. Each selection gets one view model that its
 * rows share, so a row must undo its change before the next one starts. A last pass asks for the
 * filter's output inside a small rectangle and checks that this is available for just the rows
 * marked as boxed.
 */
#include "support/BoxedEditCases.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorSelection.h"
#include "editor/ImageEditorViewModel.h"
#include "filters/ImageEditorDestructiveFilters.h"
#include "paint/ImageEditorRetouchCommit.h"
#include "platform/EnumNames.h"
#include "render/filters/ImageEditorFilterDispatch.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <string>
#include <vector>

namespace nilt::test {
namespace {

const QSizeF canvas = boxedEditCanvas;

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
    // The kinds listed here are expected to need the whole layer. A new kind falls to the default
    // and is taken as boxed, so if it cannot run in a box the last loop of the test fails until it
    // is added.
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
        case F::liquifyPuckerBloat:
            return true;
        default:
            return false;
        }
    };
    // One row per kind with default settings, so a new enumerator is covered without a change
    // here.
    for (const F kind : allCases<F>())
        rows.push_back({kind, 0.6, {}, !wholeLayer(kind)});
    // Starts from fresh defaults each time, so a row differs from them only in the settings it
    // names.
    const auto with = [](const std::function<void(ImageEditorFilterSettings&)>& change) {
        ImageEditorFilterSettings settings;
        change(settings);
        return settings;
    };
    // Rows that leave out the last field count as boxed.
    rows.push_back({F::gaussianBlur, 0.6, with([](auto& s) { s.gaussianBlurRadius = 2.2; })});
    // The box passes, with a sigma past the small parts' diagonals.
    rows.push_back({F::gaussianBlur, 0.6, with([](auto& s) { s.gaussianBlurRadius = 30; })});
    rows.push_back({F::sharpen, 0.6, with([](auto& s) { s.renderingScale = 3; })});
    rows.push_back({F::addNoise, 0.6, with([](auto& s) {
                        s.renderingScale = 2;
                        s.addNoiseMonochromatic = false;
                        s.addNoiseDistribution = ImageEditorAddNoiseDistribution::gaussian;
                    })});
    // A size of 7.3 puts cell edges between whole pixels, while 30 is wider than the 9 by 6
    // rectangle used at the end of the test.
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
    // The kind alone does not decide: emboss is boxed in the row above, with the default angle,
    // but takes the whole layer at 30 degrees.
    rows.push_back({F::emboss, 0.6, with([](auto& s) { s.embossAngleDegrees = 30; }), false});
    rows.push_back({F::oilPaint, 0.6, with([](auto& s) {
                        s.oilPaintBristleDetail = 4;
                        s.oilPaintShine = 5;
                    })});
    // The same shine as the row before, which is boxed; the lighting angle of 100 is what makes
    // this one need the whole layer.
    rows.push_back({F::oilPaint, 0.6, with([](auto& s) {
                        s.oilPaintShine = 5;
                        s.oilPaintLightingAngleDegrees = 100;
                    }),
                    false});
    return rows;
}

// The whole-layer path of a filter: the filter over the whole layer.
std::optional<PlatformImage> wholeLayerRun(const ImageEditorViewModel& viewModel, qsizetype index, const FilterRow& row)
{
    // An empty result means that the filter left the layer as it was, and the test then expects no
    // undo step.
    return wholeLayerEdit(viewModel, index, [&](const PlatformImage& image) {
        return applyFilter(image, row.kind, row.settings, row.intensity);
    });
}

// Every filter on every kind of selection, run as the filter menu runs it
// (inside the selection's box where it can), against the whole-layer run:
// the same bytes, or both unchanged; and one undo gives the layer back.
TEST(BoxedFilter, GivesTheWholeLayerBytesForEveryFilterAndSelection)
{
    const std::vector<FilterRow> rows = filterRows();
    for (const BoxedEditSelectionCase& c : boxedEditSelectionCases()) {
        SCOPED_TRACE(c.name);
        const auto viewModel = makeViewModel(canvas);
        const QImage pixels = addBoxedEditLayer(*viewModel, c);
        // The layer just added is the last one, so its index is the count less one; it stays valid
        // because filters and undo keep the list as it is.
        const qsizetype index = qsizetype(viewModel->document.get().layers.size()) - 1;
        for (const FilterRow& row : rows) {
            SCOPED_TRACE(toString(row.kind).toStdString() + " at " + std::to_string(row.intensity));
            // Has to be computed before the filter is applied, because both runs read the same
            // layer of the same view model.
            const std::optional<PlatformImage> expected = wholeLayerRun(*viewModel, index, row);
            const std::size_t depth = viewModel->undoStack.size();
            applyFilterApplication(*viewModel, ImageEditorFilterApplication{row.kind, row.intensity, row.settings},
                                   false);
            const QImage got = viewModel->document.get().layers[std::size_t(index)].image.bitmap;
            // Goes on without an undo: no step was added, so undoing here would take back
            // something from before this row.
            if (!expected) {
                EXPECT_EQ(viewModel->undoStack.size(), depth) << "the whole layer comes out unchanged";
                EXPECT_EQ(got, pixels);
                continue;
            }
            // Asserted and not just expected, because the undo below is meant to take back exactly
            // this row's step; with a wrong depth, the rows after it would start from the wrong
            // pixels.
            ASSERT_EQ(viewModel->undoStack.size(), depth + 1);
            // Compared as a plain condition, so that a failure names the first differing pixel.
            EXPECT_TRUE(got == expected->bitmap) << firstPixelDifference(got, expected->bitmap);
            viewModel->undo();
            // The history gives a clear pixel back clear, whatever colour
            // it held, on either path.
            const QImage undone = viewModel->document.get().layers[std::size_t(index)].image.bitmap;
            if (!c.clearPixelWithColor) {
                EXPECT_TRUE(undone == pixels) << "undone: " << firstPixelDifference(undone, pixels);
            }
        }
    }
    // The table proves the box only where the box is taken.
    const PlatformImage image(canvas, boxedEditLayerPixels(canvas.toSize()));
    // A filter that fell back to the whole layer would still match the bytes above, so the
    // comparison alone cannot show which path ran. A value here means the filter can work on the
    // rectangle alone.
    for (const FilterRow& row : rows)
        EXPECT_EQ(filterOutputInside(image, row.kind, row.settings, row.intensity, QRect(18, 14, 9, 6)).has_value(),
                  row.boxed)
            << toString(row.kind).toStdString();
}

} // namespace
} // namespace nilt::test
