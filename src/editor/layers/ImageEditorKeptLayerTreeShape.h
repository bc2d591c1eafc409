#pragma once

#include "document/layers/ImageEditorLayerTreeShape.h"

#include <cstdint>

namespace nilt {

class ImageEditorViewModel;

// The shape of a view model's layer tree (ImageEditorLayerTreeShape), one
// for everything worked out from it (the layers panel's rows, the stacking
// answers): each document state costs one look at the records written since
// the last, and each change of the shape one shape taken, however many ask.
// The generation moves on only when the shape changed; the shape is the
// document's as it is now, valid until the next question.
struct ImageEditorKeptLayerTreeShape {
    std::uint64_t generation = 0;
    const ImageEditorLayerTreeShape* shape = nullptr;
    // The generation just before this one, when the shape was retaken from
    // it, and what the retake rewrote: what was worked out for that one can
    // be brought up to date from the rewritten part alone.
    std::uint64_t retakenFrom = 0;
    const ImageEditorLayerTreeShape::Retaken* retaken = nullptr;
};

[[nodiscard]] ImageEditorKeptLayerTreeShape keptLayerTreeShape(const ImageEditorViewModel& viewModel);

} // namespace nilt
