#pragma once

#include "document/styles/ImageEditorBlendMode.h"
#include "editor/filters/ImageEditorSmartFilterValueState.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// The words of a smart filter card: its steppers' value texts, the invert
// state, the blend mode and the editing badge. A mixed value reads as the
// multiple-values text, an unavailable one as nothing.
namespace ImageEditorSmartFilterCardTexts {

[[nodiscard]] QString percent(const ImageEditorSmartFilterValueState<double>& state);
[[nodiscard]] QString feather(const ImageEditorSmartFilterValueState<double>& state);
[[nodiscard]] QString inverted(const ImageEditorSmartFilterValueState<bool>& state);
// An unavailable state names `fallback`: the mode the active entry (or the
// card's own filter) has.
[[nodiscard]] QString blendMode(const ImageEditorSmartFilterValueState<ImageEditorBlendMode>& state,
                                ImageEditorBlendMode fallback);
// "Editing" or "Editing, modified" on the loaded filter's card; nothing on the others.
[[nodiscard]] std::optional<QString> badge(bool isLoaded, bool isModified);

} // namespace ImageEditorSmartFilterCardTexts
} // namespace nilt
