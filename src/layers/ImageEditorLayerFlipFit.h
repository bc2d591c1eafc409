#pragma once

#include <QRectF>
#include <QString>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// One-shot transforms of the selected layers as a whole. Each is one undo
// step with its own history entry and status, or changes nothing at all.
// NOTE: refuse everything until the commands themselves land.
bool flipSelectedLayers(ImageEditorViewModel& viewModel, bool horizontal, const QString& historyTitle,
                        const QString& statusText);
bool fitSelectedLayers(ImageEditorViewModel& viewModel, bool fill, const QString& historyTitle,
                       const QString& statusText, const QRectF& target);
// The bounds of the document's selection clipped to the canvas, when more
// than 0.1 wide and high.
[[nodiscard]] std::optional<QRectF> selectionFitRect(const ImageEditorViewModel& viewModel);

} // namespace nilt
