#pragma once

#include "document/ImageEditorTool.h"
#include "paint/ImageEditorCloneStampOverlayPreview.h"
#include "paint/ImageEditorSampledBrushOverlayGeometry.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorViewState;

// The source marks of the clone stamp, or of the healing brush in source
// mode, in image units: the stored source point, or during a stroke the
// point that belongs to the brush's current position. Nothing for other
// tools, for spot healing, or without a source point.
std::optional<ImageEditorSampledBrushOverlayGeometry> sampledBrushOverlayGeometry(const ImageEditorViewModel& viewModel,
                                                                                  const ImageEditorViewState& state,
                                                                                  ImageEditorTool effectiveTool);

// The clone stamp's ghost of its source, placed in view points: the source
// canvas is drawn into `imageRect` under `transform` (which flips, scales
// and rotates about `referencePoint`), clipped to `clipRect` and, when
// brush clipping is on, to the ellipse in `brushClipRect`.
struct ImageEditorCloneStampSourceOverlayContent {
    ImageEditorCloneStampOverlayPreview preview;
    QRectF imageRect;
    QPointF referencePoint;
    QRectF clipRect;
    std::optional<QRectF> brushClipRect;

    // Shown for the clone stamp while the pointer is over the canvas and the
    // tool is not picking its source.
    static std::optional<ImageEditorCloneStampSourceOverlayContent> make(ImageEditorViewModel& viewModel,
                                                                         const ImageEditorViewState& state,
                                                                         ImageEditorTool effectiveTool,
                                                                         QSizeF viewSize);
    // Translate to the reference, rotate, scale (negated by the flips),
    // translate back.
    [[nodiscard]] QTransform transform() const;
};

// The source indicator in view points: the footprint ellipse (not rotated),
// the rotation tick above its centre, the crosshair and the connector.
struct ImageEditorSampledBrushSourceIndicatorContent {
    QPointF center;
    QSizeF footprintSize;
    double tickLength = 5;
    double tickLift = 3;
    double rotationDegrees = 0;
    std::optional<ImageEditorSampledBrushOverlayGeometry::Connector> connector; // view points

    static std::optional<ImageEditorSampledBrushSourceIndicatorContent> make(const ImageEditorViewModel& viewModel,
                                                                             const ImageEditorViewState& state,
                                                                             ImageEditorTool effectiveTool,
                                                                             QSizeF viewSize);
    // The tick as a 1-point-wide rect centred on the centre before rotation:
    // pointing up from it by `tickLift`.
    [[nodiscard]] QRectF unrotatedTickRect() const;
};

} // namespace nilt
