#pragma once

#include "components/NiltComponentThemeTokens.h"
#include "components/NiltComponentThemeBuiltInTokens.h"
#include "components/NiltThemeTokenFile.h"
#include "document/components/NiltComponentTheme.h"
#include "document/components/NiltComponentThemeTokenSnapshot.h"

#include <QString>

#include <expected>
#include <optional>

namespace nilt {

class ImageEditorViewModel;

// The tokens components are drawn with: the editor's local token set when
// one is set and valid, else the built-in tokens of the current theme. An
// invalid local set is passed over without a word.
[[nodiscard]] NiltComponentThemeTokens currentNiltThemeTokens(const ImageEditorViewModel& viewModel);

// The local token set as stored (even when it does not validate), else the
// current theme's built-in set: what copying and exporting write.
[[nodiscard]] NiltComponentThemeTokenSnapshot currentNiltThemeTokenSnapshot(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool hasLocalNiltThemeTokens(const ImageEditorViewModel& viewModel);

// Sets the theme state as a project brings it: no undo step, no history.
void setNiltThemeState(ImageEditorViewModel& viewModel, NiltComponentTheme theme,
                       std::optional<NiltComponentThemeTokenSnapshot> tokenSnapshot);

// Makes `theme` current and drops the local token set (choosing the current
// theme again drops it too). Components already placed keep their look.
void selectNiltComponentTheme(ImageEditorViewModel& viewModel, NiltComponentTheme theme);

// Puts the current token set on the clipboard as plain JSON text.
void copyNiltThemeTokens(ImageEditorViewModel& viewModel);

// Writes the current token set to `path`, replacing any file there only
// once the new text is complete.
std::expected<void, NiltThemeTokenFileError> exportNiltThemeTokens(ImageEditorViewModel& viewModel,
                                                                   const QString& path);

// Takes a token file in as the local token set, whatever theme it names;
// the current theme stays. A file equal to the local set changes nothing.
std::expected<void, NiltThemeTokenFileError> importNiltThemeTokens(ImageEditorViewModel& viewModel,
                                                                   const QString& path);

// Drops the local token set; nothing to do without one.
void clearLocalNiltThemeTokens(ImageEditorViewModel& viewModel);

} // namespace nilt
