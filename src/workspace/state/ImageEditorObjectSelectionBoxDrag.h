#pragma once

#include "editor/pointer/ImageEditorObjectBoxSelectionInclusion.h"
#include "pointer/ImageEditorObjectBoxSelectionMode.h"
#include "pointer/ImageEditorObjectBoxSelectionScope.h"

#include <QPointF>
#include <QSizeF>

namespace nilt {

// The move tool's rubber-band box selection in progress.
struct ImageEditorObjectSelectionBoxDrag {
    QPointF startCanvasPoint; // image pixels
    QPointF endCanvasPoint; // image pixels
    QSizeF viewTranslation; // view points
    ImageEditorObjectBoxSelectionMode mode = ImageEditorObjectBoxSelectionMode::replace;
    ImageEditorObjectBoxSelectionScope scope = ImageEditorObjectBoxSelectionScope::configured;
    ImageEditorObjectBoxSelectionInclusion inclusion = ImageEditorObjectBoxSelectionInclusion::touching;

    // The six coordinates compared exactly as doubles (a NaN makes a record
    // unequal even to itself), then the three settings.
    friend bool operator==(const ImageEditorObjectSelectionBoxDrag& a, const ImageEditorObjectSelectionBoxDrag& b)
    {
        return a.startCanvasPoint.x() == b.startCanvasPoint.x() && a.startCanvasPoint.y() == b.startCanvasPoint.y()
               && a.endCanvasPoint.x() == b.endCanvasPoint.x() && a.endCanvasPoint.y() == b.endCanvasPoint.y()
               && a.viewTranslation.width() == b.viewTranslation.width()
               && a.viewTranslation.height() == b.viewTranslation.height() && a.mode == b.mode && a.scope == b.scope
               && a.inclusion == b.inclusion;
    }
};

} // namespace nilt
