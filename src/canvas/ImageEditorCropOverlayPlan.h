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
    // The box's dashed outline (rectOutlineDashes), `outlineDash` on and
    // `outlineGap` off, each stroked `outlineWidth` wide with flat ends and
    // mitred corners.
    std::vector<QPolygonF> outlineDashes;
    std::vector<ImageEditorCropGuideSegment> guides; // view coordinates
    std::vector<std::pair<ImageEditorCropHandle, QRectF>> handles;

    // The handles' side at every zoom.
    static constexpr double handleSide = 8;
    static constexpr double outlineWidth = 1.5;
    static constexpr double outlineDash = 6;
    static constexpr double outlineGap = 4;

    // Nothing while no crop is pending. `cropViewRect` is the pending box
    // mapped to the view, `canvasViewRect` the displayed canvas.
    static std::optional<ImageEditorCropOverlayPlan> make(const ImageEditorViewState& state,
                                                          const QRectF& canvasViewRect, const QRectF& cropViewRect);
};

} // namespace nilt
