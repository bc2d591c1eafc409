/*
 * Gathers the section's inputs from the view model's document and brush state into one value, so
 * that two moments can be compared with ==.
 */
#include "workspace/sections/ImageEditorLayerStyleRowInputs.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "styles/ImageEditorLayerStyleTargets.h"

namespace nilt {

ImageEditorLayerStyleRowInputs ImageEditorLayerStyleRowInputs::of(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    ImageEditorLayerStyleRowInputs inputs;
    inputs.selectedIDs = document.selectedLayerIDs;
    for (const std::size_t index : document.layers.indicesOf(document.selectedLayerIDs))
        inputs.selectedStyles.push_back(document.layers[index].style);
    // The targets are asked for separately, as they need not match the selection. IDs are kept
    // because an index changes when layers are reordered.
    for (const qsizetype index : layerStyleTargetIndices(viewModel))
        inputs.targetIDs.push_back(document.layers[std::size_t(index)].id);
    // With no active layer, activeID stays empty and activeStyle keeps its default.
    if (const std::optional<qsizetype> active = document.selectedLayerIndex()) {
        const ImageEditorLayer& layer = document.layers[std::size_t(*active)];
        inputs.activeID = layer.id;
        inputs.activeStyle = layer.style;
    }
    inputs.globalLightAngle = document.globalLightAngle;
    inputs.customPresets = viewModel.brush.customLayerStylePresets.get();
    return inputs;
}

} // namespace nilt
