#pragma once

#include "document/ImageEditorTool.h"
#include "editor/paint/ImageEditorSpongeMode.h"
#include "editor/paint/ImageEditorToneRange.h"

#include <QString>
#include <Qt>

#include <optional>

namespace nilt {

// Option-Shift with a letter picks the tone range of dodge and burn ("s",
// "m", "h") and the mode of the sponge ("s", "d"). Exactly Option and Shift
// must be held (Option is Alt here); any other tool gives nothing.
[[nodiscard]] std::optional<ImageEditorToneRange>
toneRangeShortcut(const QString& characters, Qt::KeyboardModifiers modifiers, std::optional<ImageEditorTool> tool);
[[nodiscard]] std::optional<ImageEditorSpongeMode>
spongeModeShortcut(const QString& characters, Qt::KeyboardModifiers modifiers, std::optional<ImageEditorTool> tool);

// The key labels and help texts that name those shortcuts beside the tone
// range and sponge mode controls.
namespace ImageEditorToneRangeShortcut {
// Shift and Option and nothing else of Shift, Control, Option and Command.
inline constexpr Qt::KeyboardModifiers requiredModifiers{Qt::ShiftModifier | Qt::AltModifier};
[[nodiscard]] QString label(ImageEditorToneRange range);
[[nodiscard]] QString helpText();
} // namespace ImageEditorToneRangeShortcut

namespace ImageEditorSpongeModeShortcut {
[[nodiscard]] QString label(ImageEditorSpongeMode mode);
[[nodiscard]] QString helpText();
} // namespace ImageEditorSpongeModeShortcut

} // namespace nilt
