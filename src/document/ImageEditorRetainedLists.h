#pragma once

#include "document/ImageEditorDocumentLayers.h"

#include <cstddef>

namespace nilt {

// How many of `layers` retaining a document of them would walk (and copy,
// when the history holds no copy of a layer's record): none when the
// history holds what it retained of the list, those of a range when the
// list was made from one it holds but for that range, all of them when
// the list arrived whole (a document assigned at once).
[[nodiscard]] std::size_t layersRetainingWalks(const ImageEditorDocumentLayers& layers);

} // namespace nilt
