#pragma once

#include "editor/paint/ImageEditorBrushStrokeSample.h"
#include "platform/PlatformImage.h"

#include <QPointF>
#include <QSizeF>

#include <cstdint>
#include <optional>
#include <vector>

namespace nilt {

// Where a retouch stroke acts: one byte per pixel of the target image (row
// by row from the top), 0 untouched, 255 the full effect. A coverage whose
// length is not width × height means the stroke cannot be applied.
namespace ImageEditorRetouchKernel {

// The brush engine's dabs when pressure drives the size and some sample
// carries a pressure; otherwise the soft polyline sweep of
// ImageEditorHealingBrushKernel::strokeCoverage, pressures ignored.
std::vector<std::uint8_t> retouchStrokeCoverage(int width, int height,
                                                const std::vector<ImageEditorBrushStrokeSample>& samples,
                                                bool usesPressure, double diameter, double hardness,
                                                double pressureSensitivity);

} // namespace ImageEditorRetouchKernel

namespace ImageEditorHealingBrushKernel {

// The polyline through the points swept with a soft round profile (full
// within hardness × radius, a smoothstep out to the rim). Overlapping
// segments keep the larger value, never the sum. Empty for a size of 0 or
// less or no points.
std::vector<std::uint8_t> strokeCoverage(int imageWidth, int imageHeight, const std::vector<QPointF>& points,
                                         double diameter, double hardness);

// The sweep as premultiplied white of alpha = coverage, in an image of
// `size` points (pixels rounded, at least 1). Nothing for a size that is
// not finite or beyond the image limits.
std::optional<PlatformImage> strokeMaskImage(const std::vector<QPointF>& points, QSizeF size, double diameter,
                                             double hardness);

} // namespace ImageEditorHealingBrushKernel

} // namespace nilt
