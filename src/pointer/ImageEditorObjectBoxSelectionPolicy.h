#pragma once

#include "editor/components/NiltLeftSidebarTab.h"
#include "editor/pointer/ImageEditorObjectBoxSelectionInclusion.h"
#include "pointer/ImageEditorObjectBoxSelectionMode.h"
#include "pointer/ImageEditorObjectBoxSelectionScope.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QUuid>
#include <Qt>

#include <optional>

namespace nilt {

// An object a move-tool box selection acts on: a layer or an outermost
// group, with its frame in image coordinates.
struct ImageEditorObjectBoxSelectionTarget {
    QUuid id;
    QRectF frame;

    friend bool operator==(const ImageEditorObjectBoxSelectionTarget& a, const ImageEditorObjectBoxSelectionTarget& b)
    {
        return a.id == b.id && a.frame.x() == b.frame.x() && a.frame.y() == b.frame.y()
               && a.frame.width() == b.frame.width() && a.frame.height() == b.frame.height();
    }
};

// The pure rules of the move tool's rubber-band box.
namespace ImageEditorObjectBoxSelectionPolicy {

inline constexpr double dragThreshold = 3.0; // view points

// A click is not a box: the pointer must travel 3 view points first.
bool hasReachedDragThreshold(QSizeF viewTranslation);
// The normalised rect between two image points; nothing for a non-finite
// coordinate or when both sides are 0.
std::optional<QRectF> selectionRect(QPointF start, QPointF end);
// Shift adds, Option subtracts, both intersect.
ImageEditorObjectBoxSelectionMode mode(Qt::KeyboardModifiers modifiers);
// Command on the tools tab reaches into groups.
ImageEditorObjectBoxSelectionScope scope(NiltLeftSidebarTab tab, Qt::KeyboardModifiers modifiers);
// `contained`: the frame lies within the box; `touching`: they overlap.
bool includes(const QRectF& frame, const QRectF& box, ImageEditorObjectBoxSelectionInclusion inclusion);

} // namespace ImageEditorObjectBoxSelectionPolicy

} // namespace nilt
