/*
 * Turns a comp drag into text and back, and a drop's row and zone into list indexes; text() and
 * fromText() share the prefix and field order, so they must change together.
 */
#include "layers/ImageEditorLayerCompDrag.h"

#include <QStringList>

namespace nilt {
namespace {

constexpr QLatin1StringView prefix{"nilt-layer-comp"};

} // namespace

QString ImageEditorLayerCompDragPayload::text() const
{
    return prefix + u':' + toString(operation) + u':' + layerCompID.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<ImageEditorLayerCompDragPayload> ImageEditorLayerCompDragPayload::fromText(const QString& text)
{
    // Empty parts are kept so that a stray colon, even a trailing one, raises the count above
    // three and fails.
    const QStringList pieces = text.split(u':', Qt::KeepEmptyParts);
    if (pieces.size() != 3 || pieces[0] != prefix)
        return std::nullopt;
    const std::optional<ImageEditorLayerCompDragOperation> operation =
        fromString<ImageEditorLayerCompDragOperation>(pieces[1]);
    if (!operation)
        return std::nullopt;
    // Strictly the 36-character form: no braces, no blanks around it.
    const QString& idText = pieces[2];
    if (idText.size() != 36)
        return std::nullopt;
    const QUuid id = QUuid::fromString(idText);
    // A failed parse also gives a null id, so null passes only when the text spells it out.
    if (id.isNull() && idText != QStringLiteral("00000000-0000-0000-0000-000000000000"))
        return std::nullopt;
    return ImageEditorLayerCompDragPayload{id, *operation};
}

namespace ImageEditorLayerCompDropGeometry {

std::optional<int> moveDestinationIndex(int sourceIndex, int targetIndex, ImageEditorLayerCompDropPlacement placement,
                                        int count)
{
    if (count < 2 || sourceIndex < 0 || sourceIndex >= count || targetIndex < 0 || targetIndex >= count)
        return std::nullopt;
    // The gap is counted with the source still in the list, so a source above it lowers it by one:
    // 0 dropped below 2 of 3 gives 3, then 2; 2 dropped below 0 gives 1.
    int destination = placement == ImageEditorLayerCompDropPlacement::below ? targetIndex + 1 : targetIndex;
    if (sourceIndex < destination)
        --destination;
    if (destination == sourceIndex || destination >= count)
        return std::nullopt;
    return destination;
}

std::optional<int> copyInsertionIndex(int targetIndex, ImageEditorLayerCompDropPlacement placement, int count)
{
    if (targetIndex < 0 || count <= 0 || targetIndex >= count)
        return std::nullopt;
    return placement == ImageEditorLayerCompDropPlacement::below ? targetIndex + 1 : targetIndex;
}

} // namespace ImageEditorLayerCompDropGeometry
} // namespace nilt
