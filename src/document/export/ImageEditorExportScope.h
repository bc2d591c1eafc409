#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// Which image an export writes: the composite, the selected layer alone, the
// composite of the selected layers, the composite cut out by the selection,
// or the composite cropped to one slice.
enum class ImageEditorExportScope {
    composited,
    selectedLayer,
    selectedLayers,
    selection,
    slice,
};

template <>
struct EnumNames<ImageEditorExportScope> {
    static constexpr std::array<std::string_view, 5> names{"composited", "selectedLayer", "selectedLayers", "selection",
                                                           "slice"};
    static constexpr std::string_view titlePrefix = "imageEditor.export.scope.";
};

} // namespace nilt
