#include "layers/ImageEditorLayerFlipFit.h"

namespace nilt {

bool flipSelectedLayers(ImageEditorViewModel&, bool, const QString&, const QString&) { return false; }

bool fitSelectedLayers(ImageEditorViewModel&, bool, const QString&, const QString&, const QRectF&) { return false; }

std::optional<QRectF> selectionFitRect(const ImageEditorViewModel&) { return std::nullopt; }

} // namespace nilt
