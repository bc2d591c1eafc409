#pragma once

#include "platform/EnumNames.h"

#include <QString>

namespace nilt {

// The left sidebar's tabs. With `components` shown the canvas works for the
// component library instead of the current tool.
enum class NiltLeftSidebarTab {
    tools,
    components,
};

template <>
struct EnumNames<NiltLeftSidebarTab> {
    static constexpr std::array<std::string_view, 2> names{"tools", "components"};
    static constexpr std::string_view titlePrefix = "nilt.leftSidebar.";
};

// The tab's symbol name.
[[nodiscard]] inline QString systemImage(NiltLeftSidebarTab tab)
{
    return tab == NiltLeftSidebarTab::tools ? QStringLiteral("wrench.and.screwdriver")
                                            : QStringLiteral("square.grid.2x2");
}

} // namespace nilt
