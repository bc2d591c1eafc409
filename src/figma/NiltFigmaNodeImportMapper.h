#pragma once

#include "document/ImageEditorTextAlignment.h"
#include "document/figma/NiltFigmaPlanColor.h"
#include "document/styles/ImageEditorBlendMode.h"
#include "figma/NiltFigmaImageAssetClient.h"
#include "figma/NiltFigmaNodeImportPlan.h"
#include "figma/NiltFigmaNodeModel.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <expected>
#include <map>
#include <optional>
#include <vector>

namespace nilt {

// Turns a decoded Figma node into what an import plan keeps. Pure functions
// without state; any thread.
namespace NiltFigmaNodeImportMapper {

// The image scale modes a paint may name: "FILL", "FIT", "TILE", "STRETCH"
// and "CROP", matched exactly.
[[nodiscard]] const QSet<QString>& supportedImageScaleModes();
// The paint types that are gradients: linear, radial, diamond and angular.
[[nodiscard]] const QSet<QString>& gradientPaintTypes();

// True when the path-data parser refuses any of the paths; it stops at the
// first it refuses. No paths: false.
[[nodiscard]] bool containsUnparsableVectorPath(const std::vector<NiltFigmaPath>& paths);
// The path-data texts as the service sent them, in order.
[[nodiscard]] QStringList vectorPathData(const std::vector<NiltFigmaPath>& paths);
// Positions and colours paired by index, as many as the shorter list holds.
[[nodiscard]] std::vector<NiltFigmaPlanGradientStop> planGradientStops(const std::vector<double>& positions,
                                                                       const std::vector<NiltFigmaPlanColor>& colors);
// Semibold (600) and heavier; no weight is not bold.
[[nodiscard]] bool isBoldFontWeight(std::optional<double> weight);

// The most items one plan holds; the node after them fails the walk.
inline constexpr std::size_t maximumItemCount = 2000;

enum class StackAxis { none, horizontal, vertical };

// A parent's auto-layout axis from its `layoutMode`.
[[nodiscard]] StackAxis stackAxis(const NiltFigmaNode& node);

// Where a node sits in the walk.
struct NodeContext {
    std::optional<QString> parentSourceID;
    StackAxis parentStackAxis = StackAxis::none;
    int depth = 0;
    bool parentFlattensTransform = false;
    double rootOriginX = 0;
    double rootOriginY = 0;
    std::optional<NiltFigmaPlanRect> siblingMaskFrame;
    std::optional<NiltFigmaPlanMaskShape> siblingMaskShape;
};

// The root's context: the root's bounding-box origin, (0, 0) without one.
[[nodiscard]] NodeContext rootContext(const NiltFigmaNode& root);

// Appends the node's item and then those of its subtree, in pre-order. Fails
// with nodeLimitExceeded, appending nothing more, once `items` already holds
// maximumItemCount items.
[[nodiscard]] std::expected<void, NiltFigmaNodeImportError>
appendItems(const NiltFigmaNode& node, const NodeContext& context, std::vector<NiltFigmaNodeImportItem>& items);

// The whole tree from `root` as plan items.
[[nodiscard]] std::expected<std::vector<NiltFigmaNodeImportItem>, NiltFigmaNodeImportError>
mapTree(const NiltFigmaNode& root);

[[nodiscard]] NiltFigmaNodeImportItem makeItem(const NiltFigmaNode& node, const NodeContext& context);

// The layer kind of the node's type, none when unsupported; appends the
// issues that deciding it raises.
[[nodiscard]] std::optional<NiltFigmaNodeTargetKind> targetKind(const NiltFigmaNode& node,
                                                                std::vector<NiltFigmaNodeMappingIssue>& issues);

// Whether the node's placement cannot be carried by its layer as it is.
[[nodiscard]] bool flattensTransform(const NiltFigmaNode& node, std::optional<NiltFigmaNodeTargetKind> kind,
                                     bool parentFlattensTransform);

// Rectangles and ellipses with a positive size can mask; nothing else.
[[nodiscard]] std::optional<NiltFigmaPlanMaskShape> maskShape(const NiltFigmaNode& node);

// The single mask among the children, when it is not the last child, can
// mask and has bounds: its frame for every child after it.
[[nodiscard]] std::map<QString, NiltFigmaPlanRect> siblingMaskFrames(const std::vector<NiltFigmaNode>& children,
                                                                     double rootOriginX, double rootOriginY);
[[nodiscard]] std::optional<NiltFigmaPlanMaskShape> siblingMaskShape(const std::vector<NiltFigmaNode>& children);

// The topmost visible image fill that names its image (paints are listed
// bottom first).
[[nodiscard]] const NiltFigmaPaint* topImagePaint(const NiltFigmaNode& node);

// Fill geometry when there is any, else stroke geometry.
[[nodiscard]] std::vector<NiltFigmaPath> vectorGeometry(const NiltFigmaNode& node);

// Two rows of three finite numbers, none larger than a million in
// magnitude; anything else is no transform.
[[nodiscard]] std::optional<NiltFigmaPlanTransform> planTransform(const std::vector<std::vector<double>>& matrix);

// Appends one unsupportedPaint unless the fills and strokes can be drawn as
// they are: one visible fill (solid; a gradient or an image only where the
// node allows it and its values fit), at most one solid stroke, none beside
// an image fill, no hidden paints and no blend modes.
void recordPaintIssues(const NiltFigmaNode& node, bool gradientsAllowed, bool imagesAllowed,
                       std::vector<NiltFigmaNodeMappingIssue>& issues);

// The visible solid paints composited source-over, the first on top.
[[nodiscard]] std::optional<NiltFigmaPlanColor>
solidPaintColor(const std::optional<std::vector<NiltFigmaPaint>>& paints);

// What every gradient kind takes of its paint's stops.
struct ResolvedGradientStops {
    NiltFigmaPlanColor startColor;
    NiltFigmaPlanColor endColor;
    double opacity = 1;
    std::vector<NiltFigmaPlanGradientStop> colorStops;
};

// 2 to 16 stops with finite, non-decreasing positions; the ends are pinned
// to 0 and 1.
[[nodiscard]] std::optional<ResolvedGradientStops> resolveGradientStops(const NiltFigmaPaint& paint);

// Each builder reads the first visible fill of its type only.
[[nodiscard]] std::optional<NiltFigmaPlanGradient>
linearGradient(const std::optional<std::vector<NiltFigmaPaint>>& fills,
               const std::optional<NiltFigmaRectangle>& bounds);
[[nodiscard]] std::optional<NiltFigmaPlanGradient>
radialGradient(const std::optional<std::vector<NiltFigmaPaint>>& fills,
               const std::optional<NiltFigmaRectangle>& bounds);
[[nodiscard]] std::optional<NiltFigmaPlanGradient>
diamondGradient(const std::optional<std::vector<NiltFigmaPaint>>& fills,
                const std::optional<NiltFigmaRectangle>& bounds);
[[nodiscard]] std::optional<NiltFigmaPlanGradient>
angleGradient(const std::optional<std::vector<NiltFigmaPaint>>& fills, const std::optional<NiltFigmaRectangle>& bounds);

// The filter values that are present, exposure first and shadows last.
[[nodiscard]] std::vector<double> presentFilterValues(const NiltFigmaImageFilters& filters);

// "HUG" or "FIXED" layout sizing decides; otherwise an "AUTO" axis sizing
// mode hugs and anything else is fixed.
[[nodiscard]] ImageEditorStackSizingMode stackSizingMode(const std::optional<QString>& layoutSizing,
                                                         const std::optional<QString>& axisSizingMode);

// The node's own stack layout: only for a horizontal or vertical layout mode.
[[nodiscard]] std::optional<ImageEditorStackLayout> stackLayout(const NiltFigmaNode& node);
// Raises autoLayoutFlattened where the node's own layout or its place in an
// auto-layout parent cannot be kept as sent.
void recordAutoLayoutIssues(const NiltFigmaNode& node, StackAxis parentAxis,
                            std::vector<NiltFigmaNodeMappingIssue>& issues);
// How the node sits in its parent's stack; none for a fixed, unstretched child.
[[nodiscard]] std::optional<ImageEditorStackChildLayout> stackChildLayout(const NiltFigmaNode& node,
                                                                          StackAxis parentAxis);

// Visible shadows and blurs with a usable radius (shadows also with a
// colour, an offset and a finite spread).
[[nodiscard]] bool isRepresentableEffect(const NiltFigmaEffect& effect);
// The representable effects, capped, the last of each kind kept.
[[nodiscard]] std::vector<NiltFigmaPlanEffect> planEffects(const std::optional<std::vector<NiltFigmaEffect>>& effects);
[[nodiscard]] bool effectsAreFlattened(const std::optional<std::vector<NiltFigmaEffect>>& effects);

// The editor mode of a Figma blend mode name; none for an unknown name.
[[nodiscard]] std::optional<ImageEditorBlendMode> editorBlendMode(const std::optional<QString>& name);

// The mean of four sound individual weights, else the single weight.
[[nodiscard]] std::optional<double> effectiveStrokeWeight(const NiltFigmaNode& node);
// The miter limit of a "MITER" join's angle, when it lies within 1...1000.
[[nodiscard]] std::optional<double> strokeMiterLimit(const NiltFigmaNode& node);
// One radius for all corners, when the node has one.
[[nodiscard]] std::optional<double> uniformCornerRadius(const NiltFigmaNode& node);
void recordStrokeIssues(const NiltFigmaNode& node, std::optional<NiltFigmaNodeTargetKind> kind,
                        std::vector<NiltFigmaNodeMappingIssue>& issues);
void recordCornerIssues(const NiltFigmaNode& node, std::optional<NiltFigmaNodeTargetKind> kind,
                        std::vector<NiltFigmaNodeMappingIssue>& issues);

// Text names: absent maps to the first case, an unknown name to none.
[[nodiscard]] std::optional<ImageEditorTextCase> editorTextCase(const std::optional<QString>& name);
[[nodiscard]] std::optional<ImageEditorTextAlignment> editorTextAlignment(const std::optional<QString>& name);
[[nodiscard]] std::optional<ImageEditorTextVerticalAlignment>
editorTextVerticalAlignment(const std::optional<QString>& name);
[[nodiscard]] std::optional<NiltFigmaPlanTextDecoration> planTextDecoration(const std::optional<QString>& name);

// Points between baselines: the pixel height, else a percentage of a
// positive font size.
[[nodiscard]] std::optional<double> lineHeight(const std::optional<NiltFigmaTypeStyle>& style);

enum class FontWeightClass { regular, bold, notRepresentable };
[[nodiscard]] FontWeightClass fontWeightClass(std::optional<double> weight);

[[nodiscard]] std::optional<NiltFigmaPlanText> planText(const NiltFigmaNode& node);
void recordTextIssues(const NiltFigmaTypeStyle& style, std::vector<NiltFigmaNodeMappingIssue>& issues);
// What the model has no place for: resizing constraints other than the top
// left (below the root), mixed styles within one text, an instance's link
// to its main component.
void recordDroppedLinks(const NiltFigmaNode& node, int depth, std::vector<NiltFigmaNodeMappingIssue>& issues);

// The first 16 export settings that make PNG, JPEG or PDF at a usable scale
// of the node's box.
[[nodiscard]] std::vector<ImageEditorSliceExportPreset> exportPresets(const NiltFigmaNode& node);

// Each filter clamped to -1...1; absent or not finite is 0.
[[nodiscard]] NiltFigmaPlanImageFilters planImageFilters(const std::optional<NiltFigmaImageFilters>& filters);

} // namespace NiltFigmaNodeImportMapper

} // namespace nilt
