/*
 * Maps an optional Figma stroke join text to a line join, ignoring letter case, so "miter" and
 * "MITER" give the same result.
 */
#include "document/ImageEditorStrokeJoin.h"

namespace nilt {

ImageEditorStrokeJoin strokeJoinFromFigma(const std::optional<QString>& figmaStrokeJoin)
{
    if (!figmaStrokeJoin)
        return ImageEditorStrokeJoin::round;
    const QString text = figmaStrokeJoin->toUpper();
    if (text == u"MITER")
        return ImageEditorStrokeJoin::miter;
    if (text == u"BEVEL")
        return ImageEditorStrokeJoin::bevel;
    return ImageEditorStrokeJoin::round;
}

} // namespace nilt
