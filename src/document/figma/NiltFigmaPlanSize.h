#pragma once

#include "platform/JsonFields.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <expected>

namespace nilt {

// A node's geometry size, or the pixel size of an image.
struct NiltFigmaPlanSize {
    double width = 0;
    double height = 0;

    friend bool operator==(const NiltFigmaPlanSize&, const NiltFigmaPlanSize&) = default;
};

QJsonObject toJson(const NiltFigmaPlanSize& size);

// Both keys are required.
template <>
std::expected<NiltFigmaPlanSize, QString> fromJson<NiltFigmaPlanSize>(const QJsonValue& value);

} // namespace nilt
