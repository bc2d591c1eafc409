/*
 * Defines the component kinds and, in a parallel table, the text for each.
 */
#pragma once

#include "platform/EnumNames.h"

#include <array>
#include <string_view>

namespace nilt {

// The user-interface components of the component library. Stored as the
// case name, compared exactly.
enum class NiltComponentKind {
    button,
    secondaryButton,
    ghostButton,
    iconButton,
    input,
    searchInput,
    textArea,
    selectInput,
    toggle,
    checkbox,
    tag,
    badge,
    listRow,
    topNavigation,
    sideNavigation,
    tabBar,
    carouselCard,
    emptyState,
    card,
    image,
    avatar,
    icon,
};

template <>
struct EnumNames<NiltComponentKind> {
    // Names pair with cases by position: toggle is the ninth case and "toggle" the ninth entry. A
    // new case needs its name at the same place and the size raised; raising the size alone still
    // compiles and leaves an empty last name.
    static constexpr std::array<std::string_view, 22> names{
        "button",   "secondaryButton", "ghostButton",    "iconButton", "input",        "searchInput",
        "textArea", "selectInput",     "toggle",         "checkbox",   "tag",          "badge",
        "listRow",  "topNavigation",   "sideNavigation", "tabBar",     "carouselCard", "emptyState",
        "card",     "image",           "avatar",         "icon"};
};

} // namespace nilt
