#pragma once

#include "document/ImageEditorTool.h"
#include "editor/components/NiltLeftSidebarTab.h"
#include "platform/EnumNames.h"

#include <QRectF>
#include <QString>
#include <QUuid>
#include <Qt>

namespace nilt {

// What a click on the hovered object would do to the layer selection.
enum class ImageEditorMoveToolHoverSelectionIntent { none, add, remove };

template <>
struct EnumNames<ImageEditorMoveToolHoverSelectionIntent> {
    static constexpr std::array<std::string_view, 3> names{"none", "add", "remove"};
};

namespace ImageEditorMoveToolHoverSelectionIntentRules {
// Only Shift without Option on the tools tab adds or removes; an object that
// is the only selected one is never removed.
ImageEditorMoveToolHoverSelectionIntent resolve(NiltLeftSidebarTab tab, Qt::KeyboardModifiers modifiers,
                                                bool isTargetSelected, qsizetype selectedLayerCount);
} // namespace ImageEditorMoveToolHoverSelectionIntentRules

// The layer or group the move tool would pick under the pointer.
struct ImageEditorMoveToolHoverTarget {
    QUuid id;
    QString name;
    QRectF frame; // image coordinates, standardised
    bool isBlocked = false;
    ImageEditorMoveToolHoverSelectionIntent selectionIntent = ImageEditorMoveToolHoverSelectionIntent::none;

    friend bool operator==(const ImageEditorMoveToolHoverTarget& a, const ImageEditorMoveToolHoverTarget& b)
    {
        return a.id == b.id && a.name == b.name && a.frame.x() == b.frame.x() && a.frame.y() == b.frame.y()
               && a.frame.width() == b.frame.width() && a.frame.height() == b.frame.height()
               && a.isBlocked == b.isBlocked && a.selectionIntent == b.selectionIntent;
    }
};

// When the hover outline is drawn at all: never while the pointer is away,
// a canvas interaction runs or Option is held (Option shows distances
// instead); always on the components tab; otherwise only for the move tool
// with auto-select on.
namespace ImageEditorMoveToolHoverOutlinePolicy {
bool shouldShowOutline(NiltLeftSidebarTab tab, ImageEditorTool tool, bool isAutoSelectEnabled,
                       bool isPointerInsideCanvas, Qt::KeyboardModifiers modifiers, bool isInteractionInProgress);
} // namespace ImageEditorMoveToolHoverOutlinePolicy

} // namespace nilt
