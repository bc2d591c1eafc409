#pragma once

#include <QSizeF>

#include <vector>

namespace nilt {

// The lines of the document grid in document pixels. The last line of each
// axis sits exactly on the canvas edge, so a side that is not a multiple of
// the step ends in a narrower cell rather than a line off the canvas.
namespace ImageEditorDocumentGridGeometry {

struct Line {
    double position = 0; // x of a vertical line, y of a horizontal one
    bool isMajor = false; // every fourth line, counting from the first

    friend bool operator==(const Line&, const Line&) = default;
};

// The grid spacing held to 4 ... 512 pixels (a spacing that is not a number
// counts as 512).
double step(double gridSpacing);

// The lines across one canvas side of `length` pixels: i × step for
// i = 0 ... ceil(length / step), the last held to the length. A side of 0
// or less still has the line at 0.
std::vector<Line> lines(double length, double step);

} // namespace ImageEditorDocumentGridGeometry

} // namespace nilt
