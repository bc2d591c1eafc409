/*
 * Keeps a fill colour as three components, clamped by the three-argument constructor and again
 * when read as a colour. The JSON functions bypass that clamping both ways.
 */
#include "document/adjustments/ImageEditorSolidColorFillContent.h"

#include <algorithm>
#include <cmath>

namespace nilt {

namespace {

// Only NaN becomes 1; minus infinity is clamped to 0 like any other low number.
double clampedComponent(double value) { return std::isnan(value) ? 1.0 : std::clamp(value, 0.0, 1.0); }

} // namespace

ImageEditorSolidColorFillContent::ImageEditorSolidColorFillContent(double red, double green, double blue)
    : red(clampedComponent(red)),
      green(clampedComponent(green)),
      blue(clampedComponent(blue))
{}

RGBAColor ImageEditorSolidColorFillContent::color() const
{
    // Clamps again because the fields are public and decoding fills them as read: a stored red of
    // 1.8 gives 1 here while the field keeps 1.8.
    return {clampedComponent(red), clampedComponent(green), clampedComponent(blue), 1};
}

QJsonObject toJson(const ImageEditorSolidColorFillContent& content)
{
    return QJsonObject{
        {QStringLiteral("red"), content.red},
        {QStringLiteral("green"), content.green},
        {QStringLiteral("blue"), content.blue},
    };
}

template <>
std::expected<ImageEditorSolidColorFillContent, QString>
fromJson<ImageEditorSolidColorFillContent>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected an object"));
    JsonFieldReader reader(value.toObject());
    // Default-constructed and then filled field by field, so the clamping constructor does not
    // run.
    ImageEditorSolidColorFillContent content;
    reader.required(QLatin1String("red"), content.red);
    reader.required(QLatin1String("green"), content.green);
    reader.required(QLatin1String("blue"), content.blue);
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return content;
}

} // namespace nilt
