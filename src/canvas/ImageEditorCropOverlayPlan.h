#pragma once

#include "canvas/crop/ImageEditorCropGuideSegment.h"
#include "canvas/crop/ImageEditorCropHandle.h"
#include "platform/RGBAColor.h"

#include <QPolygonF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <utility>
#include <vector>

namespace nilt {

struct ImageEditorViewState;

// What the crop overlay draws for a pending crop, in view points: the shield
// over the canvas outside the box, the box, its guides and its handles.
struct ImageEditorCropOverlayPlan {
    std::vector<QRectF> shieldRects;
    RGBAColor shieldColor; // with the shield's opacity as alpha
    QRectF box;
    // The box's dashed outline, `outlineDash` on and `outlineGap` off, from
    // its top left corner round to the right, as Qt dashes a rectangle
    // drawn with a dashed pen: a dash over a corner bends round it. Each
    // stroked `outlineWidth` wide with flat ends and mitred corners.
    std::vector<QPolygonF> outlineDashes;
    std::vector<ImageEditorCropGuideSegment> guides; // view coordinates
    std::vector<std::pair<ImageEditorCropHandle, QRectF>> handles;

    // The handles' side at every zoom.
    static constexpr double handleSide = 8;
    static constexpr double outlineWidth = 1.5;
    static constexpr double outlineDash = 6;
    static constexpr double outlineGap = 4;

    // The dashes of `box`'s outline laid as `outlineDashes` are.
    [[nodiscard]] static std::vector<QPolygonF> dashesAround(const QRectF& box, double on, double off);

    // Nothing while no crop is pending. `cropViewRect` is the pending box
    // mapped to the view, `canvasViewRect` the displayed canvas.
    static std::optional<ImageEditorCropOverlayPlan> make(const ImageEditorViewState& state,
                                                          const QRectF& canvasViewRect, const QRectF& cropViewRect);
};

} // namespace nilt
