/*
 * Moves one channel's curve between three places: a settings record, the adjustment controls and
 * the active curves layer. A commit reads the layer's stored settings, replaces the one channel,
 * and compares normalised records before it opens an edit. The edited document is then published,
 * the controls are reloaded from it, and the undo step is committed, in that order.
 */
#include "adjustments/ImageEditorCurvesGraphEdits.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorViewModel.h"
#include "document/adjustments/ImageEditorAdjustmentSettingFields.h"
#include "editor/adjustments/ImageEditorAdjustmentControlLoading.h"
#include "platform/L10n.h"

#include <algorithm>

namespace nilt {
namespace {

using Settings = ImageEditorAdjustmentSettings;
using Controls = ImageEditorAdjustmentControlsState;

} // namespace

ImageEditorCurvesGraphCurve curvesChannelCurve(const Settings& settings, ImageEditorLevelsChannel channel)
{
    // The fields are pointers to members picked by channel, so one body serves every channel; the
    // setter below uses the same lookup, which keeps reading and writing on the same four fields.
    const ImageEditorAdjustmentCurveFields f = adjustmentCurveFields(settingsChannel(channel));
    return {settings.*f.shadows, settings.*f.midtones, settings.*f.highlights, settings.*f.points};
}

void setCurvesChannelCurve(Settings& settings, ImageEditorLevelsChannel channel,
                           const ImageEditorCurvesGraphCurve& curve)
{
    const ImageEditorAdjustmentCurveFields f = adjustmentCurveFields(settingsChannel(channel));
    settings.*f.shadows = curve.shadows;
    settings.*f.midtones = curve.midtones;
    settings.*f.highlights = curve.highlights;
    settings.*f.points = curve.points;
}

void setCurvesControlsCurve(ImageEditorViewModel& viewModel, ImageEditorLevelsChannel channel,
                            const ImageEditorCurvesGraphCurve& curve)
{
    const Controls::CurveControls c = viewModel.adjustmentControls.curveControls(channel);
    // Only what differs is written, so a drag publishes one value a step.
    if (c.shadows.get() != curve.shadows)
        c.shadows = curve.shadows;
    if (c.midtones.get() != curve.midtones)
        c.midtones = curve.midtones;
    if (c.highlights.get() != curve.highlights)
        c.highlights = curve.highlights;
    if (c.points.get() != curve.points)
        c.points = curve.points;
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
    // This test also covers the dereference of selectedLayerID and the use of the found layer
    // below, neither of which is checked again.
    if (!canEditSelectedCurvesLayer(viewModel))
        return false;
    const ImageEditorDocument& current = viewModel.document.get();
    const auto layer = std::ranges::find(current.layers, *current.selectedLayerID, &ImageEditorLayer::id);
    // Both sides of the comparison are normalised, so a stored record that differs from its normal
    // form only in notation does not count as a change.
    const Settings stored = normalized(layer->adjustmentSettings);
    Settings edited = stored;
    setCurvesChannelCurve(edited, channel, curve);
    edited = normalized(edited);
    if (edited == stored)
        return false;
    // Taken as a plain index while the iterator still belongs to the current document; the edit
    // reaches the layer in its own document by position.
    const auto index = std::size_t(layer - current.layers.begin());

    ImageEditorEdit edit(viewModel);
    edit.document().layers.edit(index).adjustmentSettings = std::move(edited);
    // The controls load from the view model's document.
    edit.publish();
    // Has to follow the publish: loaded earlier, the controls would show the curve from before
    // this edit.
    loadAdjustmentControlsFromSelectedLayer(viewModel);
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerAdjustmentUpdate")));
    return true;
}

} // namespace nilt
