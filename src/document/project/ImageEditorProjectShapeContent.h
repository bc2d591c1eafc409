#pragma once

#include "document/ImageEditorPathAnchor.h"
#include "document/ImageEditorPathComponentOperation.h"
#include "document/ImageEditorShapeKind.h"
#include "document/ImageEditorStrokeCap.h"
#include "document/ImageEditorStrokeDecoration.h"
#include "document/ImageEditorStrokeJoin.h"
#include "document/adjustments/ImageEditorGradientFillContent.h"
#include "document/project/ImageEditorProjectColor.h"
#include "document/styles/ImageEditorStrokePosition.h"
#include "document/vector/ImageEditorRectangleCornerRadii.h"
#include "platform/JsonFields.h"

#include <QJsonObject>
#include <QPointF>

#include <optional>
#include <vector>

namespace nilt {

struct ImageEditorShapeContent;

// The file form of a shape layer's content and of every vector mask.
// The stroke style fields (strokePosition ... strokeDashOffset) take fixed
// defaults when a file lacks them; the gradient, corner and path
// combination fields stay absent in the record and get the editor defaults
// when it becomes a shape content. Nothing is clamped, here or in the
// conversion: drawing fits the values to the layer (`sanitized`).
struct ImageEditorProjectShapeContent {
    ImageEditorShapeKind kind = ImageEditorShapeKind::rectangle;
    ImageEditorProjectColor fillColor;
    std::optional<ImageEditorGradientFillContent> fillGradient;
    std::optional<QPointF> fillGradientCenter;
    double fillOpacity = 0;
    ImageEditorProjectColor strokeColor;
    double strokeWidth = 0;
    double strokeOpacity = 0;
    ImageEditorStrokePosition strokePosition = ImageEditorStrokePosition::inside;
    ImageEditorStrokeCap strokeCap = ImageEditorStrokeCap::round;
    ImageEditorStrokeDecoration strokeStartDecoration = ImageEditorStrokeDecoration::none;
    ImageEditorStrokeDecoration strokeEndDecoration = ImageEditorStrokeDecoration::none;
    ImageEditorStrokeJoin strokeJoin = ImageEditorStrokeJoin::round;
    double strokeMiterLimit = 10;
    std::vector<double> strokeDashPattern;
    double strokeDashOffset = 0;
    std::optional<double> cornerRadius;
    std::optional<ImageEditorRectangleCornerRadii> cornerRadii;
    std::optional<double> cornerSmoothing;
    std::vector<QPointF> pathPoints;
    std::vector<ImageEditorPathAnchor> pathAnchors;
    std::optional<std::vector<std::vector<ImageEditorPathAnchor>>> pathSubpaths;
    std::optional<std::vector<ImageEditorPathComponentOperation>> pathComponentOperations;
    std::optional<bool> pathStartsWithAllPixels;
    bool isPathClosed = false;

    // Every field copied, colours through the project colour. The gradient
    // centre, corner radius and smoothing, subpaths, operations and
    // starts-with-all flag are always filled; the gradient and the corner
    // radii only when the content has them.
    static ImageEditorProjectShapeContent make(const ImageEditorShapeContent& content);

    // Field by field; numbers and points exactly.
    friend bool operator==(const ImageEditorProjectShapeContent& a, const ImageEditorProjectShapeContent& b);
};

// The editor's shape content: every field as stored, absent optional ones
// at the editor defaults (centre 0.5, 0.5; radius and smoothing 0; no
// further subpaths or operations; starting from nothing).
ImageEditorShapeContent shapeContent(const ImageEditorProjectShapeContent& projectShape);

// The keys are the field names; fillGradient, fillGradientCenter,
// cornerRadius, cornerRadii, cornerSmoothing, pathSubpaths,
// pathComponentOperations and pathStartsWithAllPixels only when present.
QJsonObject toJson(const ImageEditorProjectShapeContent& content);
// Requires kind, fillColor, fillOpacity, strokeColor, strokeWidth,
// strokeOpacity, pathPoints, pathAnchors and isPathClosed; a missing stroke
// style key keeps its default (null counts as missing).
template <>
std::expected<ImageEditorProjectShapeContent, QString>
fromJson<ImageEditorProjectShapeContent>(const QJsonValue& value);

} // namespace nilt
