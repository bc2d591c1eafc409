#pragma once

#include "platform/JsonFields.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <expected>

namespace nilt {

// An affine transform in Figma's row layout: (m11, m12, translationX) over
// (m21, m22, translationY).
struct NiltFigmaPlanTransform {
    double m11 = 1;
    double m12 = 0;
    double translationX = 0;
    double m21 = 0;
    double m22 = 1;
    double translationY = 0;

    friend bool operator==(const NiltFigmaPlanTransform&, const NiltFigmaPlanTransform&) = default;
};

QJsonObject toJson(const NiltFigmaPlanTransform& transform);

// All six keys are required.
template <>
std::expected<NiltFigmaPlanTransform, QString> fromJson<NiltFigmaPlanTransform>(const QJsonValue& value);

} // namespace nilt
