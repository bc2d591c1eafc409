#pragma once

#include "editor/selection/ImageEditorChannelPreview.h"
#include "platform/PlatformImage.h"

#include <QUuid>

#include <optional>
#include <span>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorAlphaChannel;
struct ImageEditorLayer;

// What the canvas shows in place of the composite (a layer mask alone, a
// saved channel, one colour channel) and the switches between these views.
// Every image is cached by the view model until the document changes.
namespace ImageEditorMaskPreviews {

// The layer whose mask is previewed, while a preview mode is set.
[[nodiscard]] std::optional<ImageEditorLayer> previewedLayerMaskLayer(const ImageEditorViewModel& viewModel);
// The previewed mask placed on the canvas as opaque gray (black outside
// the layer's frame).
[[nodiscard]] std::optional<PlatformImage> layerMaskSoloPreviewImage(ImageEditorViewModel& viewModel);
[[nodiscard]] PlatformImage channelPreviewImage(ImageEditorViewModel& viewModel, ImageEditorChannelPreview channel);
[[nodiscard]] PlatformImage channelThumbnailImage(ImageEditorViewModel& viewModel, ImageEditorChannelPreview channel);
// Whether channelThumbnailImage has each of `channels` made already.
[[nodiscard]] bool hasChannelThumbnailImages(const ImageEditorViewModel& viewModel,
                                             std::span<const ImageEditorChannelPreview> channels);
[[nodiscard]] PlatformImage alphaChannelThumbnailImage(ImageEditorViewModel& viewModel,
                                                       const ImageEditorAlphaChannel& channel);
// The saved channel or colour channel the canvas shows when no mask or
// quick-mask view takes its place; the composite for `composite`.
[[nodiscard]] std::optional<PlatformImage> channelDisplayImage(ImageEditorViewModel& viewModel);

// Shows the layer's mask alone, or as a red overlay on the composite;
// the same call again ends it. False (operation failed) for a layer
// without a mask.
bool toggleLayerMaskSoloPreview(ImageEditorViewModel& viewModel, const QUuid& layerID);
bool toggleLayerMaskRubylith(ImageEditorViewModel& viewModel, const QUuid& layerID);
// The backslash key's toggle (see canToggleLayerMaskRubylith).
bool toggleSelectedLayerMaskRubylith(ImageEditorViewModel& viewModel);
// Ends every mask and channel preview and shows one colour channel.
void selectChannelPreview(ImageEditorViewModel& viewModel, ImageEditorChannelPreview channel);

} // namespace ImageEditorMaskPreviews

} // namespace nilt
