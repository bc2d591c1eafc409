#pragma once

#include "document/ImageEditorLayer.h"
#include "document/ImageEditorSelection.h"
#include "platform/PlatformImage.h"

#include <QString>
#include <QtGlobal>

#include <expected>
#include <optional>

namespace nilt {

class ImageEditorViewModel;

// Selected pixels turned into a layer of their own, directly above their
// source (copy merged: at the top), which becomes the only selected layer.
// Each reports through the status text; a success is one undo step and one
// history entry, and the selection stays.
void copySelectionToLayer(ImageEditorViewModel& viewModel);
void cutSelectionToLayer(ImageEditorViewModel& viewModel);
void copyMergedToLayer(ImageEditorViewModel& viewModel);
// Layer via Copy: the selected pixels when they can be copied, otherwise a
// duplicate of the selected layers.
void copyToNewLayer(ImageEditorViewModel& viewModel);

// A layer's cut-out mask once the selection is cut from it: opaque where
// the layer stays, clear where pixels go, multiplied into a mask it already
// has.
[[nodiscard]] std::optional<PlatformImage> cutoutMaskExcludingSelection(const ImageEditorViewModel& viewModel,
                                                                        const ImageEditorSelection& selection,
                                                                        const ImageEditorLayer& layer);

// The selected layer without its selected pixels, not yet stored: erased
// from its image, or, under an active smart filter, hidden by its cut-out
// mask so the filter still sees them.
struct ImageEditorSelectionCut {
    qsizetype index = 0;
    ImageEditorLayer layer;
};
// On failure, the status key to report.
[[nodiscard]] std::expected<ImageEditorSelectionCut, QString>
selectionCutRemoval(const ImageEditorViewModel& viewModel);

} // namespace nilt
