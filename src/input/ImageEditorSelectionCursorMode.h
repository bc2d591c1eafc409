#pragma once

#include "platform/EnumNames.h"

#include <Qt>

namespace nilt {

// The badge the selection cursors show.
enum class ImageEditorSelectionCursorMode { replace, add, subtract, intersect };

template <>
struct EnumNames<ImageEditorSelectionCursorMode> {
    static constexpr std::array<std::string_view, 4> names{"replace", "add", "subtract", "intersect"};
};

// The badge for the held modifiers: Shift adds, Option (Alt) subtracts, both
// intersect; otherwise `base`. Command, Control and Caps Lock change nothing.
ImageEditorSelectionCursorMode resolvedSelectionCursorMode(ImageEditorSelectionCursorMode base,
                                                           Qt::KeyboardModifiers modifierFlags);

} // namespace nilt
