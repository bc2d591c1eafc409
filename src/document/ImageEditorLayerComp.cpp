/*
 * Writes a layer comp to JSON and reads it back, and defines the record's copying, moving and
 * comparison. Reading fills a default comp through one field reader, whose error is looked at
 * once, after the last field.
 */
#include "document/ImageEditorLayerComp.h"

#include "document/project/ProjectRecordFields.h"
#include "platform/JsonDate.h"
#include "platform/TextRules.h"

#include <QJsonArray>

namespace nilt {

ImageEditorLayerComp::ImageEditorLayerComp() = default;
ImageEditorLayerComp::ImageEditorLayerComp(const ImageEditorLayerComp&) = default;
// Being noexcept lets a growing std::vector move its comps instead of copying their states.
ImageEditorLayerComp::ImageEditorLayerComp(ImageEditorLayerComp&&) noexcept = default;
ImageEditorLayerComp& ImageEditorLayerComp::operator=(const ImageEditorLayerComp&) = default;
ImageEditorLayerComp& ImageEditorLayerComp::operator=(ImageEditorLayerComp&&) noexcept = default;
ImageEditorLayerComp::~ImageEditorLayerComp() = default;
// The id and creation time count too, so two comps captured from the same document are unequal.
bool operator==(const ImageEditorLayerComp&, const ImageEditorLayerComp&) = default;

QJsonObject toJson(const ImageEditorLayerComp& comp)
{
    QJsonArray states;
    for (const ImageEditorLayerCompLayerState& state : comp.layerStates)
        states.append(toJson(state));
    QJsonObject object{
        {QStringLiteral("id"), uuidToJson(comp.id)},
        {QStringLiteral("name"), comp.name},
        {QStringLiteral("comment"), comp.comment},
        {QStringLiteral("isFavorite"), comp.isFavorite},
        {QStringLiteral("capturesVisibility"), comp.capturesVisibility},
        {QStringLiteral("capturesPosition"), comp.capturesPosition},
        {QStringLiteral("capturesAppearance"), comp.capturesAppearance},
        {QStringLiteral("acknowledgedMissingLayerIDs"), idsToJson(comp.acknowledgedMissingLayerIDs)},
        {QStringLiteral("layerOrder"), idsToJson(comp.layerOrder)},
        {QStringLiteral("layerStates"), states},
        {QStringLiteral("selectedLayerIDs"), idsToJson(comp.selectedLayerIDs)},
        {QStringLiteral("createdAt"), dateToJson(comp.createdAt)},
    };
    if (comp.selectedLayerID)
        object.insert(QStringLiteral("selectedLayerID"), uuidToJson(*comp.selectedLayerID));
    return object;
}

template <>
std::expected<ImageEditorLayerComp, QString> fromJson<ImageEditorLayerComp>(const QJsonValue& value)
{
    // Tested first because toObject() turns any other value into an empty object, which would hide
    // the real cause.
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected a layer comp object"));
    const auto states = [](const QJsonValue& stored) {
        return decodeArray<ImageEditorLayerCompLayerState>(stored, fromJson<ImageEditorLayerCompLayerState>);
    };
    const auto ids = [](const QJsonValue& stored) { return decodeArray<QUuid>(stored, idFromJson); };

    // The defaults stand in for missing optional keys: a comp stored without its capture flags
    // restores visibility, position and appearance.
    ImageEditorLayerComp comp;
    JsonFieldReader reader(value.toObject());
    reader.optional(QLatin1String("id"), comp.id);
    reader.required(QLatin1String("name"), comp.name);
    // The limit is applied on reading; toJson writes the name as it stands.
    comp.name = TextRules::limitedName(comp.name);
    reader.optional(QLatin1String("comment"), comp.comment);
    reader.optional(QLatin1String("isFavorite"), comp.isFavorite);
    reader.optional(QLatin1String("capturesVisibility"), comp.capturesVisibility);
    reader.optional(QLatin1String("capturesPosition"), comp.capturesPosition);
    reader.optional(QLatin1String("capturesAppearance"), comp.capturesAppearance);
    reader.optionalWith(QLatin1String("acknowledgedMissingLayerIDs"), comp.acknowledgedMissingLayerIDs, idSetFromJson);
    // The states first: a missing order is derived from them.
    reader.requiredWith(QLatin1String("layerStates"), comp.layerStates, states);
    // Presence decides, not emptiness: a stored empty array stays an empty order, while a missing
    // key takes the states' order.
    if (reader.isPresent(QLatin1String("layerOrder"))) {
        reader.requiredWith(QLatin1String("layerOrder"), comp.layerOrder, ids);
    } else {
        // Repeats are kept: states of layers A, B, A give the order A, B, A.
        for (const ImageEditorLayerCompLayerState& state : comp.layerStates)
            comp.layerOrder.push_back(state.layerID);
    }
    // The two selection fields are read independently; nothing here checks that the set contains
    // the single ID, or that either names a captured layer.
    reader.optionalWith(QLatin1String("selectedLayerID"), comp.selectedLayerID, idFromJson);
    reader.optionalWith(QLatin1String("selectedLayerIDs"), comp.selectedLayerIDs, idSetFromJson);
    reader.optionalWith(QLatin1String("createdAt"), comp.createdAt, dateFromJson);
    // Until here a failed field may have left the comp half filled, so it is returned only when no
    // read failed.
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return comp;
}

} // namespace nilt
