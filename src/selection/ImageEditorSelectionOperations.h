#pragma once

#include "document/ImageEditorMarqueeShape.h"
#include "document/ImageEditorSelection.h"
#include "document/ImageEditorSelectionMode.h"

#include <QPointF>
#include <QString>

#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// The one road by which tools and commands install a selection: combined
// with the current one by `mode` (none: the options bar's mode), skipped
// with a status when nothing would change, otherwise one undo step and one
// history entry (`historyTitleKey` for replace, the mode's own title for the
// others). True when the document changed.
bool applySelection(ImageEditorViewModel& viewModel, const ImageEditorSelection& selection,
                    const QString& historyTitleKey, std::optional<ImageEditorSelectionMode> mode = std::nullopt);

// Deselect: remembers what it removed for Reselect and ends quick mask mode.
// Right after quick mask mode made its whole-canvas selection it only leaves
// quick mask mode, without a step.
void clearSelection(ImageEditorViewModel& viewModel);
// Before content is placed: the same without an undo step, a history entry
// or a status.
void clearSelectionWithoutHistory(ImageEditorViewModel& viewModel);
void invertSelection(ImageEditorViewModel& viewModel);

// Stores the shape and makes the marquee the current tool.
void selectMarqueeShape(ImageEditorViewModel& viewModel, ImageEditorMarqueeShape shape);
// The marquee from `start` to `end` applied as a selection; false (and no
// change) when it is narrower or lower than one canvas unit.
bool commitMarqueeSelection(ImageEditorViewModel& viewModel, bool fromCenter, bool constrain,
                            std::optional<ImageEditorSelectionMode> mode, QPointF start, QPointF end);
// A plain rectangle between two points with the options bar's mode,
// whatever marquee shape is chosen.
bool selectRectangle(ImageEditorViewModel& viewModel, QPointF first, QPointF second);
// The polygon through the points, each clamped into the canvas; false with
// no status when they make no polygon.
bool selectPolygon(ImageEditorViewModel& viewModel, std::vector<QPointF> points,
                   std::optional<ImageEditorSelectionMode> mode = std::nullopt);

} // namespace nilt
