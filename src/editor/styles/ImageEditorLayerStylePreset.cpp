/*
 * Converts layer style presets to and from JSON and brings them into the form custom presets are
 * kept in. Reading checks only that the fields can be decoded, so a preset from outside goes
 * through fromJson and then sanitized() before it is used as a custom one.
 */
#include "editor/styles/ImageEditorLayerStylePreset.h"

#include "document/styles/ImageEditorLayerStyle.h"
#include "platform/L10n.h"
#include "platform/TextRules.h"

#include <QUuid>

namespace nilt {

bool ImageEditorLayerStylePreset::isBuiltIn() const { return id.startsWith(builtInIDPrefix, Qt::CaseSensitive); }

ImageEditorLayerStyle ImageEditorLayerStylePreset::layerStyle() const { return nilt::layerStyle(style); }

bool ImageEditorLayerStylePreset::matches(const ImageEditorLayerStyle& other) const
{
    // Both sides are compared in the stored form, so the given style is converted first.
    return style == ImageEditorProjectLayerStyle::make(other);
}

ImageEditorLayerStylePreset ImageEditorLayerStylePreset::sanitized() const
{
    // Trimming comes second, so white space left at the ends by the first step goes too.
    QString cleanName = TextRules::trimmedWhitespaceAndNewlines(TextRules::printableLine(name));
    if (cleanName.isEmpty())
        cleanName = L10n::string(QStringLiteral("imageEditor.layerStylePreset.untitled"));
    ImageEditorLayerStylePreset result;
    result.style = ImageEditorProjectLayerStyle::make(layerStyle());
    // Other ids are kept as they are, so sanitising a result again doesn't change its id.
    result.id = id.isEmpty() || isBuiltIn() ? QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() : id;
    // Cut after trimming, so the cut may leave white space at the end.
    result.name = TextRules::firstCharacters(cleanName, maximumNameLength);
    return result;
}

QJsonObject toJson(const ImageEditorLayerStylePreset& preset)
{
    return {
        {QStringLiteral("id"), preset.id},
        {QStringLiteral("name"), preset.name},
        {QStringLiteral("style"), toJson(preset.style)},
    };
}

// A blank name or a built-in id is accepted here; sanitized() deals with those.
template <>
std::expected<ImageEditorLayerStylePreset, QString> fromJson<ImageEditorLayerStylePreset>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected a layer style preset object"));
    ImageEditorLayerStylePreset preset;
    JsonFieldReader reader(value.toObject());
    reader.required(QLatin1String("id"), preset.id);
    reader.required(QLatin1String("name"), preset.name);
    reader.requiredWith(QLatin1String("style"), preset.style, fromJson<ImageEditorProjectLayerStyle>);
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return preset;
}

} // namespace nilt
