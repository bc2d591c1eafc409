#pragma once

#include "document/ImageEditorSliceExportPreset.h"
#include "document/ImageEditorTextCase.h"
#include "document/ImageEditorTextVerticalAlignment.h"
#include "document/components/ImageEditorStackChildLayout.h"
#include "document/components/ImageEditorStackLayout.h"
#include "document/figma/NiltFigmaComponentProperty.h"
#include "document/figma/NiltFigmaComponentRole.h"
#include "document/figma/NiltFigmaPlanColor.h"
#include "document/figma/NiltFigmaPlanImageFilters.h"
#include "document/figma/NiltFigmaPlanSize.h"
#include "document/figma/NiltFigmaPlanTransform.h"
#include "document/figma/NiltFigmaSizeConstraints.h"
#include "document/figma/NiltFigmaVariableBinding.h"
#include "figma/NiltFigmaImageAssetClient.h"
#include "platform/EnumNames.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace nilt {

struct NiltFigmaVariableStore;

// The layer kind a Figma node becomes.
enum class NiltFigmaNodeTargetKind { group, text, rectangle, ellipse, vector, image, imagePlaceholder, slice };
template <>
struct EnumNames<NiltFigmaNodeTargetKind> {
    static constexpr std::array<std::string_view, 8> names{"group",  "text",  "rectangle",        "ellipse",
                                                           "vector", "image", "imagePlaceholder", "slice"};
    static constexpr std::string_view titlePrefix = "nilt.figma.node.target.";
};

// How faithfully a node maps: an unsupported node has no target kind.
enum class NiltFigmaNodeMappingFidelity { exact, partial, unsupported };
template <>
struct EnumNames<NiltFigmaNodeMappingFidelity> {
    static constexpr std::array<std::string_view, 3> names{"exact", "partial", "unsupported"};
};

// One way in which an imported layer differs from the design. Items keep
// their issues distinct and sorted by name (not by declaration order).
enum class NiltFigmaNodeMappingIssue {
    missingBounds,
    unsupportedNodeType,
    unsupportedPaint,
    imageAssetPending,
    imageAssetUnavailable,
    imageFillTransformPreserved,
    imageFiltersPreserved,
    vectorGeometryMissing,
    vectorGeometryUnsupported,
    booleanOperationFlattened,
    componentSemanticsFlattened,
    autoLayoutFlattened,
    maskFlattened,
    clippingFlattened,
    effectsFlattened,
    blendModeFlattened,
    nodeOpacityFlattened,
    cornerRadiusFlattened,
    strokeWeightFlattened,
    strokeStyleFlattened,
    transformFlattened,
    textCaseFlattened,
    textLineHeightFlattened,
    textParagraphIndentFlattened,
    textParagraphSpacingFlattened,
    textAutoResizeFlattened,
    textHorizontalAlignmentFlattened,
    textVerticalAlignmentFlattened,
    textDecorationFlattened,
    textLetterSpacingFlattened,
    textFontSizeFlattened,
    textFontWeightFlattened,
    variableBindingPreserved,
    exportSettingsPartiallyPreserved,
    textBoxEnlarged,
    textStylesFlattened,
    constraintsDropped,
    componentLinkDropped,
};
template <>
struct EnumNames<NiltFigmaNodeMappingIssue> {
    static constexpr std::array<std::string_view, 38> names{
        "missingBounds",
        "unsupportedNodeType",
        "unsupportedPaint",
        "imageAssetPending",
        "imageAssetUnavailable",
        "imageFillTransformPreserved",
        "imageFiltersPreserved",
        "vectorGeometryMissing",
        "vectorGeometryUnsupported",
        "booleanOperationFlattened",
        "componentSemanticsFlattened",
        "autoLayoutFlattened",
        "maskFlattened",
        "clippingFlattened",
        "effectsFlattened",
        "blendModeFlattened",
        "nodeOpacityFlattened",
        "cornerRadiusFlattened",
        "strokeWeightFlattened",
        "strokeStyleFlattened",
        "transformFlattened",
        "textCaseFlattened",
        "textLineHeightFlattened",
        "textParagraphIndentFlattened",
        "textParagraphSpacingFlattened",
        "textAutoResizeFlattened",
        "textHorizontalAlignmentFlattened",
        "textVerticalAlignmentFlattened",
        "textDecorationFlattened",
        "textLetterSpacingFlattened",
        "textFontSizeFlattened",
        "textFontWeightFlattened",
        "variableBindingPreserved",
        "exportSettingsPartiallyPreserved",
        "textBoxEnlarged",
        "textStylesFlattened",
        "constraintsDropped",
        "componentLinkDropped",
    };
    static constexpr std::string_view titlePrefix = "nilt.figma.node.issue.";
};

