#pragma once

#include "platform/RGBAColor.h"

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// Edits of one colour stop of the gradient fill controls. Each rewrites the
// whole stop list in resolved form (sorted, clamped, 2...16 stops) and
// touches no document. End stops can be recoloured and faded but never
// moved or removed; moved and added stops keep 0.01 from their neighbours.
// A refused edit changes nothing; a value that is not finite is refused.

// The stop's red, green and blue (its alpha stays); the end colour controls
// follow the first and last stop.
void setGradientFillStopColor(ImageEditorViewModel& viewModel, int index, const RGBAColor& color);
void setGradientFillStopOpacity(ImageEditorViewModel& viewModel, int index, double alpha);
void moveGradientFillStop(ImageEditorViewModel& viewModel, int index, double position);
// The midpoint of the segment after stop `index`, so not for the last stop.
void setGradientFillStopMidpoint(ImageEditorViewModel& viewModel, int index, double midpoint);
// A stop between two existing ones, in the colour the gradient already has
// there; the index of the new stop, or nothing when it does not fit.
std::optional<int> addGradientFillStop(ImageEditorViewModel& viewModel, double position);
// The same in the middle of the widest gap (the first of equal ones).
std::optional<int> addGradientFillStopInLargestGap(ImageEditorViewModel& viewModel);
// Removes an inner stop; the index of the stop that followed it.
std::optional<int> removeGradientFillStop(ImageEditorViewModel& viewModel, int index);

} // namespace nilt
