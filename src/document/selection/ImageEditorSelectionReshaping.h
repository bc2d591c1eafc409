#pragma once

#include "document/ImageEditorSelection.h"

#include <QRectF>
#include <QSizeF>
#include <QtGlobal>

#include <optional>

// The mask operations applied to a whole selection at the canvas pixel size.
// Each result is a raster selection over the bounds of what is left (not
// inverted: an inverted selection's complement is already in its mask), or
// nothing when nothing is left.
namespace nilt {

// Expand, contract, feather, border and smooth leave the selection as it is
// for a radius or width not above 0, or when it cannot be worked on (a
// contraction that leaves nothing still gives nothing).
std::optional<ImageEditorSelection> expanded(const ImageEditorSelection& selection, qint64 radius, QSizeF canvasSize);
std::optional<ImageEditorSelection> contracted(const ImageEditorSelection& selection, qint64 radius, QSizeF canvasSize);
std::optional<ImageEditorSelection> feathered(const ImageEditorSelection& selection, qint64 radius, QSizeF canvasSize);
std::optional<ImageEditorSelection> bordered(const ImageEditorSelection& selection, qint64 width, QSizeF canvasSize);
std::optional<ImageEditorSelection> smoothed(const ImageEditorSelection& selection, qint64 radius, QSizeF canvasSize);
std::optional<ImageEditorSelection> holesFilled(const ImageEditorSelection& selection, QSizeF canvasSize);
std::optional<ImageEditorSelection> speckleRemoved(const ImageEditorSelection& selection, qint64 threshold,
                                                   QSizeF canvasSize);
// Unchanged for a move of at most 0.01 on both axes; nothing for a move of
// a whole canvas side or more, or a non-finite input.
std::optional<ImageEditorSelection> translated(const ImageEditorSelection& selection, double dx, double dy,
                                               QSizeF canvasSize);
std::optional<ImageEditorSelection> flipped(const ImageEditorSelection& selection, bool horizontal, QSizeF canvasSize);
std::optional<ImageEditorSelection> rotatedQuarterTurns(const ImageEditorSelection& selection, qint64 quarterTurns,
                                                        QSizeF canvasSize);

struct ImageEditorSelectionScaleGeometry {
    ImageEditorSelection selection;
    // The selected box before and after scaling, in canvas units; the
    // destination is not clipped to the canvas.
    QRectF sourceCanvasBounds;
    QRectF destinationCanvasBounds;
};
std::optional<ImageEditorSelectionScaleGeometry> scaleGeometry(const ImageEditorSelection& selection, double factor,
                                                               QSizeF canvasSize);
// The selection of scaleGeometry; unchanged for a factor not above 0.
std::optional<ImageEditorSelection> scaled(const ImageEditorSelection& selection, double factor, QSizeF canvasSize);
std::optional<ImageEditorSelection> fittedToCanvas(const ImageEditorSelection& selection, QSizeF canvasSize);

} // namespace nilt
