/*
 * Lists the possible sources of a selection fill, with their stored names and the prefix of their
 * title keys.
 */
#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// What the Fill sheet puts into the selection.
enum class ImageEditorSelectionFillContents {
    foreground,
    background,
    black,
    gray50,
    white,
    color,
    pattern,
    contentAware,
    history,
};

template <>
struct EnumNames<ImageEditorSelectionFillContents> {
    // In the order of the enumerators, so a case added or moved above changes this list too.
    static constexpr std::array<std::string_view, 9> names{
        "foreground", "background", "black", "gray50", "white", "color", "pattern", "contentAware", "history"};
    static constexpr std::string_view titlePrefix = "imageEditor.selectionFill.contents.";
};

} // namespace nilt
