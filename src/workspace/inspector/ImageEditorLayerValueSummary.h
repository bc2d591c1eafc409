#pragma once

#include <QString>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorLayer;

// The inspector's one-line summary of a layer: the settings that matter for
// its kind, or its position and size. Worked out afresh each time; it reads
// one layer and never renders. Numbers shown as whole numbers go through the
// checked conversion, so a non-finite value from a damaged file shows 0.
[[nodiscard]] QString layerValueSummary(const ImageEditorLayer* layer);
// The summary of the document's selected layer ("W 0 H 0" without one).
[[nodiscard]] QString selectedLayerValueSummary(const ImageEditorViewModel& viewModel);

} // namespace nilt
