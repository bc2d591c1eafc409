#pragma once

#include "platform/JsonFields.h"

#include <QUuid>

namespace nilt {

// One custom point of a curve. The id survives normalisation, sorting and
// moves; the curves editor finds the point by it.
struct ImageEditorCurveControlPoint {
    QUuid id = QUuid::createUuid();
    double input = 0;
    double output = 0;

    friend bool operator==(const ImageEditorCurveControlPoint&, const ImageEditorCurveControlPoint&) = default;
};

// Stored form: "id" (hyphenated text), "input", "output", all required; no
// clamping either way.
QJsonObject toJson(const ImageEditorCurveControlPoint& point);
template <>
std::expected<ImageEditorCurveControlPoint, QString> fromJson<ImageEditorCurveControlPoint>(const QJsonValue& value);

} // namespace nilt
