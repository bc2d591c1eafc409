#pragma once

#include "platform/JsonFields.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <expected>

namespace nilt {

// A Figma variable bound to a node field, kept on the layer it became.
struct NiltFigmaVariableBinding {
    QString field;
    QString variableID;

    // The identity: two bindings with the same one are the same binding.
    [[nodiscard]] QString id() const { return field + QLatin1Char(':') + variableID; }

    friend bool operator==(const NiltFigmaVariableBinding&, const NiltFigmaVariableBinding&) = default;
};

QJsonObject toJson(const NiltFigmaVariableBinding& binding);

// Both keys are required.
template <>
std::expected<NiltFigmaVariableBinding, QString> fromJson<NiltFigmaVariableBinding>(const QJsonValue& value);

} // namespace nilt
