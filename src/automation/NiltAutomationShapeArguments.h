#pragma once

#include "automation/NiltAutomationCallError.h"
#include "automation/NiltJSONValue.h"
#include "document/ImageEditorShapeKind.h"
#include "document/ImageEditorStrokeCap.h"
#include "document/ImageEditorStrokeDecoration.h"
#include "document/ImageEditorStrokeJoin.h"
#include "document/adjustments/ImageEditorGradientFillContent.h"
#include "document/styles/ImageEditorStrokePosition.h"
#include "document/vector/ImageEditorRectangleCornerRadii.h"
#include "vector/ImageEditorShapeFillKind.h"

#include <QPointF>
#include <QString>

#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// Readers of the style arguments the shape tools share. Each yields nothing
// when its key is absent (a present null counts as given, except for the
// enumeration texts, which are taken only when they are texts) and fails
// with `invalidArgument` and the message clients match word for word. None
// changes the document or the editor.

// The corner keys on an ellipse: the first one present fails.
NiltAutomationResult<void> rectangleOnlyArgumentCheck(ImageEditorShapeKind kind, const NiltJSONObject& arguments);
NiltAutomationResult<std::optional<double>> cornerRadiusArgument(const NiltJSONObject& arguments);
NiltAutomationResult<std::optional<ImageEditorRectangleCornerRadii>>
cornerRadiiArgument(const NiltJSONObject& arguments);
// Both forms at once fail, whatever their values.
NiltAutomationResult<void> cornerRadiusFormCheck(const NiltJSONObject& arguments);
// A finite number within 0...1.
NiltAutomationResult<std::optional<double>> unitIntervalArgument(const QString& key, const NiltJSONObject& arguments);

// "fillGradient": stops, or an opaque start and end colour, with angle,
// scale and dither; the gradient comes out linear.
NiltAutomationResult<std::optional<ImageEditorGradientFillContent>>
fillGradientArgument(const NiltJSONObject& arguments);
// Its "centerX" and "centerY" (-4...5, 0.5 for the one not given); nothing
// when neither is given or "fillGradient" is no object.
NiltAutomationResult<std::optional<QPointF>> fillGradientCenterArgument(const NiltJSONObject& arguments);
// "fillKind", checked against the gradient read; nothing when absent.
NiltAutomationResult<std::optional<ImageEditorShapeFillKind>>
fillKindArgumentCheck(const NiltJSONObject& arguments, const std::optional<ImageEditorGradientFillContent>& gradient);
// The gradient style of a fill kind; nothing for solid or no kind.
std::optional<ImageEditorGradientFillStyle> gradientStyleForFillKind(std::optional<ImageEditorShapeFillKind> kind);

NiltAutomationResult<std::optional<ImageEditorStrokePosition>> strokePositionArgument(const NiltJSONObject& arguments);
NiltAutomationResult<std::optional<ImageEditorStrokeCap>> strokeCapArgument(const NiltJSONObject& arguments);
NiltAutomationResult<std::optional<ImageEditorStrokeJoin>> strokeJoinArgument(const NiltJSONObject& arguments);
NiltAutomationResult<std::optional<ImageEditorStrokeDecoration>> strokeDecorationValue(const QString& key,
                                                                                       const NiltJSONObject& arguments);
NiltAutomationResult<std::optional<double>> strokeWidthValue(const NiltJSONObject& arguments);
NiltAutomationResult<std::optional<double>> strokeMiterLimitValue(const NiltJSONObject& arguments);
// Empty (a solid stroke), or 2 to 16 lengths each above 0 and at most 2048.
NiltAutomationResult<std::optional<std::vector<double>>> strokeDashPatternValue(const NiltJSONObject& arguments);
NiltAutomationResult<std::optional<double>> strokeDashOffsetValue(const NiltJSONObject& arguments);

// Endpoint marks only go on open paths: every editable shape among the
// selected layers must be one, and there must be one.
NiltAutomationResult<void> openPathDecorationTargetCheck(const ImageEditorViewModel& viewModel);

} // namespace nilt
