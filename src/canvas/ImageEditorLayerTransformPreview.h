#pragma once

#include "platform/PlatformImage.h"

#include <cstdint>
#include <optional>

namespace nilt {

class ImageEditorViewModel;

// What the canvas shows while a handle drag scales or the knob turns layers
// that would lay over their backdrop in a move drag (see
// layerMovePreviewImage): the layers below and above them composited once a
// drag, halved up to `level` times, with the transformed layers drawn
// between at that scale from the images they had when the drag began (those
// with effects, and turned text, drawn again as the step leaves them: a
// turn's with their pixels turned as its release lands them). At
// full size it is laid where the view shows alone. For a moment after the
// drag begins, while the parts are made on a worker, the composite it began
// from stands. Nothing when no such drag runs, or for any other drag (the
// document's composite is the picture then).
// The drag's last picture also stands for the document it leaves, as a
// finished move drag's does (see layerMovePreviewImage), until that
// document's composite, made on a worker, lands; at full size, while the
// view shows no more than it was laid over. Released before its parts
// landed, the drag leaves the composite it began from standing so.
[[nodiscard]] std::optional<PlatformImage> layerTransformPreviewImage(ImageEditorViewModel& viewModel, int level);
// Whether a resize or rotation drag runs whose parts have landed and whose
// picture shows each layer it draws again as the document has it now (a
// turn's as its release lands it): none of them waits for a worker to draw
// its last step.
[[nodiscard]] bool transformPreviewShowsTheLatestStep(ImageEditorViewModel& viewModel);
// Whether a picture stands in the place of the document's composite, so
// that a reader that can wait reads the composite once it lands rather than
// composite the canvas now: on a canvas larger than a frame composites, a
// scale's or turn's while it runs (its picture, or the composite it began
// from); or one standing for the document while its composite is made on a
// worker (see compositeComingFromAWorker), such a drag's last picture among
// them, handed over here if it ended since the canvas drew.
[[nodiscard]] bool compositeStoodInFor(ImageEditorViewModel& viewModel);
// How many pictures of transform drags were laid so far, for tests.
[[nodiscard]] std::int64_t transformPicturesLaid();

} // namespace nilt
