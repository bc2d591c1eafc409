/*
 * Answers questions about a tool for the interface: its help text, its icon and which option
 * controls it uses. The icon table depends on the declaration order of the enumeration, whereas
 * the two option checks name their tools.
 */
#include "document/ImageEditorTool.h"

namespace nilt {

QString helpText(ImageEditorTool tool) { return L10n::string(titleKey(tool) + QStringLiteral(".help")); }

QString symbolName(ImageEditorTool tool)
{
    // Indexed by the tool's value, so entries must follow the enumeration's order. Too many
    // entries do not compile, but too few would leave empty names at the end.
    static constexpr std::array<std::string_view, caseCount<ImageEditorTool>()> symbols{
        "cursorarrow.motionlines",
        "rectangle.dashed",
        "lasso",
        "wand.and.stars",
        "circle.dashed.inset.filled",
        "crop",
        "paintbrush.pointed",
        "pencil",
        "clock.arrow.circlepath",
        "eraser",
        "seal",
        "sun.max",
        "flame",
        "circle.lefthalf.filled",
        "drop",
        "sparkles",
        "scribble.variable",
        "bandage",
        "square.dashed",
        "eye",
        "paintpalette.fill",
        "square.lefthalf.filled",
        "eyedropper",
        "scope",
        "textformat",
        "rectangle",
        "circle",
        "point.topleft.down.curvedto.point.bottomright.up",
        "cursorarrow",
        "arrow.up.right",
        "hand.draw",
        "magnifyingglass",
    };
    // The index is not checked; tool must be a declared case.
    const std::string_view symbol = symbols[std::size_t(tool)];
    return QString::fromLatin1(symbol.data(), qsizetype(symbol.size()));
}

bool usesSelectionMode(ImageEditorTool tool)
{
    switch (tool) {
    case ImageEditorTool::marquee:
    case ImageEditorTool::lasso:
    case ImageEditorTool::magicWand:
    case ImageEditorTool::quickSelection:
    case ImageEditorTool::patchTool:
        return true;
    // A newly added tool has no selection mode until it is listed above.
    default:
        return false;
    }
}

bool usesTolerance(ImageEditorTool tool)
{
    return tool == ImageEditorTool::magicWand || tool == ImageEditorTool::paintBucket;
}

} // namespace nilt
