#pragma once

#include "editor/ImageEditorViewModel.h"

#include <QSizeF>

#include <optional>

namespace nilt {

// A selection made on a worker, with its marching ants' outline traced
// there too when the window would install it as it is: tracing a large
// mask takes the window's thread past a frame in the turn the selection
// lands in.
struct ImageEditorSelectionWithOutline {
    std::optional<ImageEditorSelection> selection;
    std::optional<ImageEditorDocumentLevelState::PreparedSelectionEdgeGeometry> outline;
};

// Whether a selection applied in `mode` is installed as it is (a replace,
// or an add to no selection) rather than combined with the current one.
[[nodiscard]] bool installsSelectionAsItIs(const ImageEditorViewModel& viewModel, ImageEditorSelectionMode mode);

// `selection` with its outline on `canvasSize` traced on the calling thread
// when `traced` and there is one.
[[nodiscard]] ImageEditorSelectionWithOutline withOutline(std::optional<ImageEditorSelection> selection,
                                                          QSizeF canvasSize, bool traced);

// Offers the outline to the next build of the outline, which takes it when
// the document then holds that selection.
void offerSelectionOutline(ImageEditorViewModel& viewModel, const ImageEditorSelectionWithOutline& made);

} // namespace nilt
