#pragma once

#include "document/ImageEditorTextContent.h"

#include <QPointF>
#include <QUuid>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// Text layers from the text tool's controls: the typed text (trimmed), the
// foreground colour and every character and paragraph setting, each held to
// the stored limits. Text that is empty once trimmed is refused with
// "textEmpty" and changes nothing.

// The text the controls would make of `text`, untrimmed, every field held
// to the stored limits: what the layers take and the canvas editor measures.
[[nodiscard]] ImageEditorTextContent textContentFromControls(const ImageEditorViewModel& viewModel,
                                                             const QString& text);

// A new text layer with its top-left corner at `origin` (document
// coordinates; without one, 12 % across and 16 % down the canvas), directly
// above the active layer, in no group, at the tool opacity, and selected
// alone; one history entry.
bool addTextLayer(ImageEditorViewModel& viewModel, std::optional<QPointF> origin = std::nullopt);
// Every selected, unlocked text layer takes the controls, each sized to its
// new text; one layer alone also takes the typed text. One undo step;
// "operation failed" without a target.
bool updateTextLayers(ImageEditorViewModel& viewModel);
// The same for the one layer the canvas text editor was editing.
bool updateTextLayers(ImageEditorViewModel& viewModel, const QUuid& layerID);

} // namespace nilt
