#pragma once

#include "editor/paint/ImageEditorCloneSourceSlotState.h"

#include <QPointF>

#include <functional>
#include <optional>

namespace nilt {

class ImageEditorViewModel;

// The clone stamp's source slots on the editor. Every change goes through
// the published slot list, one change per call, and only ever to the slot
// at a valid index: the active index is published, so automation or a
// stored value may hold one outside the list, and then nothing is changed.

// The active slot's index when it names one of the slots.
[[nodiscard]] std::optional<std::size_t> activeCloneSourceSlotIndex(const ImageEditorViewModel& viewModel);

// Applies `edit` to the active slot; false, changing nothing, when the
// active index names no slot.
bool modifyActiveCloneSourceSlot(ImageEditorViewModel& viewModel,
                                 const std::function<void(ImageEditorCloneSourceSlotState&)>& edit);

// The active slot samples from `point` (none clears it) and forgets its
// aligned offset; picking a source ends, and the status says whether there
// is one.
void setCloneSource(ImageEditorViewModel& viewModel, std::optional<QPointF> point);

// Makes slot `index` active. False, changing nothing, for an index outside
// the slots. Choosing another slot ends a pending pick and says whether the
// new slot has a source.
bool selectCloneSourceSlot(ImageEditorViewModel& viewModel, qint64 index);

[[nodiscard]] bool cloneSourceSlotHasSource(const ImageEditorViewModel& viewModel, qint64 index);

// The next release inside the canvas sets the clone source.
void beginSettingCloneSource(ImageEditorViewModel& viewModel);

// Clears the active slot's source; false, saying nothing, when it has none.
bool clearCloneSource(ImageEditorViewModel& viewModel);

// The active slot's transform, through the slot's own rules (scales held to
// 25...400 %, the rotation to -180...180 degrees).
void setCloneSourceFlipsHorizontally(ImageEditorViewModel& viewModel, bool flips);
void setCloneSourceFlipsVertically(ImageEditorViewModel& viewModel, bool flips);
void setCloneSourceScalesLinked(ImageEditorViewModel& viewModel, bool linked);
void setCloneSourceScalePercent(ImageEditorViewModel& viewModel, double percent);
void setCloneSourceHorizontalScalePercent(ImageEditorViewModel& viewModel, double percent);
void setCloneSourceVerticalScalePercent(ImageEditorViewModel& viewModel, double percent);
void setCloneSourceScales(ImageEditorViewModel& viewModel, std::optional<double> horizontalPercent,
                          std::optional<double> verticalPercent, std::optional<bool> linked);
void setCloneSourceRotationDegrees(ImageEditorViewModel& viewModel, double degrees);
// False when the slot has no flip, scale or rotation to undo.
bool resetCloneSourceTransform(ImageEditorViewModel& viewModel);

// Held to 0...100; a value that is not finite gives the default 50.
void setCloneStampOverlayOpacityPercent(ImageEditorViewModel& viewModel, double percent);

} // namespace nilt
