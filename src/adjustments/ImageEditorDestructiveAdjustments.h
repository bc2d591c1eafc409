#pragma once

#include "document/adjustments/ImageEditorAdjustmentSettings.h"
#include "platform/PlatformImage.h"

#include <QRectF>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// The adjustment controls as one settings record, normalised; the controls
// themselves are neither clamped nor written.
[[nodiscard]] ImageEditorAdjustmentSettings currentAdjustmentSettings(const ImageEditorViewModel& viewModel);

// The amount the next adjustment is applied or stored with. A value that is
// not finite is refused with "imageEditor.status.operationFailed": stored on a
// layer it would make the project unsavable. True when it was taken.
bool setAdjustmentValue(ImageEditorViewModel& viewModel, double value);

// Applies the current kind, settings and amount to the pixels of every
// pixel-edit target, limited to the selection, as one undo step. All or
// nothing: when the kernel fails on any target no layer changes
// ("adjustmentFailed"); when no layer's pixels change, "adjustmentUnchanged"
// and the controls stay. After a change every control but the kind returns
// to its default.
void applySelectedAdjustment(ImageEditorViewModel& viewModel);

// Every adjustment and fill control back to its default; the kind stays.
void resetAdjustmentControls(ImageEditorViewModel& viewModel);

// The finishing steps every destructive pixel edit shares, run on results
// already computed for each target (same order as `targets`): the result
// redrawn into a fresh bitmap, limited to the selection, the transparency
// lock honoured, and kept only when its PNG bytes differ from the layer's.
struct ImageEditorPixelEditResult {
    qsizetype index = 0;
    PlatformImage image;
};
[[nodiscard]] std::vector<ImageEditorPixelEditResult>
changedPixelEditResults(const ImageEditorViewModel& viewModel, const std::vector<qsizetype>& targets,
                        const std::vector<PlatformImage>& results);

// One undo step, then each changed layer's image replaced (one document
// write per layer). The caller appends the history entry.
void commitPixelEditResults(ImageEditorViewModel& viewModel, const std::vector<ImageEditorPixelEditResult>& changes);

} // namespace nilt
