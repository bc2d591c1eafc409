#pragma once

#include "pointer/ImageEditorObjectDragAxis.h"

#include <QSizeF>

#include <optional>

namespace nilt {

// The Shift axis lock of move drags. Without Shift there is no axis; with
// Shift an axis chosen earlier in the drag stays; otherwise one is chosen
// once the larger component of `delta` reaches 0.5, horizontal on a tie.
[[nodiscard]] std::optional<ImageEditorObjectDragAxis> objectDragAxisLock(
    std::optional<ImageEditorObjectDragAxis> current, bool shift, QSizeF delta);
// The part of `translation` not applied yet, with the component across a
// locked axis dropped.
[[nodiscard]] QSizeF objectDragConstrainedStep(std::optional<ImageEditorObjectDragAxis> lock, QSizeF translation,
                                               QSizeF lastTranslation);

} // namespace nilt
