/*
 * Copies the fill of the selected layer, or fill content handed in directly, into the view model's
 * fill controls. Data flows one way, from document to controls, and the document is not written
 * here. Pattern and gradient content is normalised before any control is set, so the controls show
 * the normalised values. For gradients the stops go in first and the separate start and end
 * colours are then derived from them.
 */
#include "editor/adjustments/ImageEditorFillControlLoading.h"

#include "document/adjustments/ImageEditorGradientFillStops.h"
#include "document/adjustments/ImageEditorPatternFillContent.h"
#include "document/adjustments/ImageEditorSolidColorFillContent.h"
#include "editor/ImageEditorViewModel.h"

#include <optional>
#include <vector>

namespace nilt {

void loadSolidColorFillControlsFromSelectedLayer(ImageEditorViewModel& viewModel)
{
    // The layer is held by value. No selection and a layer of another kind both end as an empty
    // fill, so one test covers the two cases.
    const std::optional<ImageEditorLayer> layer = viewModel.document.get().selectedLayer();
    const std::optional<ImageEditorSolidColorFillContent> fill = layer ? layer->solidColorFill() : std::nullopt;
    if (!fill)
        return;
    const RGBAColor color = fill->color();
    ImageEditorFillControlsState& controls = viewModel.fillControls;
    controls.solidColorFillRed = color.red;
    controls.solidColorFillGreen = color.green;
    controls.solidColorFillBlue = color.blue;
}

void loadPatternFillControlsFromSelectedLayer(ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> layer = viewModel.document.get().selectedLayer();
    const std::optional<ImageEditorPatternFillContent> fill = layer ? layer->patternFill() : std::nullopt;
    if (!fill)
        return;
    loadPatternFillControls(viewModel, *fill);
}

// Works from the content alone and does not look at the selection, so content from elsewhere can
// be loaded the same way.
void loadPatternFillControls(ImageEditorViewModel& viewModel, const ImageEditorPatternFillContent& content)
{
    const ImageEditorPatternFillContent n = normalized(content);
    ImageEditorFillControlsState& controls = viewModel.fillControls;
    controls.selectedPatternFillKind = n.kind;
    controls.patternFillRed = n.red;
    controls.patternFillGreen = n.green;
    controls.patternFillBlue = n.blue;
    controls.patternFillOpacity = n.opacity;
    controls.patternFillScale = n.scale;
    controls.patternFillOffsetX = n.offsetX;
    controls.patternFillOffsetY = n.offsetY;
}

void loadGradientFillControlsFromSelectedLayer(ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> layer = viewModel.document.get().selectedLayer();
    // The selection test lives here, which leaves the loader below usable for any gradient
    // content.
    if (const std::optional<ImageEditorGradientFillContent> fill = layer ? layer->gradientFill() : std::nullopt)
        loadGradientFillControls(viewModel, *fill);
}

void loadGradientFillControls(ImageEditorViewModel& viewModel, const ImageEditorGradientFillContent& content)
{
    const ImageEditorGradientFillContent n = normalized(content);
    ImageEditorFillControlsState& controls = viewModel.fillControls;
    controls.selectedGradientFillPreset = n.preset;
    controls.selectedGradientFillStyle = n.style;
    controls.gradientFillReverse = n.reverse;
    controls.gradientFillDither = n.dither;
    controls.gradientFillAngle = n.angle;
    controls.gradientFillScale = n.scale;
    controls.gradientFillColorStops = resolvedColorStops(n);
    // Must come after the stops are stored, since it reads them back from the control and not from
    // n; called earlier, it would pick up the previous gradient's ends.
    syncGradientFillEndpointColors(viewModel);
}

// Stops in between have no influence: red, green, blue gives a red start and a blue end. A single
// stop supplies both ends.
void syncGradientFillEndpointColors(ImageEditorViewModel& viewModel)
{
    ImageEditorFillControlsState& controls = viewModel.fillControls;
    const std::vector<ImageEditorGradientColorStop>& stops = controls.gradientFillColorStops.get();
    // front() and back() are undefined on an empty vector, so the end colours then keep their
    // values.
    if (stops.empty())
        return;
    // Both ends are copied before the first write, because stops refers to the vector inside the
    // control. If something reacting to a write replaced that vector, the remaining writes would
    // still use the colours read here.
    const ImageEditorGradientColorStop first = stops.front();
    const ImageEditorGradientColorStop last = stops.back();
    controls.gradientFillStartRed = first.red;
    controls.gradientFillStartGreen = first.green;
    controls.gradientFillStartBlue = first.blue;
    controls.gradientFillEndRed = last.red;
    controls.gradientFillEndGreen = last.green;
    controls.gradientFillEndBlue = last.blue;
}

} // namespace nilt
