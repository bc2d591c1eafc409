#pragma once

#include <QPointF>
#include <QSizeF>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// The zoom and viewport model of the editor workspace. Main thread only; none
// of these records an undo step or a history entry. Every zoom they store is
// held within ImageEditorToolState::minimumZoom...maximumZoom, and every zoom
// change shows the tool rail.

// Ignores a non-finite value; leaves the pan offset alone, so the canvas
// scales about its centre.
void setZoom(ImageEditorViewModel& viewModel, double zoom);
void zoomIn(ImageEditorViewModel& viewModel);
void zoomOut(ImageEditorViewModel& viewModel);

// One change of a pinch gesture. The base zoom and offset are fixed at the
// first change and kept until endCanvasMagnify, so `magnification` is
// cumulative; the canvas point under `anchor` (viewport points) stays put.
void magnifyCanvas(ImageEditorViewModel& viewModel, double magnification, QPointF anchor, QSizeF viewportSize);
void endCanvasMagnify(ImageEditorViewModel& viewModel);

// The zoom showing one composite pixel per point, and the fit zoom (1);
// nothing when the composite or the viewport has no area.
std::optional<double> actualPixelsZoom(ImageEditorViewModel& viewModel, QSizeF viewportSize);
std::optional<double> fitOnScreenZoom(ImageEditorViewModel& viewModel, QSizeF viewportSize);
// Store the zoom and re-centre the canvas, or report the operation failed.
void zoomToActualPixels(ImageEditorViewModel& viewModel);
void zoomToFitOnScreen(ImageEditorViewModel& viewModel);

// The canvas reports its size; sub-point jitter (0.5 points or less on both
// sides) and unusable sizes are not stored.
void updateCanvasViewportSize(ImageEditorViewModel& viewModel, QSizeF size);
// Unbounded: the canvas may be panned out of sight.
void panCanvas(ImageEditorViewModel& viewModel, double dx, double dy);
// Pans so the canvas point (clamped into the canvas) sits at the viewport
// centre; the zoom stays.
void centerCanvasOnPoint(ImageEditorViewModel& viewModel, double x, double y);
// The canvas point shown at the viewport centre, clamped into the canvas;
// where pastes and drops place new content.
QPointF viewportCenterCanvasPoint(const ImageEditorViewModel& viewModel);
// The info readout's pixel: floored inside the canvas (half-open), none
// outside. Written only on a change.
void updatePointerLocation(ImageEditorViewModel& viewModel, std::optional<QPointF> canvasPoint);

} // namespace nilt
