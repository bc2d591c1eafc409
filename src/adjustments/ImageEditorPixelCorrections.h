#pragma once

#include "document/ImageEditorAdjustment.h"
#include "platform/PlatformImage.h"

#include <QString>

#include <functional>
#include <optional>

namespace nilt {

class ImageEditorViewModel;

// The four texts of a one-step correction: history entry and status line,
// each for one changed layer and for several (the latter formatted with the
// number of changed layers).
struct ImageEditorPixelCorrectionKeys {
    QString history;
    QString historySelected;
    QString status;
    QString statusSelected;
};

using ImageEditorPixelCorrectionTransform = std::function<std::optional<PlatformImage>(const PlatformImage&)>;

// Runs `transform` on every pixel-edit target, all before any is written,
// then keeps the layers whose pixels change (limited to the selection,
// transparency locks honoured) as one undo step. No target or any transform
// without a result: "adjustmentFailed"; nothing changed: "adjustmentUnchanged".
void applyPixelCorrection(ImageEditorViewModel& viewModel, const ImageEditorPixelCorrectionKeys& keys,
                          const ImageEditorPixelCorrectionTransform& transform);
// The same with one adjustment kind at default settings and `amount`.
void applyPixelCorrectionAdjustment(ImageEditorViewModel& viewModel, const ImageEditorPixelCorrectionKeys& keys,
                                    ImageEditorAdjustment kind, double amount);

void autoLevels(ImageEditorViewModel& viewModel);
void autoContrast(ImageEditorViewModel& viewModel);
void autoColor(ImageEditorViewModel& viewModel);
void equalize(ImageEditorViewModel& viewModel);
void desaturate(ImageEditorViewModel& viewModel);

// Whether Invert has something to act on, asked in the order it acts: only
// from the tools tab; the previewed alpha channel, else the selection in
// quick mask mode, else the masks being edited, else the layers' pixels.
[[nodiscard]] bool canInvert(const ImageEditorViewModel& viewModel);
// Inverts whatever `canInvert` found; false (and nothing done) when it
// found nothing.
bool invert(ImageEditorViewModel& viewModel);

} // namespace nilt
