#pragma once

#include <QPointF>
#include <QSizeF>

#include <cstdint>
#include <vector>

namespace nilt {

struct ImageEditorSelection;

// One straight piece of a selection outline.
struct ImageEditorSelectionEdgeSegment {
    QPointF start;
    QPointF end;

    // Coordinates compared exactly (QPointF's own comparison is fuzzy).
    friend bool operator==(const ImageEditorSelectionEdgeSegment& a, const ImageEditorSelectionEdgeSegment& b)
    {
        return a.start.x() == b.start.x() && a.start.y() == b.start.y() && a.end.x() == b.end.x()
               && a.end.y() == b.end.y();
    }
};

// The outline of a selection that the canvas draws as marching ants: closed
// or open polylines in canvas coordinates (origin top left, y down). A pure
// function of the selection and the canvas size.
struct ImageEditorSelectionEdgeGeometry {
    std::vector<std::vector<QPointF>> contours;

    // A well-formed raster mask is traced along the pixel grid, each loop
    // reduced to its corners and scaled from mask pixels to the canvas; the
    // selected area lies on the right of every traced step (y down). Any
    // other selection gives its own points as one contour (none for fewer
    // than two points), closed when it is a polygon or has exactly four
    // points, after the canvas rectangle when it is inverted.
    static ImageEditorSelectionEdgeGeometry make(const ImageEditorSelection& selection, QSizeF canvasSize);
    // The raster masks `make` traced on the calling thread so far: what
    // installing selections cost the window's own thread, for tests.
    [[nodiscard]] static std::int64_t rasterMasksTracedHere();

    // Every point moved by (dx, dy); the contour structure kept.
    [[nodiscard]] ImageEditorSelectionEdgeGeometry translated(double dx, double dy) const;
    // One segment per pair of consecutive points, contours in order.
    [[nodiscard]] std::vector<ImageEditorSelectionEdgeSegment> segments() const;

    // Same contours, same points in the same order, coordinates exactly equal
    // (a NaN never is).
    friend bool operator==(const ImageEditorSelectionEdgeGeometry& a, const ImageEditorSelectionEdgeGeometry& b);
};

} // namespace nilt
