#pragma once

#include "pointer/ImageEditorObjectBoxSelectionPolicy.h"

#include <QRectF>
#include <QUuid>

#include <vector>

namespace nilt {

class ImageEditorViewModel;

// The ids of `objectBoxSelectionTargets`, in the same order.
[[nodiscard]] std::vector<QUuid> objectBoxSelectionTargetIDs(const ImageEditorViewModel& viewModel,
                                                             ImageEditorObjectBoxSelectionScope scope,
                                                             ImageEditorObjectBoxSelectionInclusion inclusion,
                                                             const QRectF& rect);

// The release of a box drag: the box's targets replace, join, leave or
// narrow the layer selection. The selected layer stays when it remains
// selected (except when replacing), else the top-most selected layer takes
// over. A selection change only, no history entry; false, with the status
// text untouched, when the selection would stay as it is.
bool commitObjectBoxSelection(ImageEditorViewModel& viewModel, ImageEditorObjectBoxSelectionMode mode,
                              ImageEditorObjectBoxSelectionScope scope,
                              ImageEditorObjectBoxSelectionInclusion inclusion, const QRectF& rect);

} // namespace nilt
