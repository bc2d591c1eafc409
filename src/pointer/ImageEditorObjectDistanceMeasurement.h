#pragma once

#include "document/ImageEditorTool.h"
#include "editor/components/NiltLeftSidebarTab.h"
#include "editor/pointer/ImageEditorSpacingGuide.h"

#include <QPointF>
#include <QRectF>
#include <Qt>

#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// The distance readout: with Option held over the canvas, short measured
// lines from the selection to the object under the pointer, or to the
// canvas edges when nothing is there. The lines are spacing guides, so the
// canvas draws them like the spacing guides of a snapping move.

namespace ImageEditorObjectDistanceInspectionPolicy {
// Option held and no canvas interaction under way, with the components tab
// shown or the move tool selected.
bool isActive(NiltLeftSidebarTab sidebarTab, ImageEditorTool tool, Qt::KeyboardModifiers modifiers,
              bool isCanvasInteractionInProgress);
} // namespace ImageEditorObjectDistanceInspectionPolicy

namespace ImageEditorObjectDistanceInspectionTargetResolver {
// The hovered box when it is finite and not degenerate; without one, the
// canvas. A degenerate hovered box gives nothing rather than the canvas.
std::optional<QRectF> targetRect(const std::optional<QRectF>& hoveredRect, double canvasWidth, double canvasHeight);
} // namespace ImageEditorObjectDistanceInspectionTargetResolver

namespace ImageEditorObjectDistanceMeasurement {
// The gaps between two boxes: the four insets when one contains the other,
// else a line along x where they lie apart in x and one along y where they
// lie apart in y (boxes that overlap on both axes give none).
std::vector<ImageEditorSpacingGuide> measurements(const QRectF& source, const QRectF& target);
// From the inner box's sides to the outer box's, left, right, top, bottom.
std::vector<ImageEditorSpacingGuide> insetMeasurements(const QRectF& outer, const QRectF& inner);
} // namespace ImageEditorObjectDistanceMeasurement

// The readout's lines at a document point: from the selected layers' bounds
// to the unselected object the move tool would pick there, or to the canvas.
// Empty without a selection.
std::vector<ImageEditorSpacingGuide> hoverDistanceMeasurements(const ImageEditorViewModel& viewModel, QPointF point);

} // namespace nilt
