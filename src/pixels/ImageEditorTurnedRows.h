#pragma once

#include <QPainterPath>
#include <QPointF>

#include <optional>
#include <vector>

namespace nilt {

// The rows QPainter's raster engine lays, without antialiasing, when it
// fills an image drawn through a transform: what ImageEditorSmoothTurn
// samples the source into.

// The pixels one row lays, both ends included; none where right < left.
struct TurnRowSpan {
    int left = 0;
    int right = -1;
};

// The rows a rectangle covers, given as its middle line from `a` to `b`
// and its thickness relative to that line's length, in a device of
// `width` x `height`: a pixel is in when its centre is. The engine takes
// this road for a transform that scales both ways alike or does not turn.
// Only rows [firstRow, endRow) are given (all of them by default), the
// first of them at index 0.
[[nodiscard]] std::vector<TurnRowSpan> turnedRectangleRows(QPointF a, QPointF b, double thickness, int width,
                                                           int height, int firstRow = 0, int endRow = -1);

// The rows a turned rectangle covers when its turn scales the two ways
// apart: the engine scan-converts its outline (`outline`, the rectangle's
// path already mapped to the device) with the odd-even rule. Nothing for an
// outline the engine would not take that road for.
[[nodiscard]] std::optional<std::vector<TurnRowSpan>> turnedOutlineRows(const QPainterPath& outline, int width,
                                                                        int height);

} // namespace nilt
