#pragma once

#include "formats/svg/NiltEditableSVGImport.h"
#include "formats/svg/NiltSVGNumbers.h"

#include <QByteArrayView>
#include <QStringView>

#include <optional>

namespace nilt::NiltEditableSVGImporter {

// One editable shape from the bytes of a small, plain SVG file, or nothing.
// A path, rectangle, circle, ellipse, line, polyline or polygon is read, with
// its presentation from attributes, style attributes, inheritance and style
// sheets in a strict CSS subset. Everything the shape model cannot hold
// refuses the whole file: scripts, animation, foreign objects, document type
// and entity declarations, linked or unsupported style sheets, transforms,
// clipping, masks, filters, more than one drawable element, and a viewport
// that does not scale uniformly. Pure; any thread.
std::optional<NiltEditableSVGImport> importDocument(QByteArrayView data);

// The estimated cost of drawing a path content on a layer of `size`
// (pathDrawingCostPerCell's units); 0 for other kinds.
[[nodiscard]] double pathDrawingCost(const ImageEditorShapeContent& content, QSizeF size);

} // namespace nilt::NiltEditableSVGImporter
