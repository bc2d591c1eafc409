#pragma once

#include "editor/paint/ImageEditorBrushStrokeSample.h"

#include <QPointF>

#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// A finished healing brush stroke in the current mode: from the source
// point (source mode; aligned strokes keep the first stroke's offset) or
// from the stroke's own surroundings (spot mode), one undo step on the
// selected layer.
void applyHealingStroke(ImageEditorViewModel& viewModel, const std::vector<ImageEditorBrushStrokeSample>& samples);

// Stores the source point (none clears it), forgets the aligned offset and
// ends a pending pick; the status says whether a source is set.
void setHealingSource(ImageEditorViewModel& viewModel, std::optional<QPointF> point);

// In source mode the next release on the canvas sets the source; spot mode
// needs none, so nothing happens there.
void beginSettingHealingSource(ImageEditorViewModel& viewModel);

} // namespace nilt
