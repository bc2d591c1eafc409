/*
 * Validates hotspots against a canvas, compares them and converts them to and from JSON. Reading
 * applies neither the canvas nor the length limits, so a hotspot read from JSON has to go through
 * sanitized before those can be relied on. sanitized leaves its object alone and returns a new
 * value with the same id.
 */
#include "document/ImageEditorHotspot.h"

#include "document/ImageEditorSlice.h"
#include "platform/JsonGeometry.h"
#include "platform/RectMath.h"
#include "platform/TextRules.h"

namespace nilt {

std::optional<ImageEditorHotspot> ImageEditorHotspot::sanitized(QSizeF canvasSize) const
{
    const auto clip = sanitizedFrame(frame, canvasSize);
    if (!clip)
        return std::nullopt;
    // Trimmed last, so whitespace that printableLine leaves at the ends goes too, and a name of
    // nothing else counts as empty.
    const QString trimmedName = TextRules::trimmedWhitespaceAndNewlines(TextRules::printableLine(name));
    if (trimmedName.isEmpty())
        return std::nullopt;
    const QString trimmedURL = TextRules::trimmedWhitespaceAndNewlines(url);
    // Cut after trimming, so outer spaces don't use up the limit: ten spaces before an
    // 80-character name still leave all 80.
    return ImageEditorHotspot{id, TextRules::firstCharacters(trimmedName, maximumNameLength), *clip,
                              TextRules::firstCharacters(trimmedURL, maximumURLLength)};
}

bool operator==(const ImageEditorHotspot& a, const ImageEditorHotspot& b)
{
    return a.id == b.id && a.name == b.name && RectMath::equal(a.frame, b.frame) && a.url == b.url;
}

QJsonObject toJson(const ImageEditorHotspot& hotspot)
{
    return QJsonObject{
        {QStringLiteral("id"), uuidToJson(hotspot.id)},
        {QStringLiteral("name"), hotspot.name},
        {QStringLiteral("frame"), rectToJson(hotspot.frame)},
        {QStringLiteral("url"), hotspot.url},
    };
}

template <>
std::expected<ImageEditorHotspot, QString> fromJson<ImageEditorHotspot>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("hotspot: expected an object"));
    ImageEditorHotspot hotspot;
    JsonFieldReader reader(value.toObject());
    reader.required(QLatin1String("id"), hotspot.id);
    reader.required(QLatin1String("name"), hotspot.name);
    reader.requiredWith(QLatin1String("frame"), hotspot.frame, rectFromJson);
    reader.required(QLatin1String("url"), hotspot.url);
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return hotspot;
}

} // namespace nilt
