/*
 * Maps each marquee shape to its icon name and answers two independent yes-or-no questions about
 * it, so the four shapes cover each combination of outline and proportion once: a circle is both
 * elliptical and constrained, a rectangle neither.
 */
#include "document/ImageEditorMarqueeShape.h"

namespace nilt {

QString symbolName(ImageEditorMarqueeShape shape)
{
    switch (shape) {
    case ImageEditorMarqueeShape::rectangle:
        return QStringLiteral("rectangle.dashed");
    case ImageEditorMarqueeShape::square:
        return QStringLiteral("square.dashed");
    case ImageEditorMarqueeShape::ellipse:
        return QStringLiteral("oval");
    case ImageEditorMarqueeShape::circle:
        return QStringLiteral("circle.dashed");
    }
    // Reached only by a value outside the four enumerators, which gets a null string.
    return {};
}

bool isElliptical(ImageEditorMarqueeShape shape)
{
    return shape == ImageEditorMarqueeShape::ellipse || shape == ImageEditorMarqueeShape::circle;
}

bool isConstrained(ImageEditorMarqueeShape shape)
{
    return shape == ImageEditorMarqueeShape::square || shape == ImageEditorMarqueeShape::circle;
}

} // namespace nilt
