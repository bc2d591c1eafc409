#pragma once

#include "platform/PlatformImage.h"

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// What the canvas shows while a handle drag scales or the knob turns layers
// that would lay over their backdrop in a move drag (see
// layerMovePreviewImage): the layers below and above them composited once a
// drag, halved up to `level` times, with the transformed layers drawn
// between at that scale from the images they had when the drag began. At
// full size it is laid where the view shows alone. Nothing when no such drag
// runs, for a moment after it begins while the parts are made on a worker,
// and for any other drag (the document's composite is the picture then).
// Drawn smaller than full size, the drag's last picture also stands for the
// document it leaves until that document's composite, made on a worker,
// lands (or anyone composites it first, or a write changes what it shows).
[[nodiscard]] std::optional<PlatformImage> layerTransformPreviewImage(ImageEditorViewModel& viewModel, int level);

} // namespace nilt
