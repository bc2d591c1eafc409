#pragma once

#include "document/adjustments/ImageEditorGradientFillContent.h"
#include "document/adjustments/ImageEditorPatternFillContent.h"
#include "document/adjustments/ImageEditorSolidColorFillContent.h"
#include "platform/PlatformImage.h"
#include "platform/RGBAColor.h"

#include <QPointF>
#include <QRect>

#include <cstdint>
#include <optional>

// The images of the fill contents at a requested size in points. The
// renderers never fail: a size that cannot have a bitmap (not above 0, not
// finite, or beyond the image limits) gives an image of that size without
// one, and nothing is allocated for it.
namespace nilt {

// The defaults of the gradient renderer. The foreground and background
// matter only for the `foregroundBackground` preset; the layer render passes
// them unchanged, so such a fill runs from the system red to clear.
struct ImageEditorGradientRenderDefaults {
    static constexpr RGBAColor foregroundColor{1.0, 59.0 / 255.0, 48.0 / 255.0, 1.0};
    static constexpr RGBAColor backgroundColor = RGBAColor::clear();
    static constexpr QPointF center{0.5, 0.5};
    static constexpr double opacity = 1;
};

// The whole area in the content's opaque colour.
PlatformImage renderImage(const ImageEditorSolidColorFillContent& content, double width, double height);

// The motif tile of the normalised content tiled over the area through the
// content's offset, rotation, scale and flips (applied scale first), with the
// tiling origin at the bottom-left corner. `knocksOutMotif` cuts the motif
// out of a coloured tile instead; fill layers pass false.
PlatformImage renderImage(const ImageEditorPatternFillContent& content, bool knocksOutMotif, double width,
                          double height);

// The pixels of `box` (in the area's pixels) of what that render gives the
// whole area: the same bytes in a working bitmap of the box's size, for a
// caller that keeps a small part of a large area. Null when the area cannot
// be drawn, `box` is empty or not inside it, or the bitmap cannot be made.
QImage renderPatternPart(const ImageEditorPatternFillContent& content, bool knocksOutMotif, double width, double height,
                         const QRect& box);

// The gradient of the normalised content around `center` (unit coordinates,
// x from the left, y from the top), its alpha multiplied by `opacity`.
PlatformImage renderImage(const ImageEditorGradientFillContent& content, double width, double height,
                          const RGBAColor& foreground = ImageEditorGradientRenderDefaults::foregroundColor,
                          const RGBAColor& background = ImageEditorGradientRenderDefaults::backgroundColor,
                          QPointF center = ImageEditorGradientRenderDefaults::center,
                          double opacity = ImageEditorGradientRenderDefaults::opacity);

// The alpha of one pixel (in the area's pixels) of what the render above of
// the same arguments gives the whole area, made alone, for a hit test that
// needs no more: nothing when that render has no bitmap or the pixel lies
// outside it.
std::optional<std::uint8_t> renderedAlphaAt(const ImageEditorSolidColorFillContent& content, double width,
                                            double height, QPoint pixel);
std::optional<std::uint8_t> renderedAlphaAt(const ImageEditorPatternFillContent& content, bool knocksOutMotif,
                                            double width, double height, QPoint pixel);
std::optional<std::uint8_t>
renderedAlphaAt(const ImageEditorGradientFillContent& content, double width, double height, QPoint pixel,
                const RGBAColor& foreground = ImageEditorGradientRenderDefaults::foregroundColor,
                const RGBAColor& background = ImageEditorGradientRenderDefaults::backgroundColor,
                QPointF center = ImageEditorGradientRenderDefaults::center,
                double opacity = ImageEditorGradientRenderDefaults::opacity);

} // namespace nilt
