#pragma once

#include "document/figma/NiltFigmaComponentProperty.h"
#include "document/figma/NiltFigmaComponentPropertyOverridesPayload.h"

#include <QString>

#include <expected>
#include <optional>

class QClipboard;
class QMimeData;

namespace nilt {

class ImageEditorViewModel;

enum class NiltFigmaComponentPropertyOverridesPasteError { invalidPayload, incompatiblePayload, locked };

// Every call below takes the application's clipboard when `clipboard` is
// null.

// Puts `properties` on the clipboard as readable JSON text, with `payload`
// under its own type when given, as one item that replaces what was there,
// and sets the status of `successKey`. False, with the clipboard untouched,
// when nothing could be encoded.
bool writeNiltFigmaComponentPropertiesToPasteboard(
    ImageEditorViewModel& viewModel, const NiltFigmaComponentProperties& properties, const QString& successKey,
    const std::optional<NiltFigmaComponentPropertyOverridesPayload>& payload, QClipboard* clipboard = nullptr);
// All properties of the selected layer; nothing without.
void copyNiltFigmaComponentProperties(ImageEditorViewModel& viewModel, QClipboard* clipboard = nullptr);
// The overridden properties with the defaults they override; false, without
// a status, when there are none.
bool copyNiltFigmaComponentPropertyOverrides(ImageEditorViewModel& viewModel, QClipboard* clipboard = nullptr);

// Pastes overrides from `source` (the typed payload when it has one, else
// its JSON text) onto the selected layer, which must be an instance of the
// same component: each name needs an imported default there that matches
// what was copied. All or nothing, as one undo step; the number of changed
// properties on success.
std::expected<int, NiltFigmaComponentPropertyOverridesPasteError>
pasteNiltFigmaComponentPropertyOverrides(ImageEditorViewModel& viewModel, const QMimeData* source);
std::expected<int, NiltFigmaComponentPropertyOverridesPasteError>
pasteNiltFigmaComponentPropertyOverrides(ImageEditorViewModel& viewModel, QClipboard* clipboard = nullptr);

} // namespace nilt
