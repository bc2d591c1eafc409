#pragma once

#include "document/ImageEditorLayer.h"
#include "document/ImageEditorPathAnchor.h"
#include "document/ImageEditorShapeContent.h"
#include "formats/psd/PSDVectorOrigin.h"

#include <QByteArray>
#include <QPainterPath>
#include <QSizeF>

#include <optional>
#include <vector>

// The vector mask block ("vmsk") of a layer record, and the closed outline
// it needs of a rectangle or ellipse shape. Pure; any thread.
namespace nilt::ImageEditorPSDCodec {

// The anchors of a path's single closed subpath; nothing for anything else.
[[nodiscard]] std::optional<std::vector<ImageEditorPathAnchor>> closedPathAnchors(const QPainterPath& path);

// A closed path shape outlining a shape layer's content: a path shape as it
// is, a rectangle or ellipse as its outline (its bitmap's edge) when the
// outline alone, a fill setting and a stroke with its alignment describe
// the layer; nothing otherwise.
[[nodiscard]] std::optional<ImageEditorShapeContent> vectorMaskShape(const ImageEditorShapeContent& shape,
                                                                     const ImageEditorLayer& layer);

// The live rectangle, rounded rectangle or ellipse that the outline of
// vectorMaskShape() was drawn from, on the canvas; nothing for paths and
// for outlines no live shape describes.
[[nodiscard]] std::optional<PSDVectorOrigin> vectorOrigin(const ImageEditorShapeContent& shape,
                                                          const ImageEditorLayer& layer);

// The vmsk payload of a layer: its own vector mask, else its shape's
// outline. Knots are fractions of the canvas (what readers of the format
// expect), placed through the layer's frame, below 0 or past 1 where the
// path reaches past the canvas, and held to the 8.24 fixed-point field's
// range. Nothing when the shape is not a closed path of 3 to 65,535
// anchors a subpath.
[[nodiscard]] std::optional<QByteArray> vectorMaskData(const ImageEditorLayer& layer, QSizeF canvas);

} // namespace nilt::ImageEditorPSDCodec
