#pragma once

#include "document/components/NiltComponentKind.h"

#include <QRectF>
#include <QUuid>

namespace nilt {

// A component instance placed on the canvas, picked and boxed as one
// object: its group layer, the union of the group's visible direct
// children, and the index in `layers` of its front-most layer.
struct NiltCanvasObject {
    QUuid groupID;
    NiltComponentKind kind = NiltComponentKind::button;
    QRectF frame;
    qsizetype frontIndex = 0;

    // Exact: QRectF's own comparison is fuzzy.
    friend bool operator==(const NiltCanvasObject& a, const NiltCanvasObject& b)
    {
        return a.groupID == b.groupID && a.kind == b.kind && a.frame.x() == b.frame.x() && a.frame.y() == b.frame.y()
               && a.frame.width() == b.frame.width() && a.frame.height() == b.frame.height()
               && a.frontIndex == b.frontIndex;
    }
};

} // namespace nilt
