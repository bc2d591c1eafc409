/*
 * Pairs a selection with its traced edge geometry and hands that geometry to the view model, so
 * the tracing can happen away from the window's thread.
 */
#include "selection/ImageEditorSelectionOutlineOnAWorker.h"

#include "editor/selection/ImageEditorSelectionEdgeGeometry.h"

#include <utility>

namespace nilt {

bool installsSelectionAsItIs(const ImageEditorViewModel& viewModel, ImageEditorSelectionMode mode)
{
    return mode == ImageEditorSelectionMode::replace
           || (mode == ImageEditorSelectionMode::add && !viewModel.document.get().selection);
}

ImageEditorSelectionWithOutline withOutline(std::optional<ImageEditorSelection> selection, QSizeF canvasSize,
                                            bool traced)
{
    ImageEditorSelectionWithOutline made{std::move(selection), std::nullopt};
    // Selection and canvas size are stored beside the geometry to record what it was traced for.
    if (traced && made.selection)
        made.outline = ImageEditorDocumentLevelState::PreparedSelectionEdgeGeometry{
            *made.selection, canvasSize, ImageEditorSelectionEdgeGeometry::make(*made.selection, canvasSize)};
    return made;
}

void offerSelectionOutline(ImageEditorViewModel& viewModel, const ImageEditorSelectionWithOutline& made)
{
    // Assigned even when empty, so an earlier offer never outlives this one.
    viewModel.documentLevel.preparedSelectionEdgeGeometry = made.outline;
}

} // namespace nilt
