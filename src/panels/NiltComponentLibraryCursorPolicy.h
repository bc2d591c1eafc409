#pragma once

#include "platform/EnumNames.h"

#include <QCursor>

#include <functional>

namespace nilt {

// The moments the workspace and the library ask for a pointer while the
// component library is in use.
enum class NiltComponentLibraryCursorEvent {
    modeActivated,
    pointerEntered,
    componentSelected,
    dragBegan,
    dropCompleted,
};

template <>
struct EnumNames<NiltComponentLibraryCursorEvent> {
    static constexpr std::array<std::string_view, 5> names{"modeActivated", "pointerEntered", "componentSelected",
                                                           "dragBegan", "dropCompleted"};
};

namespace NiltComponentLibraryCursorPolicy {

using CursorSetter = std::function<void(const QCursor&)>;

// Every moment gets the plain arrow: the library never shows a tool's
// cursor. Cursors belong to widgets here, so the caller says where it goes.
inline void apply(NiltComponentLibraryCursorEvent, const CursorSetter& setCursor)
{
    if (setCursor)
        setCursor(QCursor(Qt::ArrowCursor));
}

} // namespace NiltComponentLibraryCursorPolicy

} // namespace nilt
