#pragma once

#include "editor/components/NiltLeftSidebarTab.h"
#include "editor/pointer/ImageEditorCanvasPointerCaptureState.h"
#include "document/ImageEditorTool.h"

#include <QEvent>
#include <Qt>

namespace nilt {

// What cancelling the canvas's pointer capture calls. A running
// transaction carries the tool's cancellation itself, so the tool's cancel
// is called directly only when there is none; a layer resize is cancelled
// either way.
namespace ImageEditorPrimaryPointerResetPolicy {
struct Decision {
    bool shouldCancelActiveTransaction = false;
    bool shouldCancelRangeTool = false;
    bool shouldCancelPrimaryTool = false;
    bool shouldCancelLayerResize = false;
    friend bool operator==(const Decision&, const Decision&) = default;
};
[[nodiscard]] Decision decision(bool hasActiveTransaction, ImageEditorPrimaryToolPointerCaptureKind kind,
                                bool isLayerResizing);
} // namespace ImageEditorPrimaryPointerResetPolicy

// A double click of the move tool: the tools tab, no modifier, two clicks
// or more.
namespace ImageEditorMoveToolDoubleClickPolicy {
[[nodiscard]] bool isDoubleClick(NiltLeftSidebarTab tab, ImageEditorTool tool, int clickCount,
                                 Qt::KeyboardModifiers modifiers);
} // namespace ImageEditorMoveToolDoubleClickPolicy

// The layer chooser opens on a right press whatever is held, and on a left
// press with Control (Meta here).
namespace ImageEditorCanvasLayerChooserEventPolicy {
[[nodiscard]] bool opensChooser(QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
} // namespace ImageEditorCanvasLayerChooserEventPolicy

} // namespace nilt
