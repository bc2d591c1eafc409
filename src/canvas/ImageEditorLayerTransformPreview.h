#pragma once

#include "canvas/ImageEditorCanvasDisplayImageCache.h"
#include "platform/PlatformImage.h"

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// What the canvas shows while a handle drag scales or the knob turns layers
// that would lay over their backdrop in a move drag (see
// layerMovePreviewImage): the layers below and above them composited once a
// drag, halved up to `level` times, with the transformed layers drawn
// between at that scale from the images they had when the drag began. At
// full size it is laid where the view shows alone. For a moment after the
// drag begins, while the parts are made on a worker, the composite it began
// from stands. Nothing when no such drag runs, or for any other drag (the
// document's composite is the picture then).
// The drag's last picture also stands for the document it leaves until that
// document's composite, made on a worker, lands (or anyone composites it
// first, or a write changes what it shows); at full size, while the view
// shows no more than it was laid over.
[[nodiscard]] std::optional<PlatformImage> layerTransformPreviewImage(ImageEditorViewModel& viewModel, int level);

// What the canvas's display cache makes of the composite that took such a
// drag's picture's place, made on the worker with it at the picture's level:
// given once, for the image with `imageKey`.
[[nodiscard]] std::optional<ImageEditorCanvasDisplayImageCache::Made>
takeLayerTransformSettledDisplay(ImageEditorViewModel& viewModel, qint64 imageKey);

} // namespace nilt
