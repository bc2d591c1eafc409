#pragma once

#include "document/ImageEditorDocument.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace nilt {

// The group at `groupIndex` and every layer it encloses, through its
// groups' members, the group first and the rest in the order found: each
// gathered by position through the id table, since a set of a large
// group's ids looked up again cost the Layer menu's opening more than the
// rest of its checks.
[[nodiscard]] std::vector<std::size_t> groupAndEnclosedLayerIndices(const ImageEditorDocumentLayers& layers,
                                                                    std::size_t groupIndex);

// Whether the group at `index`, composited alone as its transparency
// selection draws it, has a pixel whose alpha passes `threshold`, where the
// layers' records and pixels answer that without compositing it: nothing
// when only the composite can tell. It is false when nothing in the group
// is shown, and true when a shown pixel layer drawn as it is, with nothing
// around it thinning or hiding it, has such a pixel on the canvas while
// everything else the group shows is laid over in the normal mode (which
// never lowers an alpha). What reads or replaces what lies beneath (another
// blend mode, an adjustment or filter layer, a backdrop blur) leaves it to
// the composite.
[[nodiscard]] std::optional<bool> groupSurelyHasPixelAbove(int threshold, const ImageEditorDocument& document,
                                                           std::size_t index);

} // namespace nilt
