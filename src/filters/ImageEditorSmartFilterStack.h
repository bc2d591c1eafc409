#pragma once

#include "document/styles/ImageEditorBlendMode.h"

#include <QUuid>

#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// A layer's smart filters as a stack: one entry's opacity and blend mode,
// removing, duplicating and moving one entry, and clearing the list. Each
// acts at the position of `id` on the active layer across every target
// layer (see ImageEditorSmartFilterTargets.h) and is one undo step.

// The number of layers whose entry changed; 0 on failure.
int setSmartFilterOpacity(ImageEditorViewModel& viewModel, const QUuid& id, double opacity);
int setSmartFilterBlendMode(ImageEditorViewModel& viewModel, const QUuid& id, ImageEditorBlendMode mode);
// The number of target layers; 0 on failure.
int removeSmartFilter(ImageEditorViewModel& viewModel, const QUuid& id);

struct ImageEditorSmartFilterDuplication {
    std::optional<QUuid> activeLayerCopyID; // the copy on the active layer, when it was a target
    int layerCount = 0;
};
// Nothing on failure.
std::optional<ImageEditorSmartFilterDuplication> duplicateSmartFilter(ImageEditorViewModel& viewModel, const QUuid& id);

// Moves the entry by `offset` places (negative: toward the front, which runs
// first) on every target layer where it stays inside the list; the number
// of layers moved.
int moveSmartFilter(ImageEditorViewModel& viewModel, const QUuid& id, qint64 offset);
[[nodiscard]] bool canMoveSmartFilter(const ImageEditorViewModel& viewModel, const QUuid& id, qint64 offset);
[[nodiscard]] std::vector<qsizetype> smartFilterMoveLayerIndices(const ImageEditorViewModel& viewModel,
                                                                 qsizetype position, qint64 offset);

// Empties the list of every smart-filtered selected layer that can take a
// filter; the number of those layers.
int clearSmartFilters(ImageEditorViewModel& viewModel);

} // namespace nilt
