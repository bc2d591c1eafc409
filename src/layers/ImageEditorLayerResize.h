#pragma once

#include "styles/ImageEditorLayerResizeHandle.h"

#include <QPointF>
#include <QRectF>

namespace nilt {

class ImageEditorViewModel;

// The rectangle a handle drag asks the layers to fill, from the frame at the
// drag's start (never the previous step, so nothing drifts). Handles are
// named with y growing upwards here: `top…` moves the maximum-y edge; the
// canvas swaps the rows before it calls. Sides never drop below 4.
namespace ImageEditorLayerResizeGeometry {

inline constexpr double minimumSide = 4;

QRectF resizedRect(const QRectF& frame, ImageEditorLayerResizeHandle handle, QPointF point, bool preservesAspectRatio,
                   bool fromCenter);

} // namespace ImageEditorLayerResizeGeometry

// The on-canvas resize of the selected layers: one undo step per drag, each
// step scaling the frames the layers had at the start into the new box.
// Begin refuses with "layerLocked" when the layers cannot be transformed.
void beginLayerResize(ImageEditorViewModel& viewModel);
void updateLayerResize(ImageEditorViewModel& viewModel, ImageEditorLayerResizeHandle handle, QPointF point,
                       bool preservesAspectRatio, bool fromCenter);

// One step of the drag: the layers' start frames mapped from the start box
// onto `rect`, their masks redrawn from the drag's start (a group's linked
// masks left to the release where the canvas draws the group apart). True
// when a frame changed; false, leaving the previous step, when a layer
// cannot be redrawn.
bool applyLayerResize(ImageEditorViewModel& viewModel, const QRectF& rect, const QRectF& start);
// The drag's release: finishLayerResize, but where the canvas drew a group
// scaled whole, its linked masks, left as they were by the steps, are
// mapped on a worker while the drag's last picture stands, and the drag
// ends as they land (taken back if they cannot be made).
void releaseLayerResize(ImageEditorViewModel& viewModel);
// One step of a paragraph text box drag: the box takes `rect` (less the
// text inset), the type keeps its size. False for a move under 0.1 point.
bool applyTextBoxResize(ImageEditorViewModel& viewModel, const QRectF& rect);

// The handle the view model is given for a handle on screen: y grows
// downwards on the canvas, so the rows swap.
ImageEditorLayerResizeHandle verticallyMirrored(ImageEditorLayerResizeHandle handle);

} // namespace nilt
