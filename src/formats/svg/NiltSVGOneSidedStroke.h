#pragma once

#include "document/styles/ImageEditorStrokePosition.h"
#include "formats/svg/NiltSVGElementTree.h"

#include <optional>
#include <vector>

namespace nilt::NiltEditableSVGImporter {

// SVG strokes are centred. Our writer gives a stroke on one side of its
// outline as a stroke of twice the width cut to that side: clipped to the
// outline for an inside stroke; masked off it, after an element of the fill
// alone, for an outside stroke. Each piece names the position in
// "data-nilt-stroke-position" and repeats the outline's geometry exactly.
struct OneSidedStroke {
    const Element* fill = nullptr; // the element whose geometry and fill are read
    const Element* stroke = nullptr; // the element of the doubled stroke (the fill itself for inside)
    ImageEditorStrokePosition position = ImageEditorStrokePosition::inside;
    // The clip or mask the stroke is cut by, whose own drawables are not
    // drawn: they only repeat the outline.
    const Element* cut = nullptr;
};

// The one-sided stroke the drawables make, when they are exactly the pieces
// our writer writes for one; nothing for anything else.
std::optional<OneSidedStroke> writersOneSidedStroke(const Element& root, const std::vector<const Element*>& drawables);

// The attribute that refers the stroke element to its cut.
[[nodiscard]] QString cutAttribute(ImageEditorStrokePosition position);

} // namespace nilt::NiltEditableSVGImporter
