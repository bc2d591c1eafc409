#pragma once

#include "editor/export/ImageEditorExportPreview.h"

#include <QPointF>
#include <QSizeF>

#include <optional>

namespace nilt {

// The measurement guide between the two selected pinned samples, in view
// points of the displayed image, and where its labels may stand.
struct ImageEditorPreviewSampleMeasurementGuide {
    ImageEditorPreviewSampleMeasurement measurement;
    QPointF fromCenter;
    QPointF toCenter;

    static std::optional<ImageEditorPreviewSampleMeasurementGuide>
    make(const ImageEditorPreviewSampleMeasurementSelection& selection,
         const std::vector<ImageEditorPreviewPinnedSample>& entries, QSizeF displaySize, QSizeF imageSize);

    [[nodiscard]] QPointF midpoint() const { return (fromCenter + toCenter) / 2; }
    [[nodiscard]] QPointF elbow() const { return QPointF(toCenter.x(), fromCenter.y()); }
    [[nodiscard]] QPointF deltaXLegMidpoint() const
    {
        return QPointF((fromCenter.x() + toCenter.x()) / 2, fromCenter.y());
    }
    [[nodiscard]] QPointF deltaYLegMidpoint() const
    {
        return QPointF(toCenter.x(), (fromCenter.y() + toCenter.y()) / 2);
    }
    [[nodiscard]] bool showsComponentLegs() const { return measurement.deltaX != 0 && measurement.deltaY != 0; }
    [[nodiscard]] std::optional<QPointF> distanceLabelPosition() const;
    [[nodiscard]] std::optional<QPointF> deltaXLabelPosition() const;
    [[nodiscard]] std::optional<QPointF> deltaYLabelPosition() const;
};

// Which marker one drag grabbed, worked out at its first event.
struct ImageEditorPreviewMarkerDragTarget {
    std::optional<int> number;
    bool didResolve = false;
    std::optional<QPointF> startLocation;

    std::optional<int> resolve(const ImageEditorPreviewPinnedSamples& samples, QPointF location, QSizeF displaySize,
                               QSizeF imageSize);
    void reset() { *this = {}; }
    friend bool operator==(const ImageEditorPreviewMarkerDragTarget&,
                           const ImageEditorPreviewMarkerDragTarget&) = default;
};

namespace ImageEditorPreviewMarkerModifierFlags {
// Shift and Alt (the option key) only.
Qt::KeyboardModifiers relevantFlags(Qt::KeyboardModifiers flags);
} // namespace ImageEditorPreviewMarkerModifierFlags

namespace ImageEditorPreviewMarkerDragConstraint {
// With Shift, a measurement endpoint moves along the other endpoint's row
// (ties included) or column, whichever the pointer is farther along.
QPointF constrainedLocation(int draggedNumber, const ImageEditorPreviewSampleMeasurementSelection& selection,
                            const std::vector<ImageEditorPreviewPinnedSample>& entries, QPointF proposed,
                            QSizeF displaySize, QSizeF imageSize, Qt::KeyboardModifiers flags);
} // namespace ImageEditorPreviewMarkerDragConstraint

// What a click on the image does: pin a sample where no marker was hit,
// remove the hit marker with Alt, else make it the measurement's end.
struct ImageEditorPreviewMarkerTapAction {
    enum class Kind { pinSample, selectDestination, remove };
    Kind kind = Kind::pinSample;
    int number = 0;

    static ImageEditorPreviewMarkerTapAction resolve(std::optional<int> hitNumber, Qt::KeyboardModifiers flags);
    friend bool operator==(const ImageEditorPreviewMarkerTapAction&,
                           const ImageEditorPreviewMarkerTapAction&) = default;
};

namespace ImageEditorPreviewMarkerCursor {
enum class Cursor { arrow, moveTool, colorSamplerRemove };
Cursor cursor(std::optional<int> hoveredNumber, std::optional<int> draggedNumber, Qt::KeyboardModifiers flags);
} // namespace ImageEditorPreviewMarkerCursor

} // namespace nilt
