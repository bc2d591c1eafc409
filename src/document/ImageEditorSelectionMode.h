#pragma once

#include "platform/EnumNames.h"

#include <Qt>

namespace nilt {

// How a new selection combines with the current one.
enum class ImageEditorSelectionMode {
    replace,
    add,
    subtract,
    intersect,
};

template <>
struct EnumNames<ImageEditorSelectionMode> {
    static constexpr std::array<std::string_view, 4> names{"replace", "add", "subtract", "intersect"};
    static constexpr std::string_view titlePrefix = "imageEditor.selectionMode.";
};

QString shortTitle(ImageEditorSelectionMode mode);

// The history key a selection command localises for its entry.
QString historyTitleKey(ImageEditorSelectionMode mode);

// The mode the held modifiers ask for: Shift adds, Option (Alt) subtracts,
// both intersect; with neither, `defaultMode` (the options bar's choice).
// Control and Command (Meta) are ignored.
ImageEditorSelectionMode selectionModeFromModifierFlags(Qt::KeyboardModifiers modifierFlags,
                                                        ImageEditorSelectionMode defaultMode);

} // namespace nilt
