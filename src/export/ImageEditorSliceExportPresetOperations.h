#pragma once

#include "document/ImageEditorSliceExportPreset.h"

#include <QString>
#include <QUuid>

namespace nilt {

class ImageEditorViewModel;

enum class ImageEditorSliceExportPresetMoveDirection {
    up, // towards index 0
    down, // towards the end
};

// The export presets of a slice, addressed by slice id and preset index.
// Each returns true when it changed the document, as one undo step with its
// history entry and status. A refusal the user should hear of sets its
// status; arguments that no longer match the document (a deleted slice, a
// stale index) are refused silently. When the edited slice is the export
// target, the export settings follow its first usable preset.

// Appends a preset made from the current export format and scale.
bool addSliceExportPreset(ImageEditorViewModel& viewModel, const QUuid& sliceID);
// Removing the last preset leaves the slice with no list at all.
bool removeSliceExportPreset(ImageEditorViewModel& viewModel, const QUuid& sliceID, int index);
// Swaps the preset with its neighbour; the ends do not wrap.
bool moveSliceExportPreset(ImageEditorViewModel& viewModel, const QUuid& sliceID, int index,
                           ImageEditorSliceExportPresetMoveDirection direction);
bool updateSliceExportPresetSuffix(ImageEditorViewModel& viewModel, const QUuid& sliceID, int index,
                                   const QString& suffix);
// A PDF preset is always scale 1.
bool updateSliceExportPresetFormat(ImageEditorViewModel& viewModel, const QUuid& sliceID, int index,
                                   ImageEditorExportFormat format);
// Converts the value so that the preset keeps exporting at the same scale.
bool updateSliceExportPresetConstraint(ImageEditorViewModel& viewModel, const QUuid& sliceID, int index,
                                       ImageEditorSliceExportConstraint constraint);
bool updateSliceExportPresetValue(ImageEditorViewModel& viewModel, const QUuid& sliceID, int index, double value);
bool updateSliceExportPresetDelivery(ImageEditorViewModel& viewModel, const QUuid& sliceID, int index,
                                     ImageEditorSliceExportConstraint constraint, double value);

} // namespace nilt
