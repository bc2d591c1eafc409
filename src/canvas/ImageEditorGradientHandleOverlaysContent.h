#pragma once

#include "document/ImageEditorTool.h"
#include "platform/RGBAColor.h"
#include "vector/ImageEditorShapeGradientHandle.h"

#include <QPointF>
#include <QRectF>

#include <optional>
#include <variant>
#include <vector>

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
    // An inner colour stop or a midpoint, in view points on the axis.
    struct Stop {
        int index = 0;
        QPointF point;
        RGBAColor color;
    };
    struct Midpoint {
        int lowerStopIndex = 0;
        double midpoint = 0.5;
        QPointF point;
    };
    std::optional<Linear> linear;
    std::optional<Radial> radial;
    std::vector<Stop> stops;
    std::vector<Midpoint> midpoints;
    // The end handles of the style shown can be edited; stops and midpoints
    // of any style.
    bool canEditHandles = false;
    bool canEditStops = false;
    // A double click on the axis can add a stop (editable, under 16 stops).
    bool axisTakesInput = false;
};

// What a press on the shape gradient editor lands on, top of the stack
// first.
struct ImageEditorShapeGradientHandleTarget {
    struct Axis {
        friend bool operator==(const Axis&, const Axis&) = default;
    };
    struct StopHandle {
        int index = 0;
        friend bool operator==(const StopHandle&, const StopHandle&) = default;
    };
    struct MidpointHandle {
        int lowerStopIndex = 0;
        friend bool operator==(const MidpointHandle&, const MidpointHandle&) = default;
    };
    std::variant<ImageEditorShapeGradientHandle, ImageEditorShapeRadialGradientHandle, StopHandle, MidpointHandle, Axis>
        value;
    friend bool operator==(const ImageEditorShapeGradientHandleTarget&,
                           const ImageEditorShapeGradientHandleTarget&) = default;
};

struct ImageEditorGradientOverlayHandlesContent {
    QPointF axisStart;
    QPointF axisEnd;
    QPointF center;
    // Stops sit beside the axis (20 points for the ends, 14 for the others,
    // on the right seen from start to end), midpoints 14 points on the
    // other side; `point` is where the handle is drawn.
    struct Stop {
        int index = 0;
        QPointF point;
        RGBAColor color;
        bool isEndpoint = false;
        double position = 0;
    };
    struct Midpoint {
        int lowerStopIndex = 0;
        double midpoint = 0.5;
        QPointF point;
    };
    std::vector<Stop> stops;
    std::vector<Midpoint> midpoints;
    bool isEditable = false;
    bool axisTakesInput = false;
};

// What a press on the Gradient Overlay editor lands on.
struct ImageEditorGradientOverlayHandleTarget {
    struct Center {
        friend bool operator==(const Center&, const Center&) = default;
    };
    struct AxisHandle {
        friend bool operator==(const AxisHandle&, const AxisHandle&) = default;
    };
    struct Axis {
        friend bool operator==(const Axis&, const Axis&) = default;
    };
    struct StopHandle {
        int index = 0;
        bool isEndpoint = false;
        friend bool operator==(const StopHandle&, const StopHandle&) = default;
    };
    struct MidpointHandle {
        int lowerStopIndex = 0;
        friend bool operator==(const MidpointHandle&, const MidpointHandle&) = default;
    };
    std::variant<Center, AxisHandle, StopHandle, MidpointHandle, Axis> value;
    friend bool operator==(const ImageEditorGradientOverlayHandleTarget&,
                           const ImageEditorGradientOverlayHandleTarget&) = default;
};

namespace ImageEditorGradientHandleOverlaysGeometry {

// Only with the move tool and extras shown.
std::optional<ImageEditorShapeGradientHandlesContent>
shapeGradientHandles(const ImageEditorViewModel& viewModel, ImageEditorTool effectiveTool, const QRectF& canvasRect);
// The handle under a view point: the end (or radius) handle, the start (or
// centre) handle, stops and midpoints from the last drawn down, then the
// axis band while it takes input. Handles keep their hit areas when they
// cannot be edited (the view model refuses the drag instead).
std::optional<ImageEditorShapeGradientHandleTarget>
shapeGradientHandleHit(const ImageEditorShapeGradientHandlesContent& content, QPointF viewPoint);

// Only on the tools tab (the components tab works with the move tool but
// never edits effects), with the move tool, extras shown and an overlay to
// edit.
std::optional<ImageEditorGradientOverlayHandlesContent>
gradientOverlayHandles(const ImageEditorViewModel& viewModel, ImageEditorTool effectiveTool, const QRectF& canvasRect);

// Where a stop or midpoint handle is drawn: its axis point moved sideways
// off the axis from S to E by `offset` points (positive: the stops' side).
QPointF besideAxis(QPointF point, QPointF axisStart, QPointF axisEnd, double offset);

// The handle under a view point: end stops first (they stack above all),
// then the centre, the axis handle, midpoints and inner stops from the last
// drawn down, and the axis band while it takes input. Nothing takes input
// while the overlay cannot be edited.
std::optional<ImageEditorGradientOverlayHandleTarget>
gradientOverlayHandleHit(const ImageEditorGradientOverlayHandlesContent& content, QPointF viewPoint);

} // namespace ImageEditorGradientHandleOverlaysGeometry

} // namespace nilt
