#pragma once

#include "formats/svg/NiltEditableSVGImport.h"
#include "formats/svg/NiltSVGElementTree.h"
#include "formats/svg/NiltSVGPresentation.h"

#include <optional>

namespace nilt::NiltEditableSVGImporter {

// The editable shape of one drawable element (path, rect, circle, ellipse,
// line, polyline, polygon) with its presentation, its coordinates scaled
// into pixels; nothing for an element the shape model cannot hold.
std::optional<NiltEditableSVGImport> importedShape(const Element& element, const Presentation& presentation,
                                                   double scale);

} // namespace nilt::NiltEditableSVGImporter
