#pragma once

#include "document/ImageEditorSelectionMask.h"
#include "editor/selection/ImageEditorChannelPreview.h"
#include "platform/PlatformImage.h"

#include <QSizeF>
#include <QString>

#include <optional>

// How one colour channel of an image becomes mask values and a gray view.
// The only way a colour channel turns into mask bytes; alpha channels and
// the channel view are built on it.
namespace nilt::ImageEditorChannelPreviewImages {

[[nodiscard]] QString localizedTitle(ImageEditorChannelPreview channel);
[[nodiscard]] QString symbolName(ImageEditorChannelPreview channel);

// One byte per pixel of the image drawn (no interpolation) at the size
// rounded half away from zero, at least 1 × 1: the channel's premultiplied
// byte, or the rounded luma for the composite; values within 1 of either
// end snap to that end. Nothing for an image without a bitmap or a size
// beyond the image limits.
[[nodiscard]] std::optional<ImageEditorSelectionMask> channelMask(ImageEditorChannelPreview channel, QSizeF size,
                                                                  const PlatformImage& image);

// The image itself for the composite; otherwise every pixel as opaque gray
// of the chosen premultiplied component, at the image's point size. The
// image itself when it has no bitmap.
[[nodiscard]] PlatformImage grayscaleChannelImage(ImageEditorChannelPreview channel, const PlatformImage& image);

} // namespace nilt::ImageEditorChannelPreviewImages
