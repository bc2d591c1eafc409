#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// Which objects a move-tool box drag considers: those the auto-select
// setting names, or every layer however deeply nested.
enum class ImageEditorObjectBoxSelectionScope { configured, deepLayers };

template <>
struct EnumNames<ImageEditorObjectBoxSelectionScope> {
    static constexpr std::array<std::string_view, 2> names{"configured", "deepLayers"};
};

} // namespace nilt
