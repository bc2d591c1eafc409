#pragma once

#include "canvas/crop/ImageEditorCropAspectPreset.h"

#include <QRectF>
#include <QSizeF>

#include <optional>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorViewState;

// What the crop options bar does to the window's pending crop. Each
// box-editing action reads `pendingCropRect` when it runs and does nothing
// when no crop is pending any more. Typed values are repaired (rounded to
// whole pixels, held inside the canvas), never refused.
namespace ImageEditorCropOptionsEdits {

// Forgets a canvas crop drag in progress: its handle, start point and
// original box. The pending box stays.
void endCropDrag(ImageEditorViewState& state);

// The box the bar shows: the pending box standardised, cut to the canvas
// and made integral; nothing when it does not meet the canvas.
std::optional<QRectF> displayedBox(const ImageEditorViewState& state, QSizeF canvasSize);

void setPendingCropOrigin(ImageEditorViewState& state, QSizeF canvasSize, std::optional<double> x,
                          std::optional<double> y);
void setPendingCropSize(ImageEditorViewState& state, QSizeF canvasSize, std::optional<double> width,
                        std::optional<double> height);
// Also ends any canvas crop drag.
void swapPendingCropOrientation(ImageEditorViewState& state, QSizeF canvasSize);
// A preset without a ratio (`free`) only unlocks the aspect; one with a
// ratio fits the box to it and locks it.
void applyCropAspectPreset(ImageEditorViewState& state, QSizeF canvasSize, ImageEditorCropAspectPreset preset);
// The whole canvas; also ends any canvas crop drag.
void resetPendingCrop(ImageEditorViewState& state, QSizeF canvasSize);

// Enable rules, on the displayed box.
bool canSwapOrientation(const std::optional<QRectF>& displayed);
bool canReset(const std::optional<QRectF>& displayed, QSizeF canvasSize);

// Crops the document to the box the bar was built with and closes the bar,
// whether or not the crop was accepted. The box goes to the crop cut to
// the canvas, so a box dragged backwards or hanging off an edge crops to
// the part of it on the canvas; one that misses the canvas is refused with
// the crop's invalid status.
void confirmPendingCrop(ImageEditorViewState& state, ImageEditorViewModel& viewModel, const QRectF& builtBox);
void cancelPendingCrop(ImageEditorViewState& state);

} // namespace ImageEditorCropOptionsEdits

} // namespace nilt
