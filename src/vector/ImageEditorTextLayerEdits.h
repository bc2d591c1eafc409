#pragma once

#include <QPointF>
#include <QUuid>

namespace nilt {

class ImageEditorViewModel;

// Committing the in-canvas text editor. The text and its style come from
// the text tool's settings (the typed text, family, size, foreground colour
// and box size). Empty text is refused with "textEmpty" and changes nothing.

// A new text layer at `origin` (image coordinates), on top and selected;
// one history entry.
bool addTextLayer(ImageEditorViewModel& viewModel, QPointF origin);
// The edited text layer takes the typed text, keeping its place and style;
// one history entry. False when the layer is gone or is no text layer.
bool updateTextLayers(ImageEditorViewModel& viewModel, const QUuid& layerID);

} // namespace nilt
