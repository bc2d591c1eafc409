#pragma once

#include "document/ImageEditorTool.h"
#include "document/components/NiltComponentKind.h"
#include "layers/ImageEditorTransformHUD.h"
#include "styles/ImageEditorLayerResizeHandle.h"

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// What the transform box overlay reads of the editor on a redraw.
struct ImageEditorTransformBoxOverlayInputs {
    ImageEditorTool effectiveTool = ImageEditorTool::move;
    bool areExtrasVisible = true;
    bool areTransformControlsVisible = true;
    bool hasSelectedComponentBounds = false;
    std::optional<NiltComponentKind> selectedComponentKind;
    std::optional<QRectF> movingObjectPreviewFrame;
    std::optional<QRectF> selectedLayersTransformBounds;
    bool isResizing = false;
    std::optional<QSizeF> resizeScalePercent;
    std::optional<double> rotatingPreviewDegrees;
    std::optional<QSizeF> moveDelta;
    // A run of arrow nudges, whose move shows no readout as a drag does.
    bool isNudging = false;
    bool canTransformSelectedLayers = false;
    bool canRotateSelectedLayers = false;
    // The turned frame of layers a rotation turned, in image coordinates.
    std::optional<QPolygonF> turnedOutline;

    // Reads only what the visibility tests let through, so a redraw with
    // another tool costs next to nothing.
    static ImageEditorTransformBoxOverlayInputs read(const ImageEditorViewModel& viewModel,
                                                     ImageEditorTool effectiveTool);
};

// The numbers of a running move, resize or rotation next to the box.
struct ImageEditorTransformBoxReadout {
    ImageEditorTransformHUDMode mode;
    QString text;
    QSizeF size;
    QPointF center;
};

// The transform box overlay of one redraw, in view points unless named
// otherwise; drawn bottom to top as the members are listed.
struct ImageEditorTransformBoxOverlayContent {
    QRectF canvasBox; // image coordinates
    QRectF screenBox;

    // 1. The dashed box, or the outline of a selected component group.
    std::optional<NiltComponentKind> componentKind;
    bool isComponentMoving = false;
    QRectF outlineFrame; // at least 1 x 1, centred on the screen box
    // Drawn in place of the frame when the layers were turned: the box then
    // follows the turned layers instead of standing upright around them.
    std::optional<QPolygonF> turnedOutline;
    // 2.
    std::optional<ImageEditorTransformBoxReadout> readout;
    // 3. In case order.
    std::vector<ImageEditorLayerResizeHandle> resizeHandles;
    // 4. The rotation knob, with the pivot marker on large boxes.
    bool hasRotationHandle = false;
    bool hasReferencePoint = false;
};

namespace ImageEditorTransformBoxOverlayGeometry {

// Nothing when the overlay is absent. `canvasRect` is the displayed canvas
// rect for the view size.
std::optional<ImageEditorTransformBoxOverlayContent> content(const ImageEditorTransformBoxOverlayInputs& inputs,
                                                             const QRectF& canvasRect, QSizeF canvasSize,
                                                             QSizeF viewSize);

// Where a resize handle sits on the screen box.
QPointF handlePoint(ImageEditorLayerResizeHandle handle, const QRectF& box);

} // namespace ImageEditorTransformBoxOverlayGeometry

} // namespace nilt
