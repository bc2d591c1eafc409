/*
 * Looks up titles for stroke caps, decorations and joins by a key made of a fixed prefix and the
 * value's name, and maps alignment words to stroke positions.
 */
#include "vector/ImageEditorStrokeStyleTitles.h"

#include "platform/L10n.h"

namespace nilt {

QString title(ImageEditorStrokeCap cap)
{
    // The result of toString() is the last part of the key, so changing it changes which string is
    // looked up.
    return L10n::string(QStringLiteral("imageEditor.properties.shapeStrokeCap.") + toString(cap));
}

QString title(ImageEditorStrokeDecoration decoration)
{
    return L10n::string(QStringLiteral("imageEditor.properties.shapeStrokeDecoration.") + toString(decoration));
}

QString title(ImageEditorStrokeJoin join)
{
    return L10n::string(QStringLiteral("imageEditor.properties.shapeStrokeJoin.") + toString(join));
}

ImageEditorStrokePosition strokePositionFromAlignmentName(const std::optional<QString>& alignmentName)
{
    if (!alignmentName)
        return ImageEditorStrokePosition::inside;
    // "center" and "Center" both match after this.
    const QString word = alignmentName->toUpper();
    if (word == u"CENTER")
        return ImageEditorStrokePosition::center;
    if (word == u"OUTSIDE")
        return ImageEditorStrokePosition::outside;
    return ImageEditorStrokePosition::inside;
}

} // namespace nilt
