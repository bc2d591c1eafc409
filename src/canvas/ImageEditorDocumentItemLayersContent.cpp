/*
 * Supplies the geometry and selection answers for drawing saved paths, slices and hotspots over
 * the canvas. Nothing here is stored: the path is rebuilt through the caller's point mapping on
 * each call, and frames and selection are read from the arguments.
 */
#include "canvas/ImageEditorDocumentItemLayersContent.h"

#include "editor/ImageEditorViewModel.h"
#include "workspace/state/ImageEditorDeliveryDrag.h"

namespace nilt::ImageEditorDocumentItemLayersGeometry {

QPainterPath savedPathViewPath(const ImageEditorSavedPath& path, const std::function<QPointF(QPointF)>& toView)
{
    QPainterPath viewPath;
    for (const auto& subpath : path.subpaths) {
        if (subpath.empty())
            continue;
        viewPath.moveTo(toView(subpath.front().point));
        // Each segment needs the anchor before it, since its curve leaves by that anchor's out
        // control and arrives by this one's in control.
        for (std::size_t i = 1; i < subpath.size(); ++i) {
            const ImageEditorPathAnchor& previous = subpath[i - 1];
            const ImageEditorPathAnchor& anchor = subpath[i];
            // One control is enough to make a curve; the missing one then coincides with its own
            // anchor.
            if (!previous.outControl && !anchor.inControl)
                viewPath.lineTo(toView(anchor.point));
            else
                viewPath.cubicTo(toView(previous.outControl.value_or(previous.point)),
                                 toView(anchor.inControl.value_or(anchor.point)), toView(anchor.point));
        }
        if (path.isClosed && subpath.size() >= 3) {
            const ImageEditorPathAnchor& last = subpath.back();
            const ImageEditorPathAnchor& first = subpath.front();
            // closeSubpath adds only a straight line, so a curved closing segment has to be drawn
            // first. It ends on the first anchor, leaving the close nothing visible to add.
            if (last.outControl || first.inControl)
                viewPath.cubicTo(toView(last.outControl.value_or(last.point)),
                                 toView(first.inControl.value_or(first.point)), toView(first.point));
            viewPath.closeSubpath();
        }
    }
    return viewPath;
}

QRectF displayedFrame(const ImageEditorDeliveryObjectReference& reference, const QRectF& frame,
                      const std::optional<ImageEditorDeliveryDrag>& drag)
{
    return drag && drag->reference == reference ? drag->previewFrame : frame;
}

bool isSliceSelected(const ImageEditorViewModel& viewModel, const QUuid& sliceID)
{
    // Selecting a hotspot leaves the export slice in place but hides its selection, so the two
    // never show as selected together.
    return !viewModel.workspace.selectedHotspotID.get()
           && viewModel.documentLevel.exportSettings.get().sliceID == sliceID;
}

bool isHotspotSelected(const ImageEditorViewModel& viewModel, const QUuid& hotspotID)
{
    return viewModel.workspace.selectedHotspotID.get() == hotspotID;
}

} // namespace nilt::ImageEditorDocumentItemLayersGeometry
