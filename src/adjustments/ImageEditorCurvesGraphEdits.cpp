#include "adjustments/ImageEditorCurvesGraphEdits.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/adjustments/ImageEditorAdjustmentControlLoading.h"
#include "platform/L10n.h"

#include <algorithm>

namespace nilt {
namespace {

using Settings = ImageEditorAdjustmentSettings;
using Controls = ImageEditorAdjustmentControlsState;
using Points = std::vector<ImageEditorCurveControlPoint>;

struct SettingsFields {
    double Settings::*shadows;
    double Settings::*midtones;
    double Settings::*highlights;
    Points Settings::*points;
};

struct ControlFields {
    Published<double> Controls::*shadows;
    Published<double> Controls::*midtones;
    Published<double> Controls::*highlights;
    Published<Points> Controls::*points;
};

SettingsFields settingsFields(ImageEditorLevelsChannel channel)
{
    switch (channel) {
    case ImageEditorLevelsChannel::rgb:
        break;
    case ImageEditorLevelsChannel::red:
        return {&Settings::curvesRedShadows, &Settings::curvesRedMidtones, &Settings::curvesRedHighlights,
                &Settings::curvesRedControlPoints};
    case ImageEditorLevelsChannel::green:
        return {&Settings::curvesGreenShadows, &Settings::curvesGreenMidtones, &Settings::curvesGreenHighlights,
                &Settings::curvesGreenControlPoints};
    case ImageEditorLevelsChannel::blue:
        return {&Settings::curvesBlueShadows, &Settings::curvesBlueMidtones, &Settings::curvesBlueHighlights,
                &Settings::curvesBlueControlPoints};
    }
    return {&Settings::curvesShadows, &Settings::curvesMidtones, &Settings::curvesHighlights,
            &Settings::curvesRGBControlPoints};
}

ControlFields controlFields(ImageEditorLevelsChannel channel)
{
    switch (channel) {
    case ImageEditorLevelsChannel::rgb:
        break;
    case ImageEditorLevelsChannel::red:
        return {&Controls::curvesRedShadows, &Controls::curvesRedMidtones, &Controls::curvesRedHighlights,
                &Controls::curvesRedControlPoints};
    case ImageEditorLevelsChannel::green:
        return {&Controls::curvesGreenShadows, &Controls::curvesGreenMidtones, &Controls::curvesGreenHighlights,
                &Controls::curvesGreenControlPoints};
    case ImageEditorLevelsChannel::blue:
        return {&Controls::curvesBlueShadows, &Controls::curvesBlueMidtones, &Controls::curvesBlueHighlights,
                &Controls::curvesBlueControlPoints};
    }
    return {&Controls::curvesShadows, &Controls::curvesMidtones, &Controls::curvesHighlights,
            &Controls::curvesRGBControlPoints};
}

} // namespace

ImageEditorCurvesGraphCurve curvesChannelCurve(const Settings& settings, ImageEditorLevelsChannel channel)
{
    const SettingsFields f = settingsFields(channel);
    return {settings.*f.shadows, settings.*f.midtones, settings.*f.highlights, settings.*f.points};
}

void setCurvesChannelCurve(Settings& settings, ImageEditorLevelsChannel channel,
                           const ImageEditorCurvesGraphCurve& curve)
{
    const SettingsFields f = settingsFields(channel);
    settings.*f.shadows = curve.shadows;
    settings.*f.midtones = curve.midtones;
    settings.*f.highlights = curve.highlights;
    settings.*f.points = curve.points;
}

void setCurvesControlsCurve(ImageEditorViewModel& viewModel, ImageEditorLevelsChannel channel,
                            const ImageEditorCurvesGraphCurve& curve)
{
    Controls& controls = viewModel.adjustmentControls;
    const ControlFields f = controlFields(channel);
    // Only what differs is written, so a drag publishes one value a step.
    if ((controls.*f.shadows).get() != curve.shadows)
        controls.*f.shadows = curve.shadows;
    if ((controls.*f.midtones).get() != curve.midtones)
        controls.*f.midtones = curve.midtones;
    if ((controls.*f.highlights).get() != curve.highlights)
        controls.*f.highlights = curve.highlights;
    if ((controls.*f.points).get() != curve.points)
        controls.*f.points = curve.points;
}

bool canEditSelectedCurvesLayer(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<ImageEditorLayer> layer = document.selectedLayer();
    if (!layer)
        return false;
    const auto adjustment = layer->adjustment();
    return adjustment && adjustment->adjustment == ImageEditorAdjustment::curves
           && !document.arePixelsLockedInHierarchy(*layer);
}

bool commitCurvesChannelToSelectedLayer(ImageEditorViewModel& viewModel, ImageEditorLevelsChannel channel,
                                        const ImageEditorCurvesGraphCurve& curve)
{
    if (!canEditSelectedCurvesLayer(viewModel))
        return false;
    const ImageEditorDocument& current = viewModel.document.get();
    const auto layer = std::ranges::find(current.layers, *current.selectedLayerID, &ImageEditorLayer::id);
    const Settings stored = normalized(layer->adjustmentSettings);
    Settings edited = stored;
    setCurvesChannelCurve(edited, channel, curve);
    edited = normalized(edited);
    if (edited == stored)
        return false;
    const auto index = std::size_t(layer - current.layers.begin());

    ImageEditorEdit edit(viewModel);
    ImageEditorDocument document = viewModel.document.get();
    document.layers.edit(index).adjustmentSettings = std::move(edited);
    viewModel.document = std::move(document);
    loadAdjustmentControlsFromSelectedLayer(viewModel);
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerAdjustmentUpdate")));
    return true;
}

} // namespace nilt
