#pragma once

#include "platform/EnumNames.h"

#include <array>
#include <string_view>

namespace nilt {

// The role of a node in a Figma component. Unlike most enumerations, its
// stored form is Figma's own node type name, not the case name.
enum class NiltFigmaComponentRole { component, componentSet, instance };

template <>
struct EnumNames<NiltFigmaComponentRole> {
    static constexpr std::array<std::string_view, 3> names{"COMPONENT", "COMPONENT_SET", "INSTANCE"};
};

} // namespace nilt
