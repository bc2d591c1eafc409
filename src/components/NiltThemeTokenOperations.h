#pragma once

#include "components/NiltComponentThemeTokens.h"

namespace nilt {

class ImageEditorViewModel;

// The tokens components are drawn with: the editor's local token set when
// one is set and valid, else the built-in tokens of the current theme. An
// invalid local set is passed over without a word.
[[nodiscard]] NiltComponentThemeTokens currentNiltThemeTokens(const ImageEditorViewModel& viewModel);

} // namespace nilt
