#pragma once

#include <QPointF>

#include <optional>

namespace nilt {

// The source marks of the clone stamp and the healing brush, in image units:
// where the brush reads, how large its footprint is there (the destination
// diameter divided by the source scale), the source rotation, and while a
// stroke runs, where it paints.
struct ImageEditorSampledBrushOverlayGeometry {
    QPointF sourcePoint;
    std::optional<QPointF> destinationPoint; // none between strokes and while picking
    double diameter = 1;
    std::optional<double> sourceHeight;
    double sourceRotationDegrees = 0;
    std::optional<double> destinationDiameter;

    // The rings for a brush of `brushDiameter` (scaled by the pressure when
    // it controls size, at least 1) whose source is scaled and turned as
    // given. Between strokes, while only the source is asked for, or
    // without a current sample or destination, the source ring sits at
    // the fallback source point and there is no destination ring. A larger
    // scale reads a smaller area, so the source ring shrinks; a scale that
    // is not finite counts as 1, and none is taken below 0.01.
    [[nodiscard]] static ImageEditorSampledBrushOverlayGeometry
    make(std::optional<QPointF> samplePoint, std::optional<QPointF> destination, QPointF fallbackSourcePoint,
         double brushDiameter, double horizontalScale, double verticalScale, double rotationDegrees,
         std::optional<double> pressure, double pressureSensitivity, bool pressureControlsSize, bool showsSourceOnly);

    // The dashed line between the source footprint and the brush.
    struct Connector {
        QPointF start;
        QPointF end;
    };

    // From the edge of the source ellipse (axis aligned, half-axes at least
    // 1e-4) to the edge of the brush circle, along the line between their
    // centres; nothing without a destination, at zero distance, or when the
    // two touch or overlap.
    [[nodiscard]] std::optional<Connector> connector() const;
};

} // namespace nilt
