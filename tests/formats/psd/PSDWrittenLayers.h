#pragma once

#include "document/ImageEditorLayer.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

// Layers as the editor's tools make them, for the tests that write them
// out and read or composite them again.
namespace nilt::test::psd {

// A layer of one colour over `frame`.
ImageEditorLayer solidPixelLayer(const QString& name, QRect frame, QColor color);
// Two lines of text as the text tool places them, 4 px inside the layer:
// point text measured to fit, or box text of `box` (wrapping at its width).
ImageEditorLayer twoLinePointText(const QString& name, QPointF at);
ImageEditorLayer twoLineBoxText(const QString& name, QPointF at, QSizeF box);
// A filled shape with a 3 px stroke of the given alignment.
ImageEditorLayer strokedShape(const QString& name, ImageEditorShapeKind kind, ImageEditorStrokePosition position,
                              const QRectF& frame);
// A triangle, as a path kind shape's anchors or a vector mask.
ImageEditorShapeContent triangle(QSizeF size);

// The pixels of two images of one size whose channels differ by more than
// `tolerance`; -1 when the sizes differ.
int differingPixels(const QImage& a, const QImage& b, int tolerance);
// The largest difference of any channel between two images of one size,
// premultiplied, so that nearly clear pixels count by what they show; 256
// when the sizes differ.
int largestDifference(const QImage& a, const QImage& b);

} // namespace nilt::test::psd
