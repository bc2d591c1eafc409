#pragma once

#include "document/adjustments/ImageEditorPatternFillContent.h"
#include "document/styles/ImageEditorBlendMode.h"

#include <QRectF>
#include <QtGlobal>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace nilt {

// Filling 8-bit masks (the quick mask, layer masks) with a grey tone.
namespace ImageEditorQuickMaskFillCompositor {

// Every byte blended with the tone in `mode` and mixed by the opacity (1 or
// more counts as 1); `dissolve` takes the tone where the opacity beats the
// pixel's fixed threshold. The bytes come back unchanged for an opacity not
// above 0 (or NaN) or a width below 1.
std::vector<std::uint8_t> composite(std::span<const std::uint8_t> bytes, qint64 width, std::uint8_t tone,
                                    ImageEditorBlendMode mode, double opacity);
// One byte at (x, y) with its own coverage, which the caller keeps in 0...1.
std::uint8_t compositePixel(std::uint8_t backdrop, std::uint8_t tone, ImageEditorBlendMode mode, qint64 x, qint64 y,
                            double opacity);
// The tone laid through the pattern's alpha as coverage. Nothing for a size
// below 1, a byte count other than width x height, or no pattern bitmap.
std::optional<std::vector<std::uint8_t>> compositePattern(std::span<const std::uint8_t> bytes, qint64 width,
                                                          qint64 height, std::uint8_t tone,
                                                          const ImageEditorPatternFillContent& pattern,
                                                          ImageEditorBlendMode mode, double opacity);

} // namespace ImageEditorQuickMaskFillCompositor

namespace ImageEditorSelectionPatternAlignment {
// The normalised pattern, its offsets shifted by the layer frame's origin
// modulo the tile when aligned with the canvas, so layers anywhere share
// one pattern grid.
ImageEditorPatternFillContent alignedContent(const ImageEditorPatternFillContent& pattern, bool alignsWithCanvas,
                                             const QRectF& layerFrame);
} // namespace ImageEditorSelectionPatternAlignment

} // namespace nilt
