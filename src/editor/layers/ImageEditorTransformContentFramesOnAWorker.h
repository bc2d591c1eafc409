#pragma once

#include <functional>

class QObject;

namespace nilt {

class ImageEditorViewModel;

// Where the selection's transform bounds wait for a large image not measured
// yet (a stroke's or an undo's new bitmap), the scan of a 4096 × 4096 layer
// took 5-20 ms of the window's turn; a readout that can show its line a
// moment later measures those images on a worker first.

// Starts measuring on a worker the large images among the selection's
// transform targets whose boxes are not known yet, one run at a time for a
// view model; `landed` runs on the window's thread once the run ends (while
// `context` lives, once for a context however often it asked), whatever it
// found, to ask again. False, with nothing started and `landed` never run,
// when the bounds read here need no scan of a large image.
bool measureSelectedTransformContentOnAWorker(const ImageEditorViewModel& viewModel, QObject* context,
                                              std::function<void()> landed);

} // namespace nilt
