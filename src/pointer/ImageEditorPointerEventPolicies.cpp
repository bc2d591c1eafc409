/*
 * Small stateless decisions on pointer events: what a capture reset cancels, what counts as a
 * move-tool double click, and which presses open the layer chooser.
 */
#include "pointer/ImageEditorPointerEventPolicies.h"

namespace nilt {

namespace ImageEditorPrimaryPointerResetPolicy {

// At most one of the first three flags is set. With a transaction running, the capture kind is
// ignored, so the tool is not cancelled twice.
Decision decision(bool hasActiveTransaction, ImageEditorPrimaryToolPointerCaptureKind kind, bool isLayerResizing)
{
    using Kind = ImageEditorPrimaryToolPointerCaptureKind;
    return {
        .shouldCancelActiveTransaction = hasActiveTransaction,
        .shouldCancelRangeTool = !hasActiveTransaction && kind == Kind::rangeTool,
        .shouldCancelPrimaryTool = !hasActiveTransaction && kind == Kind::primaryTool,
        .shouldCancelLayerResize = isLayerResizing,
    };
}

} // namespace ImageEditorPrimaryPointerResetPolicy

namespace ImageEditorMoveToolDoubleClickPolicy {

bool isDoubleClick(NiltLeftSidebarTab tab, ImageEditorTool tool, int clickCount, Qt::KeyboardModifiers modifiers)
{
    // Only these four modifiers block the double click; a keypad flag does not.
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return tab == NiltLeftSidebarTab::tools && tool == ImageEditorTool::move && held == Qt::NoModifier
           && clickCount >= 2;
}

} // namespace ImageEditorMoveToolDoubleClickPolicy

namespace ImageEditorCanvasLayerChooserEventPolicy {

bool opensChooser(QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // Qt reports the second press of a quick pair as a double click.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
        return false;
    // Control is tested as a flag, so a left press with Control and Shift opens the chooser too.
    return button == Qt::RightButton || (button == Qt::LeftButton && modifiers.testFlag(Qt::MetaModifier));
}

} // namespace ImageEditorCanvasLayerChooserEventPolicy

} // namespace nilt
