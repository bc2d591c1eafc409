#pragma once

#include "components/NiltComponentThemeTokens.h"
#include "document/components/NiltComponentTheme.h"
#include "document/components/NiltComponentThemeTokenSnapshot.h"
#include "platform/EnumNames.h"
#include "platform/RGBAColor.h"

#include <QString>

#include <array>
#include <expected>
#include <string_view>

namespace nilt {

// Where a theme's look comes from. No stored form of its own.
enum class NiltComponentLibrarySource {
    niltOriginal,
    chakraUI,
    radixThemes,
};

template <>
struct EnumNames<NiltComponentLibrarySource> {
    static constexpr std::array<std::string_view, 3> names{"niltOriginal", "chakraUI", "radixThemes"};
    static constexpr std::string_view titlePrefix = "nilt.librarySource.";
};

[[nodiscard]] NiltComponentLibrarySource librarySource(NiltComponentTheme theme);
// The credit line shown under the theme picker.
[[nodiscard]] QString attribution(NiltComponentLibrarySource source);
// The source's title followed by the theme's, as the theme picker lists it.
[[nodiscard]] QString libraryTitle(NiltComponentTheme theme);

// "#RRGGBBAA": each component times 255, rounded half away from zero, not
// clamped.
[[nodiscard]] QString componentColorHexString(const RGBAColor& color);

// The stored form of a token set taken from `theme`.
[[nodiscard]] NiltComponentThemeTokenSnapshot makeTokenSnapshot(NiltComponentTheme theme,
                                                                const NiltComponentThemeTokens& tokens);
// The built-in tokens of a theme in their stored form.
[[nodiscard]] NiltComponentThemeTokenSnapshot builtInTokenSnapshot(NiltComponentTheme theme);

// Indented JSON with sorted keys, as copied to the clipboard and written to
// token files.
[[nodiscard]] std::expected<QString, QString> tokenSnapshotJsonString(const NiltComponentThemeTokenSnapshot& snapshot);

// The default name of a theme's token file, e.g. "softMobile.nilttokens.json".
[[nodiscard]] QString defaultTokenFileName(NiltComponentTheme theme);

} // namespace nilt
