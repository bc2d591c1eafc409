/*
 * Converts a spot channel's ink between its in-memory record and JSON, keeping the component count
 * at four whichever way a record is made. Writing widens the 16-bit values to JSON integers.
 * Reading checks each number's range, gathers the fields into locals and builds the record through
 * the constructor, which settles the count.
 */
#include "document/ImageEditorPSDSpotColor.h"

#include <QJsonArray>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace nilt {
namespace {

std::expected<std::uint16_t, QString> uint16FromJson(const QJsonValue& value)
{
    const auto integer = integerFromJson(value);
    // The range is tested before narrowing: a bare cast would turn 65536 into 0 and -1 into 65535.
    if (!integer || !std::in_range<std::uint16_t>(*integer))
        return std::unexpected(QStringLiteral("expected an integer 0...65535"));
    return std::uint16_t(*integer);
}

} // namespace

ImageEditorPSDSpotColor::ImageEditorPSDSpotColor(std::uint16_t colorSpace, std::span<const std::uint16_t> components,
                                                 std::uint16_t opacity)
    : colorSpace(colorSpace),
      opacity(opacity)
{
    // The member array is already zeroed when this runs, so a span of two leaves the last two at
    // 0, and a span of six stops after four. The parameter shadows the member, hence the explicit
    // this.
    std::copy_n(components.begin(), std::min(components.size(), this->components.size()), this->components.begin());
}

QJsonObject toJson(const ImageEditorPSDSpotColor& color)
{
    QJsonArray components;
    for (const std::uint16_t component : color.components)
        components.append(int(component));
    return QJsonObject{
        {QStringLiteral("colorSpace"), int(color.colorSpace)},
        {QStringLiteral("components"), components},
        {QStringLiteral("opacity"), int(color.opacity)},
    };
}

template <>
std::expected<ImageEditorPSDSpotColor, QString> fromJson<ImageEditorPSDSpotColor>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("spot colour: expected an object"));
    std::uint16_t colorSpace = 0;
    // A vector, since the stored array may have another length than four.
    std::vector<std::uint16_t> components;
    std::uint16_t opacity = 0;
    JsonFieldReader reader(value.toObject());
    reader.requiredWith(QLatin1String("colorSpace"), colorSpace, uint16FromJson);
    reader.requiredWith(QLatin1String("components"), components,
                        [](const QJsonValue& stored) { return decodeArray<std::uint16_t>(stored, uint16FromJson); });
    reader.requiredWith(QLatin1String("opacity"), opacity, uint16FromJson);
    if (reader.hasError())
        return std::unexpected(*reader.error());
    // Through the constructor, so a stored record with another number of
    // components still yields four.
    return ImageEditorPSDSpotColor(colorSpace, components, opacity);
}

} // namespace nilt
