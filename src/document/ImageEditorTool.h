#pragma once

#include "platform/EnumNames.h"

#include <QString>

namespace nilt {

// The tools of the editor. The case name is also how automation names a tool.
enum class ImageEditorTool {
    move,
    marquee,
    lasso,
    magicWand,
    quickSelection,
    crop,
    brush,
    pencil,
    historyBrush,
    eraser,
    cloneStamp,
    dodge,
    burn,
    sponge,
    blur,
    sharpen,
    smudge,
    healingBrush,
    patchTool,
    redEye,
    paintBucket,
    gradient,
    eyedropper,
    colorSampler,
    text,
    rectangle,
    ellipse,
    pen,
    pathSelection,
    directSelection,
    hand,
    zoom,
};

template <>
struct EnumNames<ImageEditorTool> {
    static constexpr std::array<std::string_view, 32> names{
        "move",          "marquee",         "lasso",        "magicWand",    "quickSelection", "crop",    "brush",
        "pencil",        "historyBrush",    "eraser",       "cloneStamp",   "dodge",          "burn",    "sponge",
        "blur",          "sharpen",         "smudge",       "healingBrush", "patchTool",      "redEye",  "paintBucket",
        "gradient",      "eyedropper",      "colorSampler", "text",         "rectangle",      "ellipse", "pen",
        "pathSelection", "directSelection", "hand",         "zoom",
    };
    static constexpr std::string_view titlePrefix = "imageEditor.tool.";
};

QString helpText(ImageEditorTool tool);

// The icon's symbol name.
QString symbolName(ImageEditorTool tool);

// Tools that show the selection-mode control in the options bar.
bool usesSelectionMode(ImageEditorTool tool);

// Tools that show the tolerance control.
bool usesTolerance(ImageEditorTool tool);

} // namespace nilt
