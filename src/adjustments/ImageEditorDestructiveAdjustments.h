#pragma once

#include "document/ImageEditorAdjustment.h"
#include "document/adjustments/ImageEditorAdjustmentSettings.h"
#include "platform/PlatformImage.h"

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace nilt {

class ImageEditorEdit;
class ImageEditorViewModel;
struct ImageEditorPixelEditTarget;

// The adjustment controls as one settings record, normalised; the controls
// themselves are neither clamped nor written.
[[nodiscard]] ImageEditorAdjustmentSettings currentAdjustmentSettings(const ImageEditorViewModel& viewModel);

// The amount the next adjustment is applied or stored with. A value that is
// not finite is refused with "imageEditor.status.valueNotFinite": stored on a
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
// A result settled inside the selection's box also says where it differs
// from the bitmap it was made from, for the history to compare only there.
struct ImageEditorPixelEditResult {
    qsizetype index = 0;
    PlatformImage image;
    QImage basis;
    std::optional<QRect> written;
};
[[nodiscard]] std::vector<ImageEditorPixelEditResult>
changedPixelEditResults(const ImageEditorViewModel& viewModel, const std::vector<qsizetype>& targets,
                        const std::vector<PlatformImage>& results);

// The kernel of `kind` run on each target and settled as above, or nothing
// when it failed on one. A target whose selection is a box (see
// boxedPixelEditTargets) is adjusted inside it, and what the kind reads
// around it, where the kind allows (adjustmentOutputInside), otherwise over
// the whole layer, and settled inside the box either way. Reads nothing but
// its arguments, so it may run off the main thread.
[[nodiscard]] std::optional<std::vector<ImageEditorPixelEditResult>>
adjustedPixelEditResults(const std::vector<ImageEditorPixelEditTarget>& targets, ImageEditorAdjustment kind,
                         const ImageEditorAdjustmentSettings& settings, double amount);

// Each changed layer's image replaced in the caller's edit, which writes them
// all at once.
void commitPixelEditResults(ImageEditorEdit& edit, const std::vector<ImageEditorPixelEditResult>& changes);

} // namespace nilt
