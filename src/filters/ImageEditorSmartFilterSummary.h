#pragma once

#include <QString>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorSmartFilter;

// The selected layer's smart filters in words, first applied first, joined
// by the separator text; the empty-list text without any.
[[nodiscard]] QString smartFilterSummary(const ImageEditorViewModel& viewModel);
// One smart filter: its title with its main values, wrapped in the
// disabled text when it is off. Values too large for an integer show at
// the integer's limit, never as undefined conversions.
[[nodiscard]] QString smartFilterSummaryItem(const ImageEditorViewModel& viewModel,
                                             const ImageEditorSmartFilter& filter);

} // namespace nilt
