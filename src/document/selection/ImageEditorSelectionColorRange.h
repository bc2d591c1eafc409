#pragma once

#include "document/ImageEditorSelection.h"
#include "platform/PlatformImage.h"
#include "platform/RGBAColor.h"

#include <QSizeF>

#include <optional>
#include <vector>

// Selecting by colour. Colours compare as straight (not premultiplied) red,
// green and blue in 0...1 by Euclidean distance against a tolerance in
// 0...1 (equality matches); alpha is not compared, and pixels whose alpha
// byte is below 9 never match.
namespace nilt {

// Alpha bytes below this never take part in a colour match.
inline constexpr int colorMatchMinimumAlpha = 9;

// Every pixel of `image` drawn at the canvas pixel size that matches an
// include colour and no exclude colour (or, inverted, the others), as a
// hard-edged raster selection; excluded pixels are selected exactly when
// inverted. Nothing when no include colour is given, the image has no
// bitmap or nothing is selected.
[[nodiscard]] std::optional<ImageEditorSelection> colorRange(const std::vector<RGBAColor>& includeColors,
                                                             const std::vector<RGBAColor>& excludeColors, bool inverted,
                                                             double tolerance, QSizeF canvasSize,
                                                             const PlatformImage& image);

// Up to 48 distinct opaque colours of the image under the selection.
[[nodiscard]] std::vector<RGBAColor> sampleColors(const ImageEditorSelection& selection, QSizeF canvasSize,
                                                  const PlatformImage& image);

// The selection grown through 4-connected neighbours whose colour lies
// within the tolerance of a colour sampled under it (never of the pixel it
// was reached from). Partly selected pixels become fully selected. Nothing
// without samples or when any step fails.
[[nodiscard]] std::optional<ImageEditorSelection> grown(const ImageEditorSelection& selection, double tolerance,
                                                        QSizeF canvasSize, const PlatformImage& image);

} // namespace nilt
