#pragma once

#include <QPointF>
#include <QSizeF>

#include <optional>

namespace nilt {

// One clone source slot: where it samples from and how the source is
// flipped, scaled and rotated. The editor keeps `slotCount` of them.
struct ImageEditorCloneSourceSlotState {
    std::optional<QPointF> sourcePoint;
    // The destination-to-source offset kept between strokes in aligned mode.
    std::optional<QSizeF> alignedCanvasOffset;
    bool flipsHorizontally = false;
    bool flipsVertically = false;
    double horizontalScalePercent = 100;
    double verticalScalePercent = 100;
    bool scalesLinked = true;
    double rotationDegrees = 0;

    static constexpr int slotCount = 5;
    static constexpr double minimumScalePercent = 25;
    static constexpr double maximumScalePercent = 400;
    static constexpr double minimumRotationDegrees = -180;
    static constexpr double maximumRotationDegrees = 180;

    // No flip, both scales exactly 100 and no rotation; `scalesLinked` plays
    // no part. A NaN scale is not 100, so such a slot has a transform.
    [[nodiscard]] bool hasIdentityTransform() const
    {
        return !flipsHorizontally && !flipsVertically && horizontalScalePercent == 100
            && verticalScalePercent == 100 && rotationDegrees == 0;
    }

    // Field by field, exactly (QPointF's own comparison is fuzzy).
    friend bool operator==(const ImageEditorCloneSourceSlotState& a, const ImageEditorCloneSourceSlotState& b)
    {
        const auto samePoint = [](const std::optional<QPointF>& p, const std::optional<QPointF>& q) {
            return p.has_value() == q.has_value() && (!p || (p->x() == q->x() && p->y() == q->y()));
        };
        const auto sameSize = [](const std::optional<QSizeF>& s, const std::optional<QSizeF>& t) {
            return s.has_value() == t.has_value() && (!s || (s->width() == t->width() && s->height() == t->height()));
        };
        return samePoint(a.sourcePoint, b.sourcePoint) && sameSize(a.alignedCanvasOffset, b.alignedCanvasOffset)
            && a.flipsHorizontally == b.flipsHorizontally && a.flipsVertically == b.flipsVertically
            && a.horizontalScalePercent == b.horizontalScalePercent
            && a.verticalScalePercent == b.verticalScalePercent && a.scalesLinked == b.scalesLinked
            && a.rotationDegrees == b.rotationDegrees;
    }
};

} // namespace nilt
