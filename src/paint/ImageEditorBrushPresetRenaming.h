#pragma once

#include "editor/paint/ImageEditorBrushPreset.h"

#include <QString>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// The custom preset whose id is the selected brush preset; nothing when the
// selection is a built-in preset or nothing.
[[nodiscard]] std::optional<ImageEditorBrushPreset> selectedCustomBrushPreset(const ImageEditorViewModel& viewModel);
// Renames the selected custom preset and stores the library. Reports in the
// status: no custom preset selected, a name that is empty once trimmed, the
// same name, or the rename.
void renameSelectedBrushPreset(ImageEditorViewModel& viewModel, const QString& name);
// The same for the custom preset `id`, whatever is selected; answers whether
// the name changed.
bool renameBrushPreset(ImageEditorViewModel& viewModel, const QString& id, const QString& name);

} // namespace nilt
