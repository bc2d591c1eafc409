#pragma once

#include "document/ImageEditorLayer.h"
#include "platform/PlatformImage.h"

#include <QUuid>

#include <optional>
#include <utility>

namespace nilt {

class ImageEditorViewModel;

// The tint the canvas lays over the selected layer while the mask of one of
// its smart filters is edited: the mask (inverted when the filter inverts
// it, with its feather and density) as half-transparent red where it hides
// the filter, at the layer image's size. Always the default quick-mask red,
// whatever the user's quick-mask colours, and shown even while the mask is
// disabled. Nothing for a backdrop filter or a malformed mask. Cached per
// smart filter until the document changes.
std::optional<PlatformImage> smartFilterMaskOverlayImage(ImageEditorViewModel& viewModel);

// The selected layer and its first smart filter with the id; nothing
// without an id, a selected layer or such a filter.
std::optional<std::pair<const ImageEditorLayer*, const ImageEditorSmartFilter*>>
selectedLayerSmartFilter(const ImageEditorViewModel& viewModel, const std::optional<QUuid>& filterID);

} // namespace nilt
