#pragma once

#include "document/ImageEditorShapeContent.h"
#include "formats/psd/PSDLayerRecord.h"

#include <QByteArrayView>
#include <QRectF>
#include <QSizeF>

#include <optional>

// Vector masks and shape outlines: the path records of vmsk / vsms blocks.
namespace nilt::PSDVectorMask {

// The closed subpaths of a vmsk or vsms block with coordinates left as
// stored fractions. Nothing for a wrong version, an open subpath, a broken
// record sequence or a block that ends inside a subpath. Never raises.
std::optional<PSDVectorMaskInfo> readVectorMaskPath(QByteArrayView block);

// The 8.24 fixed-point number at `offset` of `bytes` (which must hold it).
double readFixedPoint(QByteArrayView bytes, qint64 offset);

// The components of a mask (a subpath with an operation and the ones
// continuing it) that the file fills by the non-zero rule where the shape
// model's even-odd rule would fill them otherwise (a star of one crossing
// subpath, subpaths overlapping in one direction), with the fractions
// times `referenceSize`. shapeContent() gives each the outline of what the
// file fills, its curves as straight sides, so that it draws the same.
[[nodiscard]] qint64 nonZeroFillsRedrawn(const PSDVectorMaskInfo& info, QSizeF referenceSize);

// The path shape of a vector mask for a layer at `layerFrame`: the stored
// fractions times `referenceSize` (the canvas, which is what peers store
// them against), moved into the layer's own pixels. A mask without
// subpaths but with a known initial fill is the layer's whole rectangle.
std::optional<ImageEditorShapeContent> shapeContent(const PSDVectorMaskInfo* info, QSizeF referenceSize,
                                                    QRectF layerFrame);

// `fitted`, the path `source` sanitized for a layer's bitmap, with the
// finite coordinates of `source`'s anchors and controls back in place. The
// format places a path against the document, so it may reach past the
// layer's pixels, and readers of the file draw it there: pulled onto the
// layer's border it would draw another shape.
[[nodiscard]] ImageEditorShapeContent withSourceAnchors(const ImageEditorShapeContent& fitted,
                                                        const ImageEditorShapeContent& source);

} // namespace nilt::PSDVectorMask
