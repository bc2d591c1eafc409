/*
 * Carries a colour between the editor's RGBAColor and its stored record, and between that record
 * and JSON; reading yields a whole colour or an error message.
 */
#include "document/project/ImageEditorProjectColor.h"

namespace nilt {

ImageEditorProjectColor ImageEditorProjectColor::make(const RGBAColor& color)
{
    return {color.red, color.green, color.blue, color.alpha};
}

RGBAColor ImageEditorProjectColor::color() const { return {red, green, blue, alpha}; }

QJsonObject toJson(const ImageEditorProjectColor& color)
{
    return {
        {QStringLiteral("red"), color.red},
        {QStringLiteral("green"), color.green},
        {QStringLiteral("blue"), color.blue},
        {QStringLiteral("alpha"), color.alpha},
    };
}

template <>
std::expected<ImageEditorProjectColor, QString> fromJson<ImageEditorProjectColor>(const QJsonValue& value)
{
    // toObject() turns any other value into an empty object, which would hide that the value had
    // the wrong type.
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected a colour object"));
    ImageEditorProjectColor color;
    JsonFieldReader reader(value.toObject());
    reader.required(QLatin1String("red"), color.red);
    reader.required(QLatin1String("green"), color.green);
    reader.required(QLatin1String("blue"), color.blue);
    reader.required(QLatin1String("alpha"), color.alpha);
    // One check covers the four reads above, so a partly filled colour is never returned.
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return color;
}

} // namespace nilt
