#pragma once

#include "document/ImageEditorHotspot.h"
#include "document/ImageEditorSlice.h"

#include <QString>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// Whether a slice or hotspot could be made from the selection now: a
// selection with a non-empty rectangle on the canvas and room in the list.
bool canCreateSliceFromSelection(const ImageEditorViewModel& viewModel);
bool canCreateHotspotFromSelection(const ImageEditorViewModel& viewModel);

// A new slice over the selection's whole-pixel rectangle, appended and made
// the export slice. Nothing without a usable selection; at the limit also
// a status. A blank or absent name takes the first free default name.
std::optional<ImageEditorSlice> createSliceFromSelection(ImageEditorViewModel& viewModel,
                                                         const std::optional<QString>& name);
// The same for a hotspot, which becomes the selected one; its link is free
// text, trimmed and cut.
std::optional<ImageEditorHotspot> createHotspotFromSelection(ImageEditorViewModel& viewModel,
                                                             const std::optional<QString>& name,
                                                             const std::optional<QString>& url);

} // namespace nilt
