#pragma once

#include "document/ImageEditorTool.h"
#include "platform/EnumNames.h"

namespace nilt {

// The kind of pointer each tool shows over the canvas. Every tool has
// exactly one family; systemArrow belongs to none and stands for the plain
// arrow of states without a tool cursor.
enum class ImageEditorCanvasCursorFamily {
    systemArrow,
    pathSelection,
    directSelection,
    moveTool,
    grab,
    textInsertion,
    brushTool,
    historicalPixelRestore,
    pencilTool,
    eraserTool,
    selectionMarquee,
    freeformSelectionPath,
    similarColorSelection,
    paintedRegionSelection,
    sampledPixelTransfer,
    sampledRepairBlend,
    localExposureLighten,
    localExposureDarken,
    localSaturationAdjust,
    localDetailSoften,
    localDetailSharpen,
    pixelSmear,
    crop,
    patch,
    gradient,
    rectangleOutline,
    ellipseOutline,
    paintBucket,
    eyedropper,
    redCastNeutralization,
    samplingScope,
    vectorPen,
    zoomViewportScale,
};

template <>
struct EnumNames<ImageEditorCanvasCursorFamily> {
    static constexpr std::array<std::string_view, 33> names{
        "systemArrow",
        "pathSelection",
        "directSelection",
        "moveTool",
        "grab",
        "textInsertion",
        "brushTool",
        "historicalPixelRestore",
        "pencilTool",
        "eraserTool",
        "selectionMarquee",
        "freeformSelectionPath",
        "similarColorSelection",
        "paintedRegionSelection",
        "sampledPixelTransfer",
        "sampledRepairBlend",
        "localExposureLighten",
        "localExposureDarken",
        "localSaturationAdjust",
        "localDetailSoften",
        "localDetailSharpen",
        "pixelSmear",
        "crop",
        "patch",
        "gradient",
        "rectangleOutline",
        "ellipseOutline",
        "paintBucket",
        "eyedropper",
        "redCastNeutralization",
        "samplingScope",
        "vectorPen",
        "zoomViewportScale",
    };
};

// The family of a tool, from one fixed table indexed by the tool.
ImageEditorCanvasCursorFamily canvasCursorFamily(ImageEditorTool tool);

// The phase of the patch tool that its cursor shows.
enum class ImageEditorPatchCursorPhase { drawingSelection, readyToDrag, draggingSelection, blocked };

template <>
struct EnumNames<ImageEditorPatchCursorPhase> {
    static constexpr std::array<std::string_view, 4> names{"drawingSelection", "readyToDrag", "draggingSelection",
                                                           "blocked"};
};

// What a patch drag does from its first sample.
enum class ImageEditorPatchGestureStartAction { drawSelection, dragSelection, blocked };

template <>
struct EnumNames<ImageEditorPatchGestureStartAction> {
    static constexpr std::array<std::string_view, 3> names{"drawSelection", "dragSelection", "blocked"};
};

} // namespace nilt
