#pragma once

#include "automation/NiltAutomationSchema.h"
#include "automation/NiltJSONValue.h"

#include <QString>

namespace nilt {

// The number builders that phrase their own ranges, and the schema pieces
// that several tools share. Each fragment is built once, on first use, and
// reads the same in every tool that carries it. Property sets are not
// schemas: a tool wraps them with `object` and its own required list.
namespace NiltAutomationSchema {

// "<description> from <minimum> through <maximum>", each bound in its
// shortest exact decimal form with a fractional part (-180.0, 0.25, 4.0).
NiltJSONValue rangedNumber(const QString& description, double minimum, double maximum);
// "<description> from 0 through 1", bounds 0 and 1.
NiltJSONValue unitIntervalNumber(const QString& description);
// The description unchanged, minimum 0, no maximum.
NiltJSONValue nonNegativeNumber(const QString& description);
// `id` (the layer) and the boolean state "Desired <state> state".
NiltJSONObject layerStateToggleProperties(const QString& stateName);

NiltJSONObject objectIDProperties();
NiltJSONObject canvasDeltaProperties();
NiltJSONObject canvasPointProperties();
NiltJSONObject magicWandProperties();
NiltJSONValue canvasPointsArray();
NiltJSONObject canvasRectProperties();
NiltJSONValue cornerRadiiObject();
NiltJSONValue shapeStrokeWidth();
NiltJSONValue customCurvePointsArray();
NiltJSONValue colorWithAlphaObject();
NiltJSONValue opaqueColorObject();
NiltJSONValue rgbColorObject();
NiltJSONValue gradientStopColorObject();
NiltJSONValue gradientStopsArray();
NiltJSONValue shapeGradientObject();
NiltJSONObject sizeProperties();

} // namespace NiltAutomationSchema

} // namespace nilt
