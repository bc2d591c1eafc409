#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// The tab of the layers panel.
enum class ImageEditorLayerPanelTab { layers, channels, comps, paths };

template <>
struct EnumNames<ImageEditorLayerPanelTab> {
    static constexpr std::array<std::string_view, 4> names{"layers", "channels", "comps", "paths"};
    static constexpr std::string_view titlePrefix = "imageEditor.panelTab.";
};

} // namespace nilt
