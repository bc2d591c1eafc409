/*
 * Answers read-only questions about the pending pen path and the selected path layer, straight
 * from the view model's readouts and document. Nothing is cached, so each call reflects the
 * current state. The in and out handle queries share one lookup that differs only in the role
 * passed.
 */
#include "editor/layers/ImageEditorActivePathQueries.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "document/ImageEditorShapeContent.h"
#include "document/ImageEditorShapeKind.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"

#include <algorithm>

namespace nilt {

bool canFinishPendingPenPath(const ImageEditorViewModel& viewModel)
{
    const qint64 count = qint64(viewModel.readouts.pendingPenPathAnchors.get().size());
    // Continuing a subpath of 3 anchors needs a 4th before it can finish; with an initial count of
    // 0, two anchors are enough.
    return count >= 2 && count > viewModel.readouts.pendingPenContinuationInitialAnchorCount;
}

bool hasEditableActivePath(const ImageEditorViewModel& viewModel)
{
    if (selectedLayerCount(viewModel) != 1)
        return false;
    const std::optional<std::vector<ImageEditorSubpath>> subpaths =
        pathShapeSubpaths(viewModel.document.get().selectedLayer());
    // A path whose subpaths are all empty has nothing to edit and counts as none.
    return subpaths
           && std::ranges::any_of(*subpaths, [](const ImageEditorSubpath& subpath) { return !subpath.empty(); });
}

std::optional<QPointF> selectedPathHandlePosition(const ImageEditorViewModel& viewModel,
                                                  ImageEditorPathControlRole role)
{
    const std::optional<qint64> anchorIndex = viewModel.readouts.selectedPathAnchorIndex.get();
    if (!anchorIndex)
        return std::nullopt;
    const std::optional<ImageEditorLayer> active = viewModel.document.get().selectedLayer();
    const std::optional<std::vector<ImageEditorSubpath>> subpaths = pathShapeSubpaths(active);
    if (!subpaths)
        return std::nullopt;
    const qint64 subpathIndex = viewModel.readouts.selectedPathSubpathIndex.get();
    // The selected indices are held in the readouts, apart from the path itself, so both are
    // checked against the current sizes before use.
    if (subpathIndex < 0 || subpathIndex >= qint64(subpaths->size()))
        return std::nullopt;
    const ImageEditorSubpath& subpath = (*subpaths)[std::size_t(subpathIndex)];
    if (*anchorIndex < 0 || *anchorIndex >= qint64(subpath.size()))
        return std::nullopt;
    const ImageEditorPathAnchor& anchor = subpath[std::size_t(*anchorIndex)];
    const std::optional<QPointF> control =
        role == ImageEditorPathControlRole::outHandle ? anchor.outControl : anchor.inControl;
    if (!control)
        return std::nullopt;
    const QRectF frame = active->frame.normalized();
    // Controls are stored relative to the frame's top left. Normalizing first matters for a
    // negative width: a frame at x 100 and width -40 starts at 60, so a control at x 5 lands at
    // 65.
    return *control + frame.topLeft();
}

std::optional<QPointF> selectedPathInHandlePosition(const ImageEditorViewModel& viewModel)
{
    return selectedPathHandlePosition(viewModel, ImageEditorPathControlRole::inHandle);
}

std::optional<QPointF> selectedPathOutHandlePosition(const ImageEditorViewModel& viewModel)
{
    return selectedPathHandlePosition(viewModel, ImageEditorPathControlRole::outHandle);
}

} // namespace nilt
