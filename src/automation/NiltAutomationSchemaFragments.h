#pragma once

#include "automation/NiltAutomationSchema.h"
#include "automation/NiltJSONValue.h"

#include <QString>

namespace nilt {

// Schema pieces that several tool definitions share. Each is built once, on
// first use, so every tool that uses one carries the same copy.
namespace NiltAutomationSchema {

// The description followed by " from ", the minimum, " through " and the
// maximum, each written as the shortest text that reads back the same
// double, always with a fractional part (-180 gives "-180.0").
NiltJSONValue rangedNumber(const QString& description, double minimum, double maximum);
// The description followed by " from 0 through 1", minimum 0, maximum 1.
NiltJSONValue unitIntervalNumber(const QString& description);
// The description unchanged, minimum 0, no maximum.
NiltJSONValue nonNegativeNumber(const QString& description);

NiltJSONObject objectIDProperties();
NiltJSONObject magicWandProperties();
NiltJSONObject canvasRectProperties();
NiltJSONObject sizeProperties();

NiltJSONValue canvasPointsArray();
NiltJSONValue cornerRadiiObject();
NiltJSONValue shapeStrokeWidth();
NiltJSONValue customCurvePointsArray();
NiltJSONValue colorWithAlphaObject();
NiltJSONValue shapeGradientObject();

} // namespace NiltAutomationSchema

} // namespace nilt
