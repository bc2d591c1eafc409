#pragma once

#include <QPointF>
#include <Qt>

#include <array>
#include <optional>

namespace nilt {

class ImageEditorView;

// The patch options a drawn preview depends on, as last seen.
using ImageEditorPatchSettingsSeen = std::optional<std::array<qint64, 5>>;

// A changed patch option redraws the patch preview under way and the cursor.
void handlePatchSettingsChange(ImageEditorView& view, ImageEditorPatchSettingsSeen& seen);
// New modifiers during a patch drag move it at once, where it is.
void handlePatchModifierChange(ImageEditorView& view, Qt::KeyboardModifiers flags);

} // namespace nilt
