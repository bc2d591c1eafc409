#pragma once

#include "document/ImageEditorPathAnchor.h"
#include "document/ImageEditorTool.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <Qt>

#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorViewState;

// What a running tool drag or a pending pen path will produce, placed in
// view points before the view model commits anything.
struct ImageEditorToolPreviewOverlayContent {
    // 1. The pen path being drawn: its anchors, the anchor the current press
    // would add (with the handles its drag pulls out) and the segment the
    // next click would add.
    struct PenPath {
        std::vector<ImageEditorPathAnchor> anchors;
        std::optional<ImageEditorPathAnchor> placement;
        std::optional<QPointF> rubberBandEnd;
    };
    // 2. The handles a conversion drag pulls out of an anchor.
    struct AnchorConversion {
        QPointF anchor;
        QPointF inControl;
        QPointF outControl;
    };
    // 4. A gradient or patch drag; the image points are the drag's own,
    // before any constraint.
    struct DragLine {
        QPointF viewStart;
        QPointF viewEnd;
        QPointF imageStart;
        QPointF imageEnd;
        // The patch tool only: the selection's edges moved by the drag, in
        // view points, left open as they arrive; empty without a selection.
        std::vector<std::vector<QPointF>> shiftedSelectionContours;
    };
    // 5. A marquee, crop, text or shape drag.
    struct DragRect {
        QRectF viewRect;
        bool isElliptical = false;
    };

    std::optional<PenPath> penPath;
    std::optional<AnchorConversion> anchorConversion;
    // 3. The selected path shape layer's subpaths; empty when there is none.
    std::vector<std::vector<ImageEditorPathAnchor>> pathShapeSubpaths;
    std::optional<DragLine> dragLine;
    std::optional<DragRect> dragRect;
};

namespace ImageEditorToolPreviewOverlayGeometry {

// `applicationModifiers` are the keys held right now, application-wide: the
// marquee preview follows Option and Shift as they are pressed, not as the
// canvas last saw them.
ImageEditorToolPreviewOverlayContent content(const ImageEditorViewModel& viewModel, const ImageEditorViewState& state,
                                             ImageEditorTool effectiveTool, const QRectF& canvasRect,
                                             Qt::KeyboardModifiers applicationModifiers);

// The selected path shape layer's subpaths on screen; empty unless the
// selected layer is a shape of the path kind.
std::vector<std::vector<ImageEditorPathAnchor>> selectedPathShapeViewSubpaths(const ImageEditorViewModel& viewModel,
                                                                              const QRectF& canvasRect);

} // namespace ImageEditorToolPreviewOverlayGeometry

} // namespace nilt
