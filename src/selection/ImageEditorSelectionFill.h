#pragma once

#include "document/adjustments/ImageEditorPatternFillContent.h"
#include "document/styles/ImageEditorBlendMode.h"
#include "platform/RGBAColor.h"
#include "selection/ImageEditorSelectionFillTargets.h"

#include <cstdint>
#include <span>

namespace nilt {

class ImageEditorViewModel;

// Filling the selection on every selection edit target. A fill either
// changes nothing (a status only) or records one undo step and one history
// entry for all the layers it changed.

// The Fill sheet: opening resets the contents to the foreground colour,
// normal mode, full opacity and no transparency lock (the pattern, its
// alignment and the colour adaptation stay); confirming closes it and fills.
void presentSelectionFillSheet(ImageEditorViewModel& viewModel);
void applySelectionFillSheet(ImageEditorViewModel& viewModel);

// The direct fills of the keyboard and menus, at the painting opacity.
void fillSelectionWithForegroundColor(ImageEditorViewModel& viewModel);
void fillSelectionWithForegroundColorPreservingTransparency(ImageEditorViewModel& viewModel);
void fillSelectionWithBackgroundColor(ImageEditorViewModel& viewModel);
void fillSelectionWithBackgroundColorPreservingTransparency(ImageEditorViewModel& viewModel);

void fillSelectionWithOptions(ImageEditorViewModel& viewModel, const ImageEditorSelectionFillOptions& options);
void fillSelectionWithColor(ImageEditorViewModel& viewModel, const RGBAColor& color, ImageEditorBlendMode mode,
                            bool preservesTransparency, double opacity);
void fillSelectionWithPattern(ImageEditorViewModel& viewModel, const ImageEditorPatternFillContent& pattern,
                              ImageEditorBlendMode mode, bool preservesTransparency, bool alignsWithCanvas,
                              double opacity);

// The colour fill of one layer's premultiplied pixels through its coverage
// bytes: the unrounded straight colour at coverage x opacity x the colour's
// alpha, blended in `mode` (`dissolve` fully or not at all by the pixel's
// fixed threshold). False, with the pixels untouched, when the buffers do not
// fit width x height.
bool compositeColorPixels(std::span<std::uint8_t> pixels, std::span<const std::uint8_t> coverage, qint64 width,
                          qint64 height, const RGBAColor& color, ImageEditorBlendMode mode, double opacity);

} // namespace nilt