// Distinct issues in ascending order of their names.
[[nodiscard]] std::vector<NiltFigmaNodeMappingIssue>
sortedDistinctIssues(std::vector<NiltFigmaNodeMappingIssue> issues);

enum class NiltFigmaPlanMaskShape { rectangle, ellipse };
template <>
struct EnumNames<NiltFigmaPlanMaskShape> {
    static constexpr std::array<std::string_view, 2> names{"rectangle", "ellipse"};
};

enum class NiltFigmaPlanTextDecoration { none, underline, strikethrough };
template <>
struct EnumNames<NiltFigmaPlanTextDecoration> {
    static constexpr std::array<std::string_view, 3> names{"none", "underline", "strikethrough"};
};

struct NiltFigmaPlanRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    friend bool operator==(const NiltFigmaPlanRect&, const NiltFigmaPlanRect&) = default;
};

struct NiltFigmaPlanCornerRadii {
    double topLeft = 0;
    double topRight = 0;
    double bottomRight = 0;
    double bottomLeft = 0;
    friend bool operator==(const NiltFigmaPlanCornerRadii&, const NiltFigmaPlanCornerRadii&) = default;
};

// A gradient of any kind: angles in degrees, centres in the node's
// normalised space. A radial gradient has no angle and an angle gradient no
// scale: theirs stay at the defaults.
struct NiltFigmaPlanGradient {
    NiltFigmaPlanColor startColor;
    NiltFigmaPlanColor endColor;
    double angle = 0;
    double scale = 1;
    double centerX = 0.5;
    double centerY = 0.5;
    double opacity = 1;
    std::vector<NiltFigmaPlanGradientStop> colorStops;
    friend bool operator==(const NiltFigmaPlanGradient&, const NiltFigmaPlanGradient&) = default;
};

struct NiltFigmaPlanText {
    QString characters;
    std::optional<QString> fontFamily;
    std::optional<double> fontSize;
    std::optional<double> fontWeight;
    // An ImageEditorTextAlignment name.
    std::optional<QString> horizontalAlignment;
    std::optional<double> letterSpacing;
    std::optional<double> lineHeight;
    bool isItalic = false;
    NiltFigmaPlanTextDecoration decoration = NiltFigmaPlanTextDecoration::none;
    std::optional<double> paragraphIndent;
    bool usesAutoWidthAndHeight = false;
    bool usesAutoHeight = false;
    bool truncatesOverflow = false;
    std::optional<double> paragraphSpacing;
    ImageEditorTextCase textCase = ImageEditorTextCase::original;
    ImageEditorTextVerticalAlignment verticalAlignment = ImageEditorTextVerticalAlignment::top;
    friend bool operator==(const NiltFigmaPlanText&, const NiltFigmaPlanText&) = default;
};

enum class NiltFigmaPlanEffectKind { dropShadow, innerShadow, layerBlur, backgroundBlur };
template <>
struct EnumNames<NiltFigmaPlanEffectKind> {
    static constexpr std::array<std::string_view, 4> names{"dropShadow", "innerShadow", "layerBlur", "backgroundBlur"};
};

struct NiltFigmaPlanEffect {
    NiltFigmaPlanEffectKind kind = NiltFigmaPlanEffectKind::dropShadow;
    NiltFigmaPlanColor color;
    double offsetX = 0;
    double offsetY = 0;
    double radius = 0;
    double spread = 0;
    friend bool operator==(const NiltFigmaPlanEffect&, const NiltFigmaPlanEffect&) = default;
};

