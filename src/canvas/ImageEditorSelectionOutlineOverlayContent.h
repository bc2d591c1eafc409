#pragma once

#include "document/ImageEditorTool.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <Qt>

#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorViewState;

// The outline the selection ants follow, in image coordinates: the committed
// selection (moved by a marquee drag of it, in whole pixel steps) or, when
// none is shown, the lasso being drawn. Nothing in quick mask mode, where
// the mask preview shows the selection instead.
struct ImageEditorSelectionOutlineOverlayContent {
    std::vector<std::vector<QPointF>> contours;
    QPointF displacement; // already applied to the committed outline

    // `modifiers` are the keys held while the view is built (Shift keeps a
    // moved selection on one axis).
    static std::optional<ImageEditorSelectionOutlineOverlayContent> make(const ImageEditorViewModel& viewModel,
                                                                         const ImageEditorViewState& state,
                                                                         ImageEditorTool effectiveTool,
                                                                         Qt::KeyboardModifiers modifiers);
};

namespace ImageEditorMarchingAnts {

inline constexpr double period = 0.72; // seconds for one full dash cycle
inline constexpr double patternLength = 9; // view points: dash 5, gap 4
inline constexpr double redrawInterval = 0.05;

// The contours mapped to view points as polylines ready to stroke. A traced
// outline has a point per pixel step, far more than the screen shows when
// zoomed out, and mostly off screen when zoomed in, and every point costs on
// each frame of the animation. So the polyline is simplified to within
// `tolerance` view points (a third of the ants' width: pixel steps smaller
// than that on screen become straight runs; each contour keeps its ends), and
// runs of segments wholly outside `visibleArea` are left out, the polyline
// resuming after them. Drawn, the result looks the same as the full outline.
std::vector<std::vector<QPointF>> viewPolylines(const std::vector<std::vector<QPointF>>& contours,
                                                const QRectF& canvasRect, QSizeF canvasSize, const QRectF& visibleArea,
                                                double tolerance = 0.5);

// The dashes of the polylines for a dash pattern starting `phase` into it
// (a stroke's dash phase; each polyline starts the pattern anew), each dash
// its own short polyline. Stroking the dashes one by one keeps the cost of
// an antialiased stroke to the dashes' own small areas, where one dashed
// stroke of a long outline costs as much as the area the outline encloses.
std::vector<std::vector<QPointF>> dashes(const std::vector<std::vector<QPointF>>& polylines, double phase,
                                         double dash = 5, double gap = 4);

// The dash phase of the white stroke at a wall-clock time (seconds since
// 2001-01-01): 0 up to 9 over each 0.72 s, 0 for a time that is not finite.
// The blue stroke runs half a pattern (4.5) behind it.
double phase(double time);

} // namespace ImageEditorMarchingAnts

} // namespace nilt
