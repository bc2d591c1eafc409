#pragma once

#include "platform/EnumNames.h"

#include <array>
#include <string_view>

namespace nilt {

// The themes of the component library, in the order of every theme list.
// Stored as the case name.
enum class NiltComponentTheme {
    native,
    softMobile,
    socialContent,
    glassmorphism,
    denseAdmin,
    chakraUI,
    radixThemes,
};

template <>
struct EnumNames<NiltComponentTheme> {
    static constexpr std::array<std::string_view, 7> names{"native",     "softMobile", "socialContent", "glassmorphism",
                                                           "denseAdmin", "chakraUI",   "radixThemes"};
    static constexpr std::string_view titlePrefix = "nilt.theme.";
};

} // namespace nilt
