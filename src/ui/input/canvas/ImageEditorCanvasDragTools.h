#pragma once

#include "document/ImageEditorTool.h"
#include "input/ImageEditorCanvasDragValue.h"

#include <QPointF>
#include <QSizeF>
#include <QUuid>
#include <Qt>

#include <optional>

namespace nilt {

class ImageEditorView;

// What one sample of the canvas drag means in the document, worked out once
// at the top of the changed and ended handlers and handed to the per-tool
// code below.
struct ImageEditorCanvasDragSample {
    ImageEditorCanvasDragValue value;
    QSizeF viewSize;
    ImageEditorTool tool = ImageEditorTool::move;
    std::optional<QPointF> point; // under the location; nothing off the canvas
    std::optional<QPointF> startPoint; // under the start location
    QPointF clampedPoint; // the location held on the canvas
    QPointF unclampedPoint;
    Qt::KeyboardModifiers liveFlags;
    double dragLength = 0; // view points

    [[nodiscard]] QSizeF translation() const { return value.translation(); }
};

[[nodiscard]] ImageEditorCanvasDragSample
makeCanvasDragSample(const ImageEditorView& view, const ImageEditorCanvasDragValue& value, QSizeF viewSize);

// --- drag operations shared by several tools --------------------------------
// Pans by the part of `translation` not applied yet.
void panCanvasByDragTranslation(ImageEditorView& view, QSizeF translation);
bool beginCropHandleDrag(ImageEditorView& view, QPointF startPoint, QSizeF viewSize);
void updateCropHandleDrag(ImageEditorView& view, QPointF point);
// The pinned colour sampler whose marker lies under a view point, the last
// placed first.
[[nodiscard]] std::optional<QUuid> colorSamplerUnderPointer(const ImageEditorView& view, QPointF location,
                                                            QSizeF viewSize);

// --- the move tool -------------------------------------------------------------
void moveToolDragChanged(ImageEditorView& view, const ImageEditorCanvasDragSample& sample);
void moveToolDragEnded(ImageEditorView& view, const ImageEditorCanvasDragSample& sample);
// Run before any per-tool release, whatever the tool.
void moveToolBoxSelectionEnded(ImageEditorView& view);
void moveToolCanvasSelectionEnded(ImageEditorView& view);

// --- the pen and the path selection tools -----------------------------------------
void penDragChanged(ImageEditorView& view, const ImageEditorCanvasDragSample& sample);
void pathSelectionDragChanged(ImageEditorView& view, const ImageEditorCanvasDragSample& sample);
void directSelectionDragChanged(ImageEditorView& view, const ImageEditorCanvasDragSample& sample);
void penDragEnded(ImageEditorView& view, const ImageEditorCanvasDragSample& sample);
void pathSelectionDragEnded(ImageEditorView& view, const ImageEditorCanvasDragSample& sample);
void directSelectionDragEnded(ImageEditorView& view, const ImageEditorCanvasDragSample& sample);

} // namespace nilt
