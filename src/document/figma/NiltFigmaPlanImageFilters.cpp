/*
 * Turns the seven filter amounts into a JSON object with one number per key and back. Reading
 * stops at once on a value that is not an object; otherwise it asks a JsonFieldReader for each key
 * in turn and looks for an error once, after the last.
 */
#include "document/figma/NiltFigmaPlanImageFilters.h"

#include "platform/JsonFields.h"

namespace nilt {

template <>
std::expected<NiltFigmaPlanImageFilters, QString> fromJson<NiltFigmaPlanImageFilters>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected an object"));
    NiltFigmaPlanImageFilters filters;
    JsonFieldReader reader(value.toObject());
    reader.required(QLatin1String("exposure"), filters.exposure);
    reader.required(QLatin1String("contrast"), filters.contrast);
    reader.required(QLatin1String("saturation"), filters.saturation);
    reader.required(QLatin1String("temperature"), filters.temperature);
    reader.required(QLatin1String("tint"), filters.tint);
    reader.required(QLatin1String("highlights"), filters.highlights);
    reader.required(QLatin1String("shadows"), filters.shadows);
    // At this point `filters` may be only partly filled, so the error has to be returned before
    // the record is.
    if (reader.error())
        return std::unexpected(*reader.error());
    return filters;
}

QJsonObject toJson(const NiltFigmaPlanImageFilters& filters)
{
    // Neutral amounts are written too: reading requires every key, so an object that left out a
    // zero could not be loaded again.
    return QJsonObject{
        {QStringLiteral("exposure"), filters.exposure},
        {QStringLiteral("contrast"), filters.contrast},
        {QStringLiteral("saturation"), filters.saturation},
        {QStringLiteral("temperature"), filters.temperature},
        {QStringLiteral("tint"), filters.tint},
        {QStringLiteral("highlights"), filters.highlights},
        {QStringLiteral("shadows"), filters.shadows},
    };
}

} // namespace nilt
