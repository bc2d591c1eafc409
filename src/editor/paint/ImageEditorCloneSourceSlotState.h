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
        return !flipsHorizontally && !flipsVertically && horizontalScalePercent == 100 && verticalScalePercent == 100
               && rotationDegrees == 0;
    }

    // Clears both flips, sets both scales to 100 and the rotation to 0;
    // false, changing nothing, when the slot already has that transform.
    // The link, source point and aligned offset stay.
    bool resetTransform();
    // Both scales to the clamped value.
    void setUniformScalePercent(double percent);
    // Linked, the other axis follows so that the ratio between the two
    // stays, both kept in 25...400; unlinked, only this axis changes.
    void setHorizontalScalePercent(double percent);
    void setVerticalScalePercent(double percent);
    // The link first, when given; then both scales independently when both
    // are given (linking does not force equal scales), or the one given by
    // its own rule.
    void setScale(std::optional<double> horizontalPercent, std::optional<double> verticalPercent,
                  std::optional<bool> linked);
    // Clamped to -180...180; a value that is not finite sets 0.
    void setRotationDegrees(double degrees);

    // Clamped to 25...400; a value that is not finite gives 100.
    [[nodiscard]] static double clampedScalePercent(double percent);
    // The value for one axis of a linked pair whose other axis is `ratio`
    // times it, so that both stay inside 25...400.
    [[nodiscard]] static double linkedScalePercent(double requested, double ratio);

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

// The offset a sampled stroke reads at, from destination to source. Not
// aligned, every stroke starts at the source point again; aligned, the
// first stroke fixes the offset (the caller stores `nextAlignedOffset` in
// the slot) and later strokes keep it until the source is set again.
struct ImageEditorSampledBrushOffsetResolution {
    QSizeF canvasOffset{0, 0};
    std::optional<QSizeF> nextAlignedOffset;

    ImageEditorSampledBrushOffsetResolution() = default;
    ImageEditorSampledBrushOffsetResolution(QSizeF offset, std::optional<QSizeF> nextAligned)
        : canvasOffset(offset),
          nextAlignedOffset(nextAligned)
    {}
    ImageEditorSampledBrushOffsetResolution(bool isAligned, std::optional<QSizeF> storedAlignedOffset,
                                            QPointF sourcePoint, QPointF strokeStartPoint);

    [[nodiscard]] QPointF sourcePoint(QPointF destination) const
    {
        return destination + QPointF(canvasOffset.width(), canvasOffset.height());
    }

    friend bool operator==(const ImageEditorSampledBrushOffsetResolution& a,
                           const ImageEditorSampledBrushOffsetResolution& b)
    {
        const auto sameSize = [](QSizeF s, QSizeF t) { return s.width() == t.width() && s.height() == t.height(); };
        return sameSize(a.canvasOffset, b.canvasOffset)
               && a.nextAlignedOffset.has_value() == b.nextAlignedOffset.has_value()
               && (!a.nextAlignedOffset || sameSize(*a.nextAlignedOffset, *b.nextAlignedOffset));
    }
};

} // namespace nilt
