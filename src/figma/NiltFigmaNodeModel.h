#pragma once

#include "document/figma/NiltFigmaComponentProperty.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <variant>
#include <vector>

namespace nilt {

// The decoded body of a Figma nodes answer: plain records that keep the
// service's key names and its enumerated values as the raw strings sent.
// Nothing is interpreted or range-checked here; the mapper decides what the
// strings and numbers mean.

struct NiltFigmaRectangle {
    double x = 0, y = 0, width = 0, height = 0;
};
struct NiltFigmaSize {
    double width = 0, height = 0;
};
struct NiltFigmaIndividualStrokeWeights {
    double top = 0, right = 0, bottom = 0, left = 0;
};
struct NiltFigmaPath {
    QString path;
};
struct NiltFigmaExportConstraint {
    QString type;
    double value = 0;
};
struct NiltFigmaExportSetting {
    QString suffix;
    QString format;
    NiltFigmaExportConstraint constraint;
};
struct NiltFigmaVariableReference {
    QString type;
    QString id;
};
// One reference (a JSON object) or several (a JSON array, in order).
struct NiltFigmaBoundVariableValue {
    std::variant<NiltFigmaVariableReference, std::vector<NiltFigmaVariableReference>> value;
};
struct NiltFigmaBoundVariables {
    std::optional<NiltFigmaBoundVariableValue> fills;
    std::optional<NiltFigmaBoundVariableValue> strokes;
    std::optional<NiltFigmaBoundVariableValue> characters;
};
struct NiltFigmaColor {
    double r = 0, g = 0, b = 0;
    std::optional<double> a;
};
struct NiltFigmaVector {
    double x = 0, y = 0;
};
struct NiltFigmaGradientStop {
    double position = 0;
    NiltFigmaColor color;
};
struct NiltFigmaImageFilters {
    std::optional<double> exposure, contrast, saturation, temperature, tint, highlights, shadows;
};
struct NiltFigmaPaint {
    QString type;
    std::optional<bool> visible;
    std::optional<double> opacity;
    std::optional<QString> blendMode;
    std::optional<NiltFigmaColor> color;
    std::optional<std::vector<NiltFigmaVector>> gradientHandlePositions;
    std::optional<std::vector<NiltFigmaGradientStop>> gradientStops;
    std::optional<QString> imageRef;
    std::optional<QString> scaleMode;
    std::optional<std::vector<std::vector<double>>> imageTransform;
    std::optional<double> scalingFactor;
    std::optional<double> rotation;
    std::optional<NiltFigmaImageFilters> filters;
};
struct NiltFigmaEffectOffset {
    double x = 0, y = 0;
};
struct NiltFigmaEffect {
    std::optional<QString> type;
    std::optional<QString> blendMode;
    std::optional<bool> showShadowBehindNode;
    std::optional<NiltFigmaColor> color;
    std::optional<NiltFigmaEffectOffset> offset;
    std::optional<double> radius;
    std::optional<double> spread;
    std::optional<bool> visible;
};
struct NiltFigmaTypeStyle {
    std::optional<QString> fontFamily;
    std::optional<double> fontSize;
    std::optional<double> fontWeight;
    std::optional<QString> textAlignHorizontal;
    std::optional<QString> textAlignVertical;
    std::optional<double> letterSpacing;
    std::optional<double> lineHeightPx;
    std::optional<double> lineHeightPercent;
    std::optional<double> lineHeightPercentFontSize;
    std::optional<QString> lineHeightUnit;
    std::optional<bool> italic;
    std::optional<QString> textDecoration;
    std::optional<double> paragraphIndent;
    std::optional<QString> textAutoResize;
    std::optional<double> paragraphSpacing;
    std::optional<QString> textCase;
};

// How a node follows its parent's resizing, as sent ("TOP", "LEFT_RIGHT",
// "SCALE", ...).
struct NiltFigmaLayoutConstraint {
    std::optional<QString> vertical;
    std::optional<QString> horizontal;
};

struct NiltFigmaNode {
    QString id;
    QString name;
    QString type;
    std::optional<bool> visible;
    std::optional<double> opacity;
    std::optional<bool> locked;
    std::optional<std::vector<NiltFigmaNode>> children;
    std::optional<NiltFigmaRectangle> absoluteBoundingBox;
    std::optional<QString> characters;
    std::optional<NiltFigmaTypeStyle> style;
    std::optional<std::vector<NiltFigmaPaint>> fills;
    std::optional<std::vector<NiltFigmaPaint>> strokes;
    std::optional<double> strokeWeight;
    std::optional<NiltFigmaIndividualStrokeWeights> individualStrokeWeights;
    std::optional<QString> strokeAlign;
    std::optional<QString> strokeCap;
    std::optional<QString> strokeJoin;
    std::optional<double> strokeMiterAngle;
    std::optional<std::vector<double>> strokeDashes;
    std::optional<std::vector<NiltFigmaEffect>> effects;
    std::optional<QString> blendMode;
    std::optional<bool> isMask;
    std::optional<bool> clipsContent;
    std::optional<double> cornerRadius;
    std::optional<std::vector<double>> rectangleCornerRadii;
    std::optional<double> cornerSmoothing;
    std::optional<QString> layoutMode;
    std::optional<QString> primaryAxisAlignItems;
    std::optional<QString> counterAxisAlignItems;
    std::optional<QString> counterAxisAlignContent;
    std::optional<double> itemSpacing;
    std::optional<double> counterAxisSpacing;
    std::optional<double> paddingLeft;
    std::optional<double> paddingRight;
    std::optional<double> paddingTop;
    std::optional<double> paddingBottom;
    std::optional<QString> layoutWrap;
    std::optional<QString> primaryAxisSizingMode;
    std::optional<QString> counterAxisSizingMode;
    std::optional<QString> layoutSizingHorizontal;
    std::optional<QString> layoutSizingVertical;
    std::optional<QString> layoutPositioning;
    std::optional<double> layoutGrow;
    std::optional<QString> layoutAlign;
    std::optional<double> minWidth;
    std::optional<double> maxWidth;
    std::optional<double> minHeight;
    std::optional<double> maxHeight;
    std::optional<NiltFigmaSize> size;
    std::optional<std::vector<std::vector<double>>> relativeTransform;
    std::optional<std::vector<NiltFigmaPath>> fillGeometry;
    std::optional<std::vector<NiltFigmaPath>> strokeGeometry;
    std::optional<NiltFigmaBoundVariables> boundVariables;
    std::optional<NiltFigmaComponentProperties> componentProperties;
    std::optional<std::vector<NiltFigmaExportSetting>> exportSettings;
    std::optional<NiltFigmaLayoutConstraint> constraints;
    // An instance's main component.
    std::optional<QString> componentId;
    // Per character of a text, the index of its style in the override
    // table; 0 is the node's own style.
    std::optional<std::vector<double>> characterStyleOverrides;
};

struct NiltFigmaNodeEnvelope {
    NiltFigmaNode document;
};

struct NiltFigmaNodeResponse {
    QString name;
    std::optional<QString> version;
    // A node the service does not have is answered with null: its entry
    // stays, without an envelope.
    std::map<QString, std::optional<NiltFigmaNodeEnvelope>> nodes;
};

// All or nothing: a missing required key or a wrongly typed value anywhere
// fails the whole answer. Unlisted members are ignored.
[[nodiscard]] std::optional<NiltFigmaNodeResponse> decodeNiltFigmaNodeResponse(const QByteArray& body);

} // namespace nilt
