#pragma once

#include "document/ImageEditorTool.h"
#include "editor/paint/ImageEditorBrushStrokeSample.h"

#include <QPointF>

#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// A finished clone stamp stroke: the active slot's source, moved to the
// stroke and flipped, scaled and rotated about its first point, painted
// through the stroke's coverage at the brush opacity into the selected
// layer, as one undo step. In aligned mode the slot keeps the first
// stroke's offset for later strokes, even when the commit then refuses.
void applyCloneStampStroke(ImageEditorViewModel& viewModel, const std::vector<ImageEditorBrushStrokeSample>& samples);

// Where the source marker of the clone stamp or the healing brush sits for
// the pointer at `pointer` during a stroke that started at `strokeStart`;
// nothing for another tool or without a source.
[[nodiscard]] std::optional<QPointF> retouchSourceMarkerPoint(const ImageEditorViewModel& viewModel,
                                                              ImageEditorTool tool, QPointF strokeStart,
                                                              QPointF pointer);

} // namespace nilt
