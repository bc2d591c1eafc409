#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QUuid>

#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorViewState;

// Where the in-canvas text editor sits and how big it is, in view points.
struct ImageEditorCanvasTextEditorPlacement {
    double displayScale = 1; // view points per document pixel
    QSizeF boxSize;
    QPointF viewOrigin; // the editing origin on screen: the box's top-left corner
    // The centre of the editor's stack: the origin plus half the box. The
    // button row under the box is not counted.
    QPointF stackCenter;
};

namespace ImageEditorCanvasTextOverlaysGeometry {

inline constexpr double stackSpacing = 4;
inline constexpr double markerSide = 11;
inline constexpr double markerInset = 8;

// View points per document pixel at this zoom.
double displayScale(const QRectF& canvasRect, QSizeF canvasSize);

// The editor box for a scale: an explicit editing frame at its size (24 at
// least); an edited layer at its frame's size (160 × 64 at least); new text
// at the text tool's box width (240 at least) by 72 pixels (160 × 64 at
// least). A NaN product falls back to the row's minimum.
QSizeF editorBoxSize(double scale, const std::optional<QRectF>& editingFrame, const std::optional<QRectF>& layerFrame,
                     double textBoxWidth);

// Nothing unless a text edit is open.
std::optional<ImageEditorCanvasTextEditorPlacement>
editorPlacement(const ImageEditorViewModel& viewModel, const ImageEditorViewState& state, const QRectF& canvasRect);

// The marker's centre at the lower right corner of the transform box on
// screen.
QPointF overflowMarkerCenter(const QRectF& screenBox);

} // namespace ImageEditorCanvasTextOverlaysGeometry

} // namespace nilt
