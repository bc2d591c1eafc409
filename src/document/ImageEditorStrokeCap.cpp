/*
 * Maps an optional Figma stroke cap text to a line cap, with round for whatever it does not name.
 */
#include "document/ImageEditorStrokeCap.h"

namespace nilt {

ImageEditorStrokeCap strokeCapFromFigma(const std::optional<QString>& figmaStrokeCap)
{
    if (!figmaStrokeCap)
        return ImageEditorStrokeCap::round;
    const QString text = figmaStrokeCap->toUpper();
    if (text == u"NONE")
        return ImageEditorStrokeCap::butt;
    if (text == u"SQUARE")
        return ImageEditorStrokeCap::square;
    return ImageEditorStrokeCap::round;
}

} // namespace nilt
