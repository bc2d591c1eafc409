/*
 * Builds, reads and writes the record of an imported image fill. Building through make and reading
 * from JSON both pass the import scale through one normalising function, so later code can divide
 * or multiply by a finite, positive number. The fields are public, though, and a scale assigned
 * directly is neither corrected nor checked when written.
 */
#include "document/figma/NiltFigmaImageFillMetadata.h"

#include "platform/JsonFields.h"

#include <cmath>

namespace nilt {

double NiltFigmaImageFillMetadata::normalizedImportScale(double scale)
{
    // This has to come first: NaN <= 0.01 is false, so the line below would let NaN through, and
    // positive infinity as well.
    if (!std::isfinite(scale))
        return 1;
    // Zero and negative scales also become 0.01, while 2.5 stays 2.5; there is no upper limit.
    return scale <= 0.01 ? 0.01 : scale;
}

NiltFigmaImageFillMetadata NiltFigmaImageFillMetadata::make(
    QString imageReference, std::optional<QString> scaleMode, std::optional<NiltFigmaPlanTransform> imageTransform,
    std::optional<double> scalingFactor, std::optional<double> rotation, NiltFigmaPlanImageFilters filters,
    std::optional<NiltFigmaPlanSize> sourcePixelSize, double importScale)
{
    // The values are matched to fields by position, so this order must follow the declaration in
    // the struct. The neighbours scalingFactor and rotation have the same type, and swapping them
    // would still compile.
    return {std::move(imageReference),
            std::move(scaleMode),
            imageTransform,
            scalingFactor,
            rotation,
            filters,
            sourcePixelSize,
            normalizedImportScale(importScale)};
}

template <>
std::expected<NiltFigmaImageFillMetadata, QString> fromJson<NiltFigmaImageFillMetadata>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected an object"));
    NiltFigmaImageFillMetadata metadata;
    JsonFieldReader reader(value.toObject());
    reader.required(QLatin1String("imageReference"), metadata.imageReference);
    // The type is tested explicitly because toString() turns a number or an object into an empty
    // string instead of failing.
    reader.optionalWith(QLatin1String("scaleMode"), metadata.scaleMode,
                        [](const QJsonValue& v) -> std::expected<QString, QString> {
                            if (!v.isString())
                                return std::unexpected(QStringLiteral("expected a string"));
                            return v.toString();
                        });
    reader.optionalWith(QLatin1String("imageTransform"), metadata.imageTransform, &fromJson<NiltFigmaPlanTransform>);
    reader.optional(QLatin1String("scalingFactor"), metadata.scalingFactor);
    reader.optional(QLatin1String("rotation"), metadata.rotation);
    reader.optionalWith(QLatin1String("filters"), metadata.filters, &fromJson<NiltFigmaPlanImageFilters>);
    reader.optionalWith(QLatin1String("sourcePixelSize"), metadata.sourcePixelSize, &fromJson<NiltFigmaPlanSize>);
    reader.optional(QLatin1String("importScale"), metadata.importScale);
    if (reader.error())
        return std::unexpected(*reader.error());
    // Runs after the error check, on the value read or the default of 1; a stored 0 comes out as
    // 0.01.
    metadata.importScale = NiltFigmaImageFillMetadata::normalizedImportScale(metadata.importScale);
    return metadata;
}

QJsonObject toJson(const NiltFigmaImageFillMetadata& metadata)
{
    QJsonObject object{
        {QStringLiteral("imageReference"), metadata.imageReference},
        {QStringLiteral("filters"), toJson(metadata.filters)},
        {QStringLiteral("importScale"), metadata.importScale},
    };
    // An unset field is left out rather than written as a zero or empty value, so a rotation of 0
    // and no rotation remain different after a round trip.
    if (metadata.scaleMode)
        object.insert(QStringLiteral("scaleMode"), *metadata.scaleMode);
    if (metadata.imageTransform)
        object.insert(QStringLiteral("imageTransform"), toJson(*metadata.imageTransform));
    if (metadata.scalingFactor)
        object.insert(QStringLiteral("scalingFactor"), *metadata.scalingFactor);
    if (metadata.rotation)
        object.insert(QStringLiteral("rotation"), *metadata.rotation);
    if (metadata.sourcePixelSize)
        object.insert(QStringLiteral("sourcePixelSize"), toJson(*metadata.sourcePixelSize));
    return object;
}

} // namespace nilt
