#pragma once

#include "document/components/NiltComponentKind.h"

#include <QRectF>
#include <QUuid>

#include <vector>

namespace nilt {

class ImageEditorViewModel;

// One component on the canvas: a group carrying a component instance,
// placed as the union of its visible direct children.
struct NiltCanvasObject {
    QUuid groupID;
    NiltComponentKind kind = NiltComponentKind::button;
    QRectF frame;
    // The front-most of the group layer itself and its visible direct children.
    qsizetype frontIndex = 0;

    friend bool operator==(const NiltCanvasObject&, const NiltCanvasObject&) = default;
};

// Every component group visible in its hierarchy with at least one visible
// direct child; deeper content counts through the frame of the nested group
// layer. In no particular order.
[[nodiscard]] std::vector<NiltCanvasObject> canvasObjects(const ImageEditorViewModel& viewModel);

} // namespace nilt
