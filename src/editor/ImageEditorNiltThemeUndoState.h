#pragma once

#include "document/components/NiltComponentTheme.h"
#include "document/components/NiltComponentThemeTokenSnapshot.h"

#include <optional>

namespace nilt {

// The window's component theme as it was when an undo step was recorded; it
// travels beside the document copy, since the theme is not part of the
// document.
struct ImageEditorNiltThemeUndoState {
    NiltComponentTheme theme = NiltComponentTheme::native;
    std::optional<NiltComponentThemeTokenSnapshot> tokenSnapshot;

    friend bool operator==(const ImageEditorNiltThemeUndoState&, const ImageEditorNiltThemeUndoState&) = default;
};

} // namespace nilt
