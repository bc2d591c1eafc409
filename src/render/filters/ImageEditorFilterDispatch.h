#pragma once

#include "document/filters/ImageEditorFilter.h"
#include "document/filters/ImageEditorFilterSettings.h"
#include "document/styles/ImageEditorBlendMode.h"
#include "platform/PlatformImage.h"

#include <QImage>
#include <QRect>

#include <optional>

namespace nilt {

// Runs one filter on an image: the image itself when the settings make the
// filter a no-op or it has nothing to run at (no explicit value and an
// intensity not above 0), a new image of the same point size, or nothing when
// rendering fails. The settings are normalised here; a NaN intensity counts
// as 0.
[[nodiscard]] std::optional<PlatformImage> applyFilter(const PlatformImage& image, ImageEditorFilter kind,
                                                       const ImageEditorFilterSettings& settings, double intensity);

// applyFilter's output over `area` (pixels inside the image) alone, made
// from that area and what the filter reads around it (cut at the image's
// edges): the very same bytes, at a cost that follows the area, not the
// image. The image's bitmap must be a working bitmap of its point size.
// For the filters whose output at a pixel depends only on a bounded
// neighbourhood and on the pixel's position; nothing for the others
// (geometry relative to the image's size, moves across it), and when
// rendering fails: the whole image is then the way.
[[nodiscard]] std::optional<QImage> filterOutputInside(const PlatformImage& image, ImageEditorFilter kind,
                                                       const ImageEditorFilterSettings& settings, double intensity,
                                                       const QRect& area);

// How far, in pixels along a row or a column, applyFilter's output at a
// pixel reads around it on an image of `pixels`, for the filters whose
// output depends on nothing else but the pixel's position (a part of the
// image grown by that much gives the image's output over the part); nothing
// for the others.
[[nodiscard]] std::optional<int> filterReadReach(ImageEditorFilter kind, const ImageEditorFilterSettings& settings,
                                                 double intensity, QSize pixels);

// A filter run and mixed back into its input: by the mask's alpha (stretched
// over the image), the opacity (clamped to 0...1) and the blend mode
// (passThrough counts as normal). The input itself when nothing is to be done
// or the mixing fails; the filtered image itself when it needs no mixing;
// nothing when the filter cannot be rendered.
[[nodiscard]] std::optional<PlatformImage> applyBlended(const PlatformImage& image, ImageEditorFilter kind,
                                                        const ImageEditorFilterSettings& settings, double intensity,
                                                        double opacity, ImageEditorBlendMode mode,
                                                        const std::optional<PlatformImage>& mask);

} // namespace nilt
