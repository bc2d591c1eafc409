#pragma once

#include "document/adjustments/ImageEditorCurveControlPoint.h"
#include "editor/panels/ImageEditorHistogramChannel.h"
#include "editor/panels/ImageEditorHistogramSummary.h"
#include "render/adjustments/ImageEditorCurvesAnchor.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QUuid>

#include <optional>
#include <variant>
#include <vector>

namespace nilt {

// The values one curve graph edits: the anchors' tone values and the custom
// points of one channel.
struct ImageEditorCurvesGraphCurve {
    double shadows = 0;
    double midtones = 0;
    double highlights = 0;
    std::vector<ImageEditorCurveControlPoint> points;

    friend bool operator==(const ImageEditorCurvesGraphCurve&, const ImageEditorCurvesGraphCurve&) = default;
};

// What a press lands on: an anchor handle, a custom point handle (by id), or
// the plot itself.
using ImageEditorCurvesGraphTarget = std::variant<std::monostate, ImageEditorCurvesAnchor, QUuid>;

// Where the curves graph draws and what its gestures do, in the graph's own
// coordinates (y down). Every edit goes through the curves mapping, so the
// rules on where points may go live there, not here.
namespace ImageEditorCurvesGraphGeometry {

inline constexpr double graphHeight = 122;
inline constexpr double handleDiameter = 13;
inline constexpr double hitAreaDiameter = 24;
// A click closer than this to a handle or farther than this from the curve
// adds no point.
inline constexpr double clickReach = 14;
// Moving |dx| + |dy| this far turns a click into a drag.
inline constexpr double clickSlop = 6;
inline constexpr int curveSegments = 96;

// Inset 10 left and right, 8 top and bottom, each side at least 1.
[[nodiscard]] QRectF plotRect(QSizeF graphSize);
// Input along x from the plot's left, output up from its bottom edge.
[[nodiscard]] QPointF position(const QRectF& plot, double input, double output);

[[nodiscard]] QPointF anchorPosition(const QRectF& plot, ImageEditorCurvesAnchor anchor,
                                     const ImageEditorCurvesGraphCurve& curve);
// The 97 vertices of the drawn curve, at the inputs i / 96.
[[nodiscard]] std::vector<QPointF> curvePolyline(const QRectF& plot, const ImageEditorCurvesGraphCurve& curve);
// One bar per bin standing on the plot's bottom edge; none without bins.
[[nodiscard]] std::vector<QRectF> histogramBars(const QRectF& plot, const ImageEditorHistogramSummary& summary,
                                                ImageEditorHistogramChannel channel);

// The topmost handle whose hit area holds the point: custom points above the
// anchors, later ones above earlier ones.
[[nodiscard]] ImageEditorCurvesGraphTarget targetAt(const QRectF& plot, const ImageEditorCurvesGraphCurve& curve,
                                                    QPointF location);

// The points after a gesture on the plot that began at `start` and moved by
// `translation`; nothing when it adds no point (a drag, near a handle,
// outside the plot, off the curve, or refused by the mapping). The new point
// takes the curve's own output at the click's input.
[[nodiscard]] std::optional<std::vector<ImageEditorCurveControlPoint>>
clickedPoints(const QRectF& plot, const ImageEditorCurvesGraphCurve& curve, QPointF start, QPointF translation);

// The anchor's tone value after a vertical drag from the tone value it had
// when the drag began; horizontal motion is ignored.
[[nodiscard]] double draggedAnchorValue(const QRectF& plot, ImageEditorCurvesAnchor anchor, double originValue,
                                        double translationY);
// The points after dragging one of them from `origin` (its input and output
// when the drag began) by a translation in graph points.
[[nodiscard]] std::vector<ImageEditorCurveControlPoint>
draggedPoints(const QRectF& plot, const std::vector<ImageEditorCurveControlPoint>& points, const QUuid& id,
              QPointF origin, QPointF translation);

// Accessibility: an anchor's output in whole percent, a step of 0.05 of its
// tone value (clamped), and a step of 0.05 of a point's output.
[[nodiscard]] qint64 anchorPercent(ImageEditorCurvesAnchor anchor, const ImageEditorCurvesGraphCurve& curve);
[[nodiscard]] double steppedAnchorValue(double value, int direction);
[[nodiscard]] std::vector<ImageEditorCurveControlPoint>
steppedPointOutput(const std::vector<ImageEditorCurveControlPoint>& points, const QUuid& id, int direction);

} // namespace ImageEditorCurvesGraphGeometry

} // namespace nilt
