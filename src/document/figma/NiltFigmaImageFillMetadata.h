#pragma once

#include "document/figma/NiltFigmaPlanImageFilters.h"
#include "document/figma/NiltFigmaPlanSize.h"
#include "document/figma/NiltFigmaPlanTransform.h"
#include "platform/JsonFields.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <expected>
#include <optional>

namespace nilt {

// The Figma image fill of a layer, kept so the fill can be edited and
// rendered again.
struct NiltFigmaImageFillMetadata {
    QString imageReference;
    std::optional<QString> scaleMode;
    std::optional<NiltFigmaPlanTransform> imageTransform;
    std::optional<double> scalingFactor;
    std::optional<double> rotation;
    NiltFigmaPlanImageFilters filters;
    std::optional<NiltFigmaPlanSize> sourcePixelSize;
    double importScale = 1;

    // With the import scale normalised.
    static NiltFigmaImageFillMetadata make(QString imageReference, std::optional<QString> scaleMode,
                                           std::optional<NiltFigmaPlanTransform> imageTransform,
                                           std::optional<double> scalingFactor, std::optional<double> rotation,
                                           NiltFigmaPlanImageFilters filters,
                                           std::optional<NiltFigmaPlanSize> sourcePixelSize, double importScale = 1);

    // Never below 0.01: a non-finite scale becomes 1, anything up to 0.01 0.01.
    static double normalizedImportScale(double scale);

    friend bool operator==(const NiltFigmaImageFillMetadata&, const NiltFigmaImageFillMetadata&) = default;
};

// Optional fields are left out when missing; filters and import scale always.
QJsonObject toJson(const NiltFigmaImageFillMetadata& metadata);

// Only "imageReference" is required; absent filters are neutral and an
// absent import scale is 1. The import scale is normalised.
template <>
std::expected<NiltFigmaImageFillMetadata, QString> fromJson<NiltFigmaImageFillMetadata>(const QJsonValue& value);

} // namespace nilt
