// Adjustments of a selection run inside the selection's box give the bytes
// of the whole-layer run.
#include "support/BoxedEditCases.h"

#include "adjustments/ImageEditorAdjustmentSelection.h"
#include "adjustments/ImageEditorDestructiveAdjustments.h"
#include "adjustments/ImageEditorPixelCorrections.h"
#include "paint/ImageEditorRetouchCommit.h"
#include "platform/EnumNames.h"
#include "render/ImageEditorAdjustmentKernels.h"
#include "render/ImageEditorAutoTone.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace nilt::test {
namespace {

struct AdjustmentRow {
    ImageEditorAdjustment kind;
    double amount = 0.6;
    std::function<void(ImageEditorAdjustmentControlsState&)> controls = {};
    bool boxed = true; // runs inside the selection's box rather than over the layer
};

// Controls that move every kind whose defaults leave pixels as they are.
void moveEveryKind(ImageEditorAdjustmentControlsState& c)
{
    c.levelsGamma = 1.6;
    c.levelsRedWhitePoint = 0.8;
    c.curvesMidtones = 0.25;
    c.curvesBlueShadows = -0.2;
    c.colorBalanceMidtonesCyanRed = 0.4;
    c.colorBalanceShadowsYellowBlue = -0.3;
    c.hueSaturationHue = 40;
    c.hueSaturationSaturation = 0.3;
    c.hueSaturationLightness = -0.1;
    c.brightnessContrastBrightness = 0.1;
    c.brightnessContrastContrast = 0.35;
    c.shadowsHighlightsShadows = 0.5;
    c.shadowsHighlightsHighlights = 0.4;
    c.channelMixerRedGreen = 0.3;
    c.channelMixerBlueConstant = 0.1;
    ImageEditorSelectiveColorSettings selective;
    selective.setValuesForRange(ImageEditorSelectiveColorRange::reds, 0.3, -0.2, 0.1, 0.2);
    selective.setValuesForRange(ImageEditorSelectiveColorRange::neutrals, -0.1, 0.2, 0, 0);
    c.selectiveColorSettings = selective;
}

std::vector<AdjustmentRow> adjustmentRows()
{
    using A = ImageEditorAdjustment;
    std::vector<AdjustmentRow> rows;
    for (const A kind : allCases<A>())
        rows.push_back({kind, 0.6, moveEveryKind});
    rows.push_back({A::contrast, -0.8});
    rows.push_back({A::threshold, -0.3});
    rows.push_back({A::posterize, 5});
    // The exact sampled kernel, and the box passes with a sigma past the
    // small parts' diagonals.
    rows.push_back({A::blur, 0.1});
    rows.push_back({A::blur, 1});
    rows.push_back({A::blur, -0.5});
    rows.push_back({A::sharpen, 1});
    rows.push_back({A::sharpen, 0});
    rows.push_back({A::exposure, 0.6, [](auto& c) {
                        c.exposureEV = 1.2;
                        c.exposureGamma = 1.3;
                    }});
    rows.push_back({A::vibrance, 0.6, [](auto& c) {
                        c.vibranceAmount = 0.5;
                        c.vibranceSaturation = 0.2;
                    }});
    rows.push_back({A::hueSaturation, 0.6, [](auto& c) {
                        moveEveryKind(c);
                        c.hueSaturationColorize = true;
                    }});
    rows.push_back({A::channelMixer, 0.6, [](auto& c) { c.channelMixerMonochrome = true; }});
    rows.push_back({A::photoFilter, 0.6, [](auto& c) {
                        c.photoFilterPreserveLuminosity = false;
                        c.photoFilterDensity = 0.7;
                    }});
    rows.push_back({A::gradientMap, 0.6, [](auto& c) {
                        c.gradientMapPreset = ImageEditorGradientMapPreset::custom;
                        c.gradientMapShadowRed = 0.7;
                        c.gradientMapHighlightBlue = 0.2;
                        c.gradientMapReverse = true;
                    }});
    // The grain follows the pixel's place in the layer.
    rows.push_back({A::gradientMap, 0.6, [](auto& c) { c.gradientMapDither = true; }, false});
    return rows;
}

// The whole-layer path of an adjustment: the kernel over the whole layer.
std::optional<PlatformImage> wholeLayerAdjustment(const ImageEditorViewModel& viewModel, qsizetype index,
                                                  ImageEditorAdjustment kind, double amount)
{
    return wholeLayerEdit(viewModel, index, [&](const PlatformImage& image) {
        return applyAdjustment(image, kind, currentAdjustmentSettings(viewModel), amount);
    });
}

// Every adjustment on every kind of selection, run as the adjustments panel
// runs it (inside the selection's box where it can) and as the invert,
// desaturate and equalize commands run it, against the whole-layer run:
// the same bytes, or both unchanged; and one undo gives the layer back.
TEST(BoxedAdjustment, GivesTheWholeLayerBytesForEveryAdjustmentAndSelection)
{
    const std::vector<AdjustmentRow> rows = adjustmentRows();
    for (const BoxedEditSelectionCase& c : boxedEditSelectionCases()) {
        SCOPED_TRACE(c.name);
        const auto viewModel = makeViewModel(boxedEditCanvas);
        const QImage pixels = addBoxedEditLayer(*viewModel, c);
        const qsizetype index = qsizetype(viewModel->document.get().layers.size()) - 1;
        const auto checkRun = [&](const std::optional<PlatformImage>& expected, std::size_t depth) {
            const QImage got = viewModel->document.get().layers[std::size_t(index)].image.bitmap;
            if (!expected) {
                EXPECT_EQ(viewModel->undoStack.size(), depth) << "the whole layer comes out unchanged";
                EXPECT_EQ(got, pixels);
                return;
            }
            ASSERT_EQ(viewModel->undoStack.size(), depth + 1);
            EXPECT_TRUE(got == expected->bitmap) << firstPixelDifference(got, expected->bitmap);
            viewModel->undo();
            // The history gives a clear pixel back clear, whatever colour
            // it held, on either path.
            const QImage undone = viewModel->document.get().layers[std::size_t(index)].image.bitmap;
            if (!c.clearPixelWithColor) {
                EXPECT_TRUE(undone == pixels) << "undone: " << firstPixelDifference(undone, pixels);
            }
        };
        for (const AdjustmentRow& row : rows) {
            SCOPED_TRACE(toString(row.kind).toStdString() + " at " + std::to_string(row.amount));
            selectAdjustment(*viewModel, row.kind);
            resetAdjustmentControls(*viewModel);
            if (row.controls)
                row.controls(viewModel->adjustmentControls);
            viewModel->adjustmentControls.adjustmentValue = row.amount;
            const std::optional<PlatformImage> expected = wholeLayerAdjustment(*viewModel, index, row.kind, row.amount);
            const std::size_t depth = viewModel->undoStack.size();
            applySelectedAdjustment(*viewModel);
            checkRun(expected, depth);
        }
        // The commands that adjust with the default settings.
        resetAdjustmentControls(*viewModel);
        const std::optional<PlatformImage> inverted =
            wholeLayerAdjustment(*viewModel, index, ImageEditorAdjustment::invert, 0);
        std::size_t depth = viewModel->undoStack.size();
        ASSERT_TRUE(invert(*viewModel));
        checkRun(inverted, depth);
        const std::optional<PlatformImage> desaturated =
            wholeLayerAdjustment(*viewModel, index, ImageEditorAdjustment::saturation, -1);
        depth = viewModel->undoStack.size();
        desaturate(*viewModel);
        checkRun(desaturated, depth);
        // A whole-layer correction, settled inside the box.
        const ImageEditorPixelEditTarget whole = pixelEditTargets(*viewModel, {index}).front();
        const std::optional<PlatformImage> equalized = ImageEditorAutoTone::equalized(whole.image);
        ASSERT_TRUE(equalized);
        const std::optional<PlatformImage> expected = settledPixelEdit(whole, retouchWorkingCopy(*equalized));
        depth = viewModel->undoStack.size();
        equalize(*viewModel);
        checkRun(expected, depth);
    }
    // The table proves the box only where the box is taken.
    const auto viewModel = makeViewModel(boxedEditCanvas);
    const PlatformImage image(boxedEditCanvas, boxedEditLayerPixels(boxedEditCanvas.toSize()));
    for (const AdjustmentRow& row : rows) {
        resetAdjustmentControls(*viewModel);
        if (row.controls)
            row.controls(viewModel->adjustmentControls);
        EXPECT_EQ(adjustmentOutputInside(image, row.kind, currentAdjustmentSettings(*viewModel), row.amount,
                                         QRect(18, 14, 9, 6))
                      .has_value(),
                  row.boxed)
            << toString(row.kind).toStdString();
    }
}

} // namespace
} // namespace nilt::test
