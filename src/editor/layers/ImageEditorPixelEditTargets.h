#pragma once

#include "document/ImageEditorAlphaChannel.h"
#include "document/filters/ImageEditorSmartFilter.h"

#include <QUuid>

#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// Which selected layers a destructive pixel edit or a smart filter applies
// to, and the state of the smart filter being edited in the filter panel.
// Index lists are ascending indices into the document's layers. The pixel
// lock test covers the full lock and the pixel lock, on the layer or any
// enclosing group.

// Unlocked pixel and smart-object layers; none while the mask is edited.
[[nodiscard]] std::vector<qsizetype> pixelEditableSelectedLayerIndices(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool hasPixelEditableSelectedLayers(const ImageEditorViewModel& viewModel);
// Some target of a pixel edit in the current editing context: the shown
// alpha channel, the quick mask, the layer masks or the layers' pixels.
[[nodiscard]] bool canApplyPixelEdit(const ImageEditorViewModel& viewModel);
// Some target layer (the selection, else the active layer) is unlocked and
// has a raster mask with a readable bitmap.
[[nodiscard]] bool hasLayerMaskEditTargets(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::optional<ImageEditorAlphaChannel> selectedAlphaChannel(const ImageEditorViewModel& viewModel);

// Unlocked layers that carry pixels a smart filter can run on: every kind
// but groups, adjustment and filter layers.
[[nodiscard]] std::vector<qsizetype> filterableSelectedLayerIndices(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool hasFilterableSelectedLayers(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::vector<qsizetype> smartFilteredSelectedLayerIndices(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool hasSmartFilteredSelectedLayers(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool isActiveLayerSmartFiltered(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::vector<ImageEditorSmartFilter> activeLayerSmartFilters(const ImageEditorViewModel& viewModel);

struct ImageEditorSmartFilterLocation {
    qsizetype layerIndex = 0;
    qsizetype smartFilterIndex = 0;
    friend bool operator==(const ImageEditorSmartFilterLocation&, const ImageEditorSmartFilterLocation&) = default;
};
// Where the smart filter with this id sits on the active layer.
[[nodiscard]] std::optional<ImageEditorSmartFilterLocation>
activeLayerSmartFilterLocation(const ImageEditorViewModel& viewModel, const QUuid& smartFilterID);

// Whether the filter panel (its filter, strength and the settings its
// controls hold now) differs from the smart filter being edited: the loaded
// one at its position on every selected layer that has it, else the last
// smart filter of each smart-filtered selected layer.
[[nodiscard]] bool smartFilterEditHasChanges(const ImageEditorViewModel& viewModel);
// The first half alone: false when nothing is loaded from the active layer.
[[nodiscard]] bool loadedSmartFilterEditHasChanges(const ImageEditorViewModel& viewModel);
// One smart filter against the filter panel: another filter, a clamped
// strength more than 0.000001 apart, or other resolved settings than
// `panelSettings` (the panel's current settings, computed once by the caller).
[[nodiscard]] bool smartFilterDiffersFromFilterControls(const ImageEditorViewModel& viewModel,
                                                        const ImageEditorSmartFilter& filter,
                                                        const ImageEditorFilterSettings& panelSettings);

} // namespace nilt
