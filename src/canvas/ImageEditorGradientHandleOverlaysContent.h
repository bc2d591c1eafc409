#pragma once

#include "document/ImageEditorTool.h"

#include <QPointF>
#include <QRectF>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// The on-canvas gradient editors of one redraw, mapped to view points. A
// shape's fill has one style, so at most one of the shape editors shows.
struct ImageEditorShapeGradientHandlesContent {
    struct Linear {
        QPointF start;
        QPointF end;
    };
    struct Radial {
        QPointF center;
        QPointF radius;
        QRectF boundary;
    };
    std::optional<Linear> linear;
    std::optional<Radial> radial;
};

struct ImageEditorGradientOverlayHandlesContent {
    QPointF axisStart;
    QPointF axisEnd;
    QPointF center;
};

namespace ImageEditorGradientHandleOverlaysGeometry {

// Only with the move tool and extras shown.
std::optional<ImageEditorShapeGradientHandlesContent> shapeGradientHandles(const ImageEditorViewModel& viewModel,
                                                                          ImageEditorTool effectiveTool,
                                                                          const QRectF& canvasRect);
// Only on the tools tab (the components tab works with the move tool but
// never edits effects), with the move tool, extras shown and an overlay to
// edit.
std::optional<ImageEditorGradientOverlayHandlesContent> gradientOverlayHandles(const ImageEditorViewModel& viewModel,
                                                                              ImageEditorTool effectiveTool,
                                                                              const QRectF& canvasRect);

} // namespace ImageEditorGradientHandleOverlaysGeometry

} // namespace nilt
