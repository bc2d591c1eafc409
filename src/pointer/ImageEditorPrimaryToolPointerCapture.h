#pragma once

#include "document/ImageEditorTool.h"
#include "editor/components/NiltLeftSidebarTab.h"
#include "editor/pointer/ImageEditorCanvasPointerCaptureState.h"

namespace nilt {

// Which primary-button drags the canvas's capture host takes for itself
// rather than leaving them to the canvas drag gesture: painting, text and
// shape drags (`primaryTool`) and marquee and gradient drags (`rangeTool`).
namespace ImageEditorPrimaryToolPointerCapture {

// Nothing is captured while the component library is shown or canvas text
// is being edited.
constexpr ImageEditorPrimaryToolPointerCaptureKind kind(NiltLeftSidebarTab tab, ImageEditorTool tool,
                                                        bool isTextEditingActive)
{
    using Kind = ImageEditorPrimaryToolPointerCaptureKind;
    if (tab != NiltLeftSidebarTab::tools || isTextEditingActive)
        return Kind::none;
    switch (tool) {
    case ImageEditorTool::brush:
    case ImageEditorTool::pencil:
    case ImageEditorTool::historyBrush:
    case ImageEditorTool::eraser:
    case ImageEditorTool::text:
    case ImageEditorTool::rectangle:
    case ImageEditorTool::ellipse:
        return Kind::primaryTool;
    case ImageEditorTool::marquee:
    case ImageEditorTool::gradient:
        return Kind::rangeTool;
    default:
        return Kind::none;
    }
}

} // namespace ImageEditorPrimaryToolPointerCapture

} // namespace nilt
