/*
 * Maps an optional Figma stroke cap text to the mark at a path end.
 */
#include "document/ImageEditorStrokeDecoration.h"

namespace nilt {

ImageEditorStrokeDecoration strokeDecorationFromFigma(const std::optional<QString>& figmaStrokeCap)
{
    if (!figmaStrokeCap)
        return ImageEditorStrokeDecoration::none;
    // The whole text has to match: "arrow_lines" gives openArrow, while "ROUND" or a name with a
    // space around it falls through to none.
    const QString text = figmaStrokeCap->toUpper();
    if (text == u"ARROW_LINES")
        return ImageEditorStrokeDecoration::openArrow;
    if (text == u"ARROW_EQUILATERAL")
        return ImageEditorStrokeDecoration::filledArrow;
    if (text == u"TRIANGLE_FILLED")
        return ImageEditorStrokeDecoration::filledTriangle;
    if (text == u"DIAMOND_FILLED")
        return ImageEditorStrokeDecoration::filledDiamond;
    if (text == u"CIRCLE_FILLED")
        return ImageEditorStrokeDecoration::filledCircle;
    return ImageEditorStrokeDecoration::none;
}

} // namespace nilt
