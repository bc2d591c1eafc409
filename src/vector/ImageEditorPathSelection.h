#pragma once

#include <QPointF>
#include <QUuid>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// The path layer the path selection tool would take at a point.
struct ImageEditorPathSelectionTarget {
    QUuid layerID;
    bool isBlocked = false; // position-locked

    friend bool operator==(const ImageEditorPathSelectionTarget&, const ImageEditorPathSelectionTarget&) = default;
};

// The topmost visible path shape layer whose frame holds the point.
[[nodiscard]] std::optional<ImageEditorPathSelectionTarget> pathSelectionTarget(const ImageEditorViewModel& viewModel,
                                                                                QPointF point);
// Selects that layer (added to the selection with `extend`); false when
// there is none or it is blocked.
bool selectPathAtPoint(ImageEditorViewModel& viewModel, bool extend, QPointF point);

} // namespace nilt
