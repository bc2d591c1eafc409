#pragma once

#include "canvas/ImageEditorCanvasDisplayImageCache.h"

#include <QImage>
#include <QSize>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// The reductions of a document's first composite, made on the worker that
// made the composite as a document is opened, for the canvas to adopt as it
// first draws it: halving a 4096² composite to the fitted size on the
// window's thread takes a frame's time in that turn. Every level is made,
// down to the smallest, since the worker cannot know the zoom the window
// will fit; the levels past the fitted one cost a third of it together.
namespace ImageEditorCanvasOpenedDisplay {

// On the window's thread as the open begins: the largest view, in device
// pixels, the canvas of `viewModel` may first draw the document in.
[[nodiscard]] QSize largestView(const ImageEditorViewModel& viewModel);

// On any thread: the levels of `composite` the canvas may first draw, those
// it could draw fitted in `view` (from largestView) converted for the
// screen, which on the window's thread took some 5 ms of the first draw of
// a 4096² document.
[[nodiscard]] ImageEditorCanvasDisplayImageCache::Made madeFor(const QImage& composite, QSize view);

// On the window's thread, as the composite the levels were made from is
// adopted: held until the canvas draws it, or until the document's
// composite is another one.
void offer(ImageEditorViewModel& viewModel, ImageEditorCanvasDisplayImageCache::Made made);

// The levels offered for the image with `imageKey`, once.
[[nodiscard]] std::optional<ImageEditorCanvasDisplayImageCache::Made> take(ImageEditorViewModel& viewModel,
                                                                           qint64 imageKey);

} // namespace ImageEditorCanvasOpenedDisplay

} // namespace nilt
