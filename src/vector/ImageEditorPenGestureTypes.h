/*
 * Small value types that describe what the pen or a saved-path drag is doing at one moment, each
 * comparable so that a holder can tell whether anything changed. Points and control drags are
 * compared through the two detail helpers, so the gesture structs share one notion of equality.
 * The enums each have a name table beside them that has to follow the enumerators.
 */
#pragma once

#include "platform/EnumNames.h"

#include <QPointF>
#include <QSizeF>
#include <QUuid>

#include <optional>

namespace nilt {

namespace detail {
// QPointF's own == is approximate; comparing the coordinates makes even the smallest move count as
// a change.
inline bool samePenPoint(QPointF a, QPointF b) { return a.x() == b.x() && a.y() == b.y(); }
inline bool samePenControlDrag(const std::optional<QSizeF>& a, const std::optional<QSizeF>& b)
{
    // Past this check both drags are present or both absent, so testing a alone is enough before
    // either is dereferenced.
    if (a.has_value() != b.has_value())
        return false;
    return !a || (a->width() == b->width() && a->height() == b->height());
}
} // namespace detail

// A pen press that creates an anchor, with the symmetric control drag once
// the pointer moves.
struct ImageEditorPendingPenGestureAction {
    QPointF anchorPoint;
    std::optional<QSizeF> symmetricControlDrag;

    friend bool operator==(const ImageEditorPendingPenGestureAction& a, const ImageEditorPendingPenGestureAction& b)
    {
        return detail::samePenPoint(a.anchorPoint, b.anchorPoint)
               && detail::samePenControlDrag(a.symmetricControlDrag, b.symmetricControlDrag);
    }
};

// A pen gesture converting an anchor between corner and smooth.
struct ImageEditorPenAnchorConversionAction {
    QPointF anchorPoint;
    std::optional<QSizeF> symmetricControlDrag;

    friend bool operator==(const ImageEditorPenAnchorConversionAction& a, const ImageEditorPenAnchorConversionAction& b)
    {
        return detail::samePenPoint(a.anchorPoint, b.anchorPoint)
               && detail::samePenControlDrag(a.symmetricControlDrag, b.symmetricControlDrag);
    }
};

// The anchor a conversion gesture works on.
struct ImageEditorPenAnchorConversionTarget {
    QUuid layerID;
    int subpathIndex = 0;
    int anchorIndex = 0;
    QPointF anchorPoint;
    bool isBlocked = false;

    friend bool operator==(const ImageEditorPenAnchorConversionTarget& a, const ImageEditorPenAnchorConversionTarget& b)
    {
        // The blocked flag takes part, so a target at the same anchor becomes a different one when
        // only its lock changes.
        return a.layerID == b.layerID && a.subpathIndex == b.subpathIndex && a.anchorIndex == b.anchorIndex
               && detail::samePenPoint(a.anchorPoint, b.anchorPoint) && a.isBlocked == b.isBlocked;
    }
};

enum class ImageEditorPenAnchorDeletionState { none, selectionOnly, available, blocked };

template <>
struct EnumNames<ImageEditorPenAnchorDeletionState> {
    // Names stand in enumerator order, with blocked at index 3 in both; a new state needs its name
    // at the same position and a larger array size.
    static constexpr std::array<std::string_view, 4> names{"none", "selectionOnly", "available", "blocked"};
};

enum class ImageEditorPenPathContinuationState { none, available, blocked };

template <>
struct EnumNames<ImageEditorPenPathContinuationState> {
    static constexpr std::array<std::string_view, 3> names{"none", "available", "blocked"};
};

enum class ImageEditorSavedPathDropPlacement { above, below };

template <>
struct EnumNames<ImageEditorSavedPathDropPlacement> {
    static constexpr std::array<std::string_view, 2> names{"above", "below"};
};

// Where a saved-path drag would drop in the paths panel.
struct ImageEditorSavedPathDropTarget {
    QUuid savedPathID;
    ImageEditorSavedPathDropPlacement placement = ImageEditorSavedPathDropPlacement::above;

    // The default suffices because neither member is a floating-point value.
    friend bool operator==(const ImageEditorSavedPathDropTarget&, const ImageEditorSavedPathDropTarget&) = default;
};

} // namespace nilt
