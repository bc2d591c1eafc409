#pragma once

#include "document/filters/ImageEditorFilter.h"

#include <array>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// Makes `filter` the filter panel's current filter for a new application
// (no smart filter loaded), asks the panel forward and shows the properties
// panel. The document is not touched.
void selectFilter(ImageEditorViewModel& viewModel, ImageEditorFilter filter);

// The Filter menu's families: a submenu title key and its filters, in menu
// order. Every filter belongs to exactly one family.
struct ImageEditorFilterFamily {
    const char* titleKey;
    std::vector<ImageEditorFilter> filters;
};
[[nodiscard]] const std::array<ImageEditorFilterFamily, 9>& filterMenuFamilies();

} // namespace nilt
