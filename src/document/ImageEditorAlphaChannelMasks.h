#pragma once

#include "document/ImageEditorSelectionMask.h"
#include "platform/PlatformImage.h"

#include <QtGlobal>

#include <optional>

namespace nilt {

// The alpha of an image drawn to fill width x height pixels, one byte per
// pixel, top row first, not snapped. Nothing for a side not above 0, an
// image without a bitmap, or a size beyond the image limits. Channels,
// layer masks and the selection fills read coverage images through it.
std::optional<ImageEditorSelectionMask> maskFromImageAlpha(qint64 width, qint64 height, const PlatformImage& image);

// Whether two mask images hold the same mask: equal point sizes (compared
// exactly) and equal alpha bytes when both are read at the existing image's
// size. Lets an operation see that a new mask changes nothing.
[[nodiscard]] bool maskImagesMatch(const PlatformImage& candidate, const PlatformImage& existing);

} // namespace nilt
