/*
 * Builds the solid, pattern and gradient contents of fill layers from the fill controls, and loads
 * a chosen gradient preset's stops back into those controls. The three builders only read the view
 * model, while applyGradientFillPresetStops writes to it. For gradients the end colours exist
 * twice, as separate controls and as the first and last stop, and the code here keeps the two in
 * agreement.
 */
#include "adjustments/ImageEditorFillContents.h"

#include "document/adjustments/ImageEditorGradientFillStops.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/adjustments/ImageEditorFillControlLoading.h"
#include "editor/styles/ImageEditorGradientOverlayStopDraftEditing.h"

#include <vector>

namespace nilt {

ImageEditorSolidColorFillContent solidColorFillContentFromControls(const ImageEditorViewModel& viewModel)
{
    const ImageEditorFillControlsState& c = viewModel.fillControls;
    return ImageEditorSolidColorFillContent(c.solidColorFillRed.get(), c.solidColorFillGreen.get(),
                                            c.solidColorFillBlue.get());
}

ImageEditorPatternFillContent patternFillContentFromControls(const ImageEditorViewModel& viewModel)
{
    const ImageEditorFillControlsState& c = viewModel.fillControls;
    ImageEditorPatternFillContent content;
    content.kind = c.selectedPatternFillKind.get();
    content.repeatMode = ImageEditorPatternRepeatMode::tile;
    content.red = c.patternFillRed.get();
    content.green = c.patternFillGreen.get();
    content.blue = c.patternFillBlue.get();
    content.opacity = c.patternFillOpacity.get();
    content.scale = c.patternFillScale.get();
    content.scaleX = 1;
    content.scaleY = 1;
    content.linksAxisScales = false;
    content.angle = 0;
    content.flipsHorizontally = false;
    content.flipsVertically = false;
    content.offsetX = c.patternFillOffsetX.get();
    content.offsetY = c.patternFillOffsetY.get();
    // Normalising comes last so that it sees the complete content, the fixed values included.
    return normalized(content);
}

ImageEditorGradientFillContent gradientFillContentFromControls(const ImageEditorViewModel& viewModel)
{
    const ImageEditorFillControlsState& c = viewModel.fillControls;
    ImageEditorGradientFillContent content;
    content.preset = c.selectedGradientFillPreset.get();
    content.style = c.selectedGradientFillStyle.get();
    content.reverse = c.gradientFillReverse.get();
    content.dither = c.gradientFillDither.get();
    content.angle = c.gradientFillAngle.get();
    content.scale = c.gradientFillScale.get();
    content.startRed = c.gradientFillStartRed.get();
    content.startGreen = c.gradientFillStartGreen.get();
    content.startBlue = c.gradientFillStartBlue.get();
    content.endRed = c.gradientFillEndRed.get();
    content.endGreen = c.gradientFillEndGreen.get();
    content.endBlue = c.gradientFillEndBlue.get();
    if (content.preset == ImageEditorGradientFillPreset::custom) {
        // The list is normalised before its ends are touched, because front() and back() need at
        // least one stop to exist.
        std::vector<ImageEditorGradientColorStop> stops =
            ImageEditorGradientOverlayStopDraftEditing::normalized(c.gradientFillColorStops.get());
        // Only red, green and blue are overwritten; position, opacity and midpoint of the end
        // stops stay as edited. An end stop at 40% opacity keeps that opacity and takes the colour
        // of the start or end control.
        stops.front().red = content.startRed;
        stops.front().green = content.startGreen;
        stops.front().blue = content.startBlue;
        stops.back().red = content.endRed;
        stops.back().green = content.endGreen;
        stops.back().blue = content.endBlue;
        content.colorStops = std::move(stops);
    } else if (content.preset == ImageEditorGradientFillPreset::foregroundBackground) {
        // The layer keeps the colours it was made with as its own stops:
        // otherwise merges, rasterising and thumbnails would paint whatever
        // colours some window holds at that moment.
        const ImageEditorGradientEndpointColors ends =
            endpointColors(content, viewModel.colors.foregroundColor.get(), viewModel.colors.backgroundColor.get());
        // Two stops at positions 0 and 1 span the full gradient, so the stored content holds these
        // colours as plain values.
        content.colorStops =
            std::vector<ImageEditorGradientColorStop>{ImageEditorGradientColorStop::fromColor(0, ends.start),
                                                      ImageEditorGradientColorStop::fromColor(1, ends.end)};
    }
    return normalized(content);
}

void applyGradientFillPresetStops(ImageEditorViewModel& viewModel, ImageEditorGradientFillPreset preset)
{
    // Leaving early keeps the current stops, which are the ones the user goes on editing under
    // this preset.
    if (preset == ImageEditorGradientFillPreset::custom)
        return;
    ImageEditorGradientFillContent content;
    content.preset = preset;
    // The stops are stored before the end colours are synchronised, because the synchronisation
    // takes the colours from the stored stops. In the other order the start and end controls would
    // still show the previous gradient.
    viewModel.fillControls.gradientFillColorStops = resolvedColorStops(content);
    syncGradientFillEndpointColors(viewModel);
}

} // namespace nilt
