#pragma once

#include "document/ImageEditorPathAnchor.h"
#include "document/ImageEditorPathControlRole.h"

#include <QPointF>

#include <optional>
#include <vector>

class QPainter;

namespace nilt {

// Renderers of the drag and path previews, all in view points.

// The pen path being drawn: the path through the placed anchors, every
// anchor with its handles (the pending one last), and the segment to the
// pending anchor or else to the pointer.
void drawPenPathPreview(QPainter& painter, const std::vector<ImageEditorPathAnchor>& anchors,
                        const std::optional<ImageEditorPathAnchor>& pending, const std::optional<QPointF>& hover);
// The two handles a conversion drag pulls out of an anchor.
void drawPenAnchorConversionPreview(QPainter& painter, QPointF inHandle, QPointF outHandle, QPointF anchor);

// Which element of the selected path is selected, as the path tools keep it.
struct ImageEditorPathElementSelection {
    qint64 subpathIndex = 0;
    std::optional<qint64> anchorIndex;
    ImageEditorPathControlRole role = ImageEditorPathControlRole::anchor;
};
// The anchors and handles of the selected path shape, the selected one
// highlighted.
void drawSelectedPathShapeOutline(QPainter& painter, const std::vector<std::vector<ImageEditorPathAnchor>>& subpaths,
                                  const ImageEditorPathElementSelection& selection);

// A gradient or patch drag: the dashed line with a disc at each end, and for
// a patch the selection's outline where the drag would take it from (view
// points, open polylines).
void drawDragLinePreview(QPainter& painter, QPointF viewStart, QPointF viewEnd,
                         const std::vector<std::vector<QPointF>>& shiftedSelectionContours = {});

} // namespace nilt
