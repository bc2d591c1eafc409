#pragma once

#include "document/ImageEditorPathControlRole.h"

#include <QPointF>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// What the pen, the direct selection, the transform code and the inspector
// ask about the path being drawn and the active path-shape layer.

// At least two anchors, and more than the subpath the pen continues began
// with: a pending path that only repeats those anchors is not finished.
[[nodiscard]] bool canFinishPendingPenPath(const ImageEditorViewModel& viewModel);
// Exactly one layer selected, and it is a path-shape layer with an anchor.
[[nodiscard]] bool hasEditableActivePath(const ImageEditorViewModel& viewModel);
// The selected anchor's in or out control in canvas coordinates; nothing
// when that control, the anchor or the path is missing. The anchor's own
// point is never answered.
[[nodiscard]] std::optional<QPointF> selectedPathHandlePosition(const ImageEditorViewModel& viewModel,
                                                                ImageEditorPathControlRole role);
[[nodiscard]] std::optional<QPointF> selectedPathInHandlePosition(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::optional<QPointF> selectedPathOutHandlePosition(const ImageEditorViewModel& viewModel);

} // namespace nilt
