#pragma once

#include "platform/JsonFields.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <expected>

namespace nilt {

// The seven Figma image filter amounts, each -1...1 with 0 neutral.
struct NiltFigmaPlanImageFilters {
    double exposure = 0;
    double contrast = 0;
    double saturation = 0;
    double temperature = 0;
    double tint = 0;
    double highlights = 0;
    double shadows = 0;

    // Exactly 0 everywhere (-0 counts as 0).
    [[nodiscard]] bool isNeutral() const
    {
        return exposure == 0 && contrast == 0 && saturation == 0 && temperature == 0 && tint == 0 && highlights == 0
               && shadows == 0;
    }

    friend bool operator==(const NiltFigmaPlanImageFilters&, const NiltFigmaPlanImageFilters&) = default;
};

QJsonObject toJson(const NiltFigmaPlanImageFilters& filters);

// All seven keys are required; the numbers are taken as stored.
template <>
std::expected<NiltFigmaPlanImageFilters, QString> fromJson<NiltFigmaPlanImageFilters>(const QJsonValue& value);

} // namespace nilt