// One planned layer: everything the materialiser needs of one node, already
// normalised to what the editor can hold.
struct NiltFigmaNodeImportItem {
    QString sourceID;
    std::optional<QString> parentSourceID;
    int depth = 0;
    QString sourceName;
    QString sourceType;
    std::optional<NiltFigmaComponentRole> componentRole;
    std::map<QString, NiltFigmaComponentProperty> componentProperties;
    std::optional<NiltFigmaNodeTargetKind> targetKind;
    NiltFigmaNodeMappingFidelity fidelity = NiltFigmaNodeMappingFidelity::exact;
    std::vector<NiltFigmaNodeMappingIssue> issues;
    std::vector<NiltFigmaVariableBinding> variableBindings;
    std::optional<NiltFigmaSizeConstraints> sizeConstraints;
    std::optional<NiltFigmaPlanRect> frame;
    double opacity = 1;
    bool isVisible = true;
    bool isLocked = false;
    // An ImageEditorBlendMode name.
    std::optional<QString> blendMode;
    std::optional<NiltFigmaPlanColor> solidFill;
    std::optional<NiltFigmaPlanGradient> linearGradientFill;
    std::optional<NiltFigmaPlanGradient> radialGradientFill;
    std::optional<NiltFigmaPlanGradient> diamondGradientFill;
    std::optional<NiltFigmaPlanGradient> angleGradientFill;
    std::optional<NiltFigmaPlanColor> solidStroke;
    std::optional<double> strokeWeight;
    // The stroke names as the service sent them.
    std::optional<QString> strokeAlign;
    std::optional<QString> strokeCap;
    std::optional<QString> strokeJoin;
    std::optional<double> strokeMiterLimit;
    std::optional<std::vector<double>> strokeDashes;
    std::optional<double> cornerRadius;
    std::optional<NiltFigmaPlanCornerRadii> cornerRadii;
    std::optional<double> cornerSmoothing;
    std::optional<NiltFigmaPlanText> text;
    QStringList vectorPaths;
    std::optional<NiltFigmaPlanSize> geometrySize;
    std::optional<NiltFigmaPlanTransform> relativeTransform;
    bool clipsContent = false;
    bool isMask = false;
    std::optional<NiltFigmaPlanRect> maskFrame;
    NiltFigmaPlanMaskShape maskShape = NiltFigmaPlanMaskShape::rectangle;
    std::optional<NiltFigmaPlanRect> siblingMaskFrame;
    std::optional<NiltFigmaPlanMaskShape> siblingMaskShape;
    std::optional<QString> imageReference;
    std::optional<QString> imageScaleMode;
    std::optional<NiltFigmaPlanTransform> imageTransform;
    std::optional<double> imageScalingFactor;
    std::optional<double> imageRotation;
    NiltFigmaPlanImageFilters imageFilters;
    std::vector<NiltFigmaPlanEffect> effects;
    std::vector<ImageEditorSliceExportPreset> exportPresets;
    std::optional<ImageEditorStackLayout> stackLayout;
    std::optional<ImageEditorStackChildLayout> stackChildLayout;
    bool isStackLayoutExcluded = false;

    [[nodiscard]] bool hasIssue(NiltFigmaNodeMappingIssue issue) const;
    friend bool operator==(const NiltFigmaNodeImportItem&, const NiltFigmaNodeImportItem&) = default;
};

// What importing one node of a file would make: one item per node of the
// subtree, in pre-order, and the images its fills have brought along.
struct NiltFigmaNodeImportPlan {
    QString fileName;
    std::optional<QString> version;
    std::optional<QUrl> sourceCanonicalURL;
    QString rootSourceID;
    QString rootName;
    std::vector<NiltFigmaNodeImportItem> items;
    std::map<QString, NiltFigmaImageAsset> imageAssets;

    [[nodiscard]] int exactItemCount() const;
    [[nodiscard]] int partialItemCount() const;
    [[nodiscard]] int unsupportedItemCount() const;
    [[nodiscard]] int importableItemCount() const { return exactItemCount() + partialItemCount(); }
    [[nodiscard]] std::set<QString> variableIDs() const;
    // The references of image and image-placeholder items that have one.
    [[nodiscard]] std::set<QString> imageReferences() const;

    // Solid fills and strokes bound to a colour variable take the colour the
    // store resolves; an item whose bindings all resolve no longer reports
    // them as preserved. Issues and fidelity are normalised on every item.
    [[nodiscard]] NiltFigmaNodeImportPlan resolvingVariableBindings(const NiltFigmaVariableStore& store) const;
    // Keeps the assets of the plan's references; each referencing item
    // becomes an image when its asset arrived, else a placeholder that says
    // the image was unavailable. With an empty table (a failed fetch) every
    // image item ends as a placeholder.
    [[nodiscard]] NiltFigmaNodeImportPlan
    attachingImageAssets(const std::map<QString, NiltFigmaImageAsset>& assets) const;

    friend bool operator==(const NiltFigmaNodeImportPlan&, const NiltFigmaNodeImportPlan&) = default;
};

} // namespace nilt
