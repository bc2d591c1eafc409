#pragma once

#include "document/styles/ImageEditorBlendMode.h"
#include "platform/PlatformImage.h"

#include <QImage>
#include <QRect>

#include <cstdint>
#include <optional>
#include <span>

// A layer of an earlier state laid back into the live layer near where a
// history fill's selection or a history stroke reaches: the past layer is
// read from the history there alone and the layer written there alone, for
// the very bytes compositeHistorySourceLayer gives over the whole layer.
namespace nilt {

class ImageEditorRetainedDocument;
struct ImageEditorLayer;

// `from` (a layer of `past`'s withoutPixels(), the same layer as `layer`)
// composited into a copy of `layer`'s image through `coverage`, the bytes
// of `box` (layer pixels, row after row; 0 everywhere else), and with the
// transparency kept inside the box when `preservesTransparency`. The
// layer's own image when the box is empty. Nothing when the box cannot
// stand for the whole layer: either layer's pixels not the canvas's own at
// whole-unit frames, a bitmap of another format, tagged with a colour
// space or of another device pixel ratio, a source without a bitmap; the
// whole layer is then the way.
//
// NOTE: the transparency lock over the whole layer also clears the colour
// bytes of pixels of alpha 0 outside the box, which a premultiplied bitmap
// never has but raw bytes could; kept within the box, it leaves them.
[[nodiscard]] std::optional<PlatformImage>
boxedHistorySourceLayer(const ImageEditorRetainedDocument& past, const ImageEditorLayer& from,
                        const ImageEditorLayer& layer, const QRect& box, std::span<const std::uint8_t> coverage,
                        ImageEditorBlendMode mode, double opacity, bool preservesTransparency);

// The box alone of what boxedHistorySourceLayer gives: the layer's pixels
// there with `from` composited over them (and their transparency kept when
// `preservesTransparency`), for an edit that writes the layer in place.
// Nothing where that function gives nothing, and for an empty box.
[[nodiscard]] std::optional<QImage> historySourceBoxPixels(const ImageEditorRetainedDocument& past,
                                                           const ImageEditorLayer& from, const ImageEditorLayer& layer,
                                                           const QRect& box, std::span<const std::uint8_t> coverage,
                                                           ImageEditorBlendMode mode, double opacity,
                                                           bool preservesTransparency = false);

} // namespace nilt
