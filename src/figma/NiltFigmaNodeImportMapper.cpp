/*
 * Walks a decoded Figma node tree in pre-order and turns each node into one flat plan item,
 * together with issues naming what the item cannot carry as sent. mapTree starts the walk from the
 * root's context. appendItems adds a node through makeItem, then builds the context its children
 * need: parent, depth, stack axis, sibling mask and whether a transform was already lost above
 * them. makeItem settles the target kind first, because clipping, transform, path, stroke, corner
 * and text steps depend on it. All these steps append to one issue list, which finally decides the
 * item's fidelity.
 */
#include "figma/NiltFigmaNodeImportMapper.h"
#include "figma/NiltFigmaNodeImportMapperChecks.h"

#include "figma/NiltFigmaTextBox.h"
#include "figma/NiltFigmaNodeVariableBindings.h"
#include "formats/svg/NiltSVGPathParser.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace nilt::NiltFigmaNodeImportMapper {

using namespace checks;

const QSet<QString>& supportedImageScaleModes()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid; the language makes this first construction thread-safe.
    static const QSet<QString> modes{QStringLiteral("FILL"), QStringLiteral("FIT"), QStringLiteral("TILE"),
                                     QStringLiteral("STRETCH"), QStringLiteral("CROP")};
    return modes;
}

const QSet<QString>& gradientPaintTypes()
{
    static const QSet<QString> types{QStringLiteral("GRADIENT_LINEAR"), QStringLiteral("GRADIENT_RADIAL"),
                                     QStringLiteral("GRADIENT_DIAMOND"), QStringLiteral("GRADIENT_ANGULAR")};
    return types;
}

bool containsUnparsableVectorPath(const std::vector<NiltFigmaPath>& paths)
{
    // Each path is parsed just for the yes or no; the parsed result is dropped and the plan keeps
    // the text.
    return std::ranges::any_of(paths, [](const NiltFigmaPath& path) { return !NiltSVGPathParser::parse(path.path); });
}

QStringList vectorPathData(const std::vector<NiltFigmaPath>& paths)
{
    QStringList data;
    data.reserve(qsizetype(paths.size()));
    for (const NiltFigmaPath& path : paths)
        data.push_back(path.path);
    return data;
}

std::vector<NiltFigmaPlanGradientStop> planGradientStops(const std::vector<double>& positions,
                                                         const std::vector<NiltFigmaPlanColor>& colors)
{
    // Stopping at the shorter list keeps both indexes in range: three positions and two colours
    // give two stops, and the third position is dropped.
    const std::size_t count = std::min(positions.size(), colors.size());
    std::vector<NiltFigmaPlanGradientStop> stops;
    stops.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        stops.push_back({positions[i], colors[i]});
    return stops;
}

// Forwards to the materializer, so mapping and layer building share one threshold for bold.
bool isBoldFontWeight(std::optional<double> weight) { return NiltFigmaNodeMaterializer::isBoldFontWeight(weight); }

namespace {

using Issue = NiltFigmaNodeMappingIssue;
using Kind = NiltFigmaNodeTargetKind;

// Slack for matrix comparisons, so rounding noise such as 1e-9 in a cosine does not count as
// rotation or skew.
constexpr double tolerance = 1e-6;

// An empty list counts the same as an absent one, which lets callers fall through to the next
// source of geometry.
bool hasGeometry(const std::optional<std::vector<NiltFigmaPath>>& paths) { return paths && !paths->empty(); }

// The translation counts too: a node that is merely moved by 10 is not an identity.
bool isIdentity(const NiltFigmaPlanTransform& t)
{
    return std::abs(t.m11 - 1) <= tolerance && std::abs(t.m12) <= tolerance && std::abs(t.translationX) <= tolerance
           && std::abs(t.m21) <= tolerance && std::abs(t.m22 - 1) <= tolerance && std::abs(t.translationY) <= tolerance;
}

// Accepts quarter turns, flips and scales, and ignores translation. The rows (0, -1) and (1, 0) of
// a 90 degree turn have two significant entries and pass; a 45 degree turn has four and fails.
bool isAxisAligned(const NiltFigmaPlanTransform& t)
{
    const int significant = int(std::abs(t.m11) > tolerance) + int(std::abs(t.m12) > tolerance)
                            + int(std::abs(t.m21) > tolerance) + int(std::abs(t.m22) > tolerance);
    return significant == 2 && std::abs(t.m11 * t.m12) <= tolerance && std::abs(t.m21 * t.m22) <= tolerance;
}

// Moves an absolute box into the plan's space, whose origin is the root's corner and not the
// parent's. With the root at (100, 50), a box at (130, 90) becomes (30, 40). Negative sizes become
// 0.
NiltFigmaPlanRect shiftedFrame(const NiltFigmaRectangle& box, double originX, double originY)
{
    return {box.x - originX, box.y - originY, std::max(box.width, 0.0), std::max(box.height, 0.0)};
}

// The one mask child that can stand as a mask for the children after it.
const NiltFigmaNode* usableMaskChild(const std::vector<NiltFigmaNode>& children)
{
    // The result points into `children`, so it is valid only as long as that vector is neither
    // changed nor destroyed.
    const NiltFigmaNode* mask = nullptr;
    for (const NiltFigmaNode& child : children) {
        if (!child.isMask.value_or(false))
            continue;
        // Two masks among the siblings would need two regions, but an item has room for one
        // sibling mask, so neither is used.
        if (mask)
            return nullptr;
        mask = &child;
    }
    // A mask in last place has no sibling after it to cover. The shape check also refuses boxes
    // without a positive size.
    if (!mask || mask == &children.back() || !maskShape(*mask) || !mask->absoluteBoundingBox)
        return nullptr;
    return mask;
}

const std::vector<NiltFigmaNode>& childrenOf(const NiltFigmaNode& node)
{
    // A shared empty list lets callers iterate by reference whether or not the node has children,
    // without a copy.
    static const std::vector<NiltFigmaNode> none;
    return node.children ? *node.children : none;
}

} // namespace

StackAxis stackAxis(const NiltFigmaNode& node)
{
    // An absent layout mode equals neither name and so ends as none, as does any unknown mode.
    if (node.layoutMode == QLatin1String("HORIZONTAL"))
        return StackAxis::horizontal;
    if (node.layoutMode == QLatin1String("VERTICAL"))
        return StackAxis::vertical;
    return StackAxis::none;
}

NodeContext rootContext(const NiltFigmaNode& root)
{
    // The other fields keep their defaults: no parent, depth 0, no stack axis, no flattened
    // ancestor. When the root has a box, its own frame therefore starts at (0, 0).
    NodeContext context;
    if (root.absoluteBoundingBox) {
        context.rootOriginX = root.absoluteBoundingBox->x;
        context.rootOriginY = root.absoluteBoundingBox->y;
    }
    return context;
}

std::optional<NiltFigmaPlanTransform> planTransform(const std::vector<std::vector<double>>& matrix)
{
    if (matrix.size() != 2)
        return std::nullopt;
    for (const std::vector<double>& row : matrix) {
        if (row.size() != 3)
            return std::nullopt;
        // Finiteness needs its own test because NaN is never greater than the limit. The limit
        // covers translations as well, and exactly 1,000,000 still passes.
        for (double value : row)
            if (!std::isfinite(value) || std::abs(value) > 1'000'000)
                return std::nullopt;
    }
    // The input is row by row with the translation last in each row: {{1, 0, 10}, {0, 1, 20}} is a
    // move by (10, 20).
    return NiltFigmaPlanTransform{matrix[0][0], matrix[0][1], matrix[0][2], matrix[1][0], matrix[1][1], matrix[1][2]};
}

NiltFigmaPlanImageFilters planImageFilters(const std::optional<NiltFigmaImageFilters>& filters)
{
    // NaN is replaced before clamping, since clamp would let it through. A value of 1.8 becomes 1,
    // and -3 becomes -1.
    const auto clamped = [](std::optional<double> value) {
        return value && std::isfinite(*value) ? std::clamp(*value, -1.0, 1.0) : 0.0;
    };
    if (!filters)
        return {};
    return {clamped(filters->exposure),    clamped(filters->contrast), clamped(filters->saturation),
            clamped(filters->temperature), clamped(filters->tint),     clamped(filters->highlights),
            clamped(filters->shadows)};
}

// Paints are listed bottom first: the last visible one lies on top.
const NiltFigmaPaint* topImagePaint(const NiltFigmaNode& node)
{
    if (!node.fills)
        return nullptr;
    // Walks from the back to meet the topmost paint first. An absent visibility counts as visible,
    // and an image paint without a reference is passed over in favour of one below it. The pointer
    // refers into the node's fills, so the node must outlive it.
    for (auto it = node.fills->rbegin(); it != node.fills->rend(); ++it)
        if (it->visible.value_or(true) && it->type == QLatin1String("IMAGE") && it->imageRef)
            return &*it;
    return nullptr;
}

std::vector<NiltFigmaPath> vectorGeometry(const NiltFigmaNode& node)
{
    // The two lists are never merged: stroke outlines stand in only when there is no fill outline,
    // as for an open line.
    if (hasGeometry(node.fillGeometry))
        return *node.fillGeometry;
    if (hasGeometry(node.strokeGeometry))
        return *node.strokeGeometry;
    return {};
}

std::optional<NiltFigmaPlanMaskShape> maskShape(const NiltFigmaNode& node)
{
    // Written as "not greater than 0" so that a NaN size is refused along with zero and negative
    // ones.
    if (!node.absoluteBoundingBox || !(node.absoluteBoundingBox->width > 0) || !(node.absoluteBoundingBox->height > 0))
        return std::nullopt;
    if (node.type == QLatin1String("RECTANGLE"))
        return NiltFigmaPlanMaskShape::rectangle;
    if (node.type == QLatin1String("ELLIPSE"))
        return NiltFigmaPlanMaskShape::ellipse;
    return std::nullopt;
}

std::map<QString, NiltFigmaPlanRect> siblingMaskFrames(const std::vector<NiltFigmaNode>& children, double rootOriginX,
                                                       double rootOriginY)
{
    std::map<QString, NiltFigmaPlanRect> frames;
    const NiltFigmaNode* mask = usableMaskChild(children);
    if (!mask)
        return frames;
    // The children after the mask all get the same frame, measured from the root like their own
    // frames.
    const NiltFigmaPlanRect frame = shiftedFrame(*mask->absoluteBoundingBox, rootOriginX, rootOriginY);
    bool after = false;
    // For children A, M, B, C with mask M, the map holds B and C. The flag is raised after the
    // insert, so the mask does not receive its own frame. The mask is recognised by address, which
    // works because it points into this same vector.
    for (const NiltFigmaNode& child : children) {
        if (after)
            frames.emplace(child.id, frame);
        after = after || &child == mask;
    }
    return frames;
}

std::optional<NiltFigmaPlanMaskShape> siblingMaskShape(const std::vector<NiltFigmaNode>& children)
{
    const NiltFigmaNode* mask = usableMaskChild(children);
    return mask ? maskShape(*mask) : std::nullopt;
}

// The two flags passed to recordPaintIssues say whether gradients and images are allowed. Text
// allows neither, rectangles allow both and the other painted kinds allow gradients only. Slices
// skip the paint check.
std::optional<NiltFigmaNodeTargetKind> targetKind(const NiltFigmaNode& node,
                                                  std::vector<NiltFigmaNodeMappingIssue>& issues)
{
    const QString& type = node.type;
    if (isOneOf(type, {"SECTION", "FRAME", "GROUP"})) {
        recordPaintIssues(node, true, false, issues);
        return Kind::group;
    }
    if (isOneOf(type, {"COMPONENT", "COMPONENT_SET", "INSTANCE"})) {
        // Raised without condition, so a component, component set or instance is at best a partial
        // match.
        issues.push_back(Issue::componentSemanticsFlattened);
        recordPaintIssues(node, true, false, issues);
        return Kind::group;
    }
    if (type == QLatin1String("TEXT")) {
        recordPaintIssues(node, false, false, issues);
        return Kind::text;
    }
    if (type == QLatin1String("RECTANGLE")) {
        recordPaintIssues(node, true, true, issues);
        const NiltFigmaPaint* image = topImagePaint(node);
        if (!image)
            return Kind::rectangle;
        // The image itself is not loaded here, so a rectangle with an image fill becomes a
        // placeholder and is always partial.
        issues.push_back(Issue::imageAssetPending);
        // Judged on the clamped values, so a filter that is not finite counts as 0 and raises
        // nothing by itself.
        if (!planImageFilters(image->filters).isNeutral())
            issues.push_back(Issue::imageFiltersPreserved);
        return Kind::imagePlaceholder;
    }
    if (type == QLatin1String("ELLIPSE")) {
        recordPaintIssues(node, true, false, issues);
        return Kind::ellipse;
    }
    if (isOneOf(type, {"VECTOR", "LINE", "STAR", "REGULAR_POLYGON", "BOOLEAN_OPERATION"})) {
        recordPaintIssues(node, true, false, issues);
        // The node still becomes a vector; the issue records that its path list will be empty.
        if (!hasGeometry(node.fillGeometry) && !hasGeometry(node.strokeGeometry))
            issues.push_back(Issue::vectorGeometryMissing);
        if (type == QLatin1String("BOOLEAN_OPERATION"))
            issues.push_back(Issue::booleanOperationFlattened);
        return Kind::vector;
    }
    if (type == QLatin1String("SLICE"))
        return Kind::slice;
    // The node still gets an item without a target kind, and its children are still walked.
    issues.push_back(Issue::unsupportedNodeType);
    return std::nullopt;
}

bool flattensTransform(const NiltFigmaNode& node, std::optional<NiltFigmaNodeTargetKind> kind,
                       bool parentFlattensTransform)
{
    // A transform lost in an ancestor affects the whole subtree, so descendants are flattened even
    // when their own matrix is an identity.
    if (parentFlattensTransform)
        return true;
    const std::optional<NiltFigmaPlanTransform> transform =
        node.relativeTransform ? planTransform(*node.relativeTransform) : std::nullopt;
    // A missing matrix and one that planTransform refuses both count as no transform of the node's
    // own.
    if (!transform)
        return false;
    const NiltFigmaPlanTransform& t = *transform;
    if (isAxisAligned(t)) {
        // These layers are placed by their frame alone: any offset from the
        // parent's origin is lost.
        if (!kind || *kind == Kind::text || *kind == Kind::image || *kind == Kind::imagePlaceholder
            || *kind == Kind::slice)
            return !isIdentity(t);
    } else {
        // Free rotation is left to vectors; a node without a kind also takes this exit.
        if (kind != Kind::vector)
            return true;
        // The column lengths are the scales along the two axes. A vector may rotate and scale, but
        // a collapsed axis or a skew flattens it. For rows (1, 0.5) and (0, 1) the columns' dot
        // product is 0.5, far above the limit of about 1.25e-6. A 45 degree turn gives 0 and
        // passes. The limit grows with the longest column squared so that large scales are judged
        // alike.
        const double c1 = std::hypot(t.m11, t.m21);
        const double c2 = std::hypot(t.m12, t.m22);
        const double longest = std::max(c1, c2);
        if (c1 <= tolerance || c2 <= tolerance
            || std::abs(t.m11 * t.m12 + t.m21 * t.m22) > std::max(longest * longest * tolerance, tolerance))
            return true;
    }
    // Child frames are measured from the root, so a parent's own matrix, even a plain offset, is
    // not kept as a step between parent and child.
    return node.children && !node.children->empty() && !isIdentity(t);
}

// Fills one item from the node and its context alone and never descends; children are looked at
// only for their masks. Problems are collected as issues, and no input makes it fail.
NiltFigmaNodeImportItem makeItem(const NiltFigmaNode& node, const NodeContext& context)
{
    std::vector<Issue> issues;
    NiltFigmaNodeImportItem item;
    item.sourceID = node.id;
    item.parentSourceID = context.parentSourceID;
    item.depth = context.depth;
    item.sourceName = node.name;
    item.sourceType = node.type;
    item.componentRole = fromString<NiltFigmaComponentRole>(node.type);
    item.componentProperties = node.componentProperties.value_or(NiltFigmaComponentProperties{});
    // Must come before the steps below that read item.targetKind.
    item.targetKind = targetKind(node, issues);

    if (node.boundVariables)
        item.variableBindings = variableBindings(*node.boundVariables);
    // Tests the bindings that were mapped, so a node whose variables yield none raises no issue.
    if (!item.variableBindings.empty())
        issues.push_back(Issue::variableBindingPreserved);

    const NiltFigmaSizeConstraints constraints{node.minWidth, node.maxWidth, node.minHeight, node.maxHeight};
    if (!constraints.isEmpty())
        item.sizeConstraints = constraints;
    // Uses the parent's axis from the context, because the node alone does not tell whether it
    // sits in a stack.
    recordAutoLayoutIssues(node, context.parentStackAxis, issues);
    item.stackLayout = stackLayout(node);
    item.stackChildLayout = stackChildLayout(node, context.parentStackAxis);
    item.isStackLayoutExcluded = node.layoutPositioning == QLatin1String("ABSOLUTE");

    item.effects = planEffects(node.effects);
    if (effectsAreFlattened(node.effects))
        issues.push_back(Issue::effectsFlattened);
    if (node.blendMode) {
        // An unknown name leaves the item's blend mode at its default and is reported instead.
        if (const std::optional<ImageEditorBlendMode> mode = editorBlendMode(node.blendMode))
            item.blendMode = toString(*mode);
        else
            issues.push_back(Issue::blendModeFlattened);
    }

    // Without a box the frame stays empty, which also skips the text box check further down.
    if (node.absoluteBoundingBox)
        item.frame = shiftedFrame(*node.absoluteBoundingBox, context.rootOriginX, context.rootOriginY);
    else
        issues.push_back(Issue::missingBounds);

    if (node.opacity) {
        const double opacity = *node.opacity;
        // Out-of-range values are reported and then made usable: 1.5 becomes 1, -0.2 becomes 0 and
        // NaN becomes 1, so a bad number does not hide the layer.
        if (!std::isfinite(opacity) || opacity < 0 || opacity > 1)
            issues.push_back(Issue::nodeOpacityFlattened);
        item.opacity = std::isfinite(opacity) ? std::clamp(opacity, 0.0, 1.0) : 1.0;
    }
    item.isVisible = node.visible.value_or(true);
    item.isLocked = node.locked.value_or(false);

    const std::vector<NiltFigmaNode>& children = childrenOf(node);
    item.isMask = node.isMask.value_or(false);
    const std::optional<NiltFigmaPlanMaskShape> ownShape = maskShape(node);
    if (item.isMask && !ownShape)
        issues.push_back(Issue::maskFlattened);
    // Here the node is the parent: a usable mask child gives it the region, measured from the
    // root.
    if (const NiltFigmaNode* mask = usableMaskChild(children)) {
        item.maskFrame = shiftedFrame(*mask->absoluteBoundingBox, context.rootOriginX, context.rootOriginY);
        item.maskShape = *maskShape(*mask);
    } else {
        item.maskShape = ownShape.value_or(NiltFigmaPlanMaskShape::rectangle);
        // Some child asks to be a mask but cannot serve, being one of several, the last, or
        // without a usable shape. Reporting this and the node's own mask problem together is
        // harmless, as duplicates are removed at the end.
        if (std::ranges::any_of(children, [](const NiltFigmaNode& child) { return child.isMask.value_or(false); }))
            issues.push_back(Issue::maskFlattened);
    }
    // These describe the mask among the node's own siblings, found by appendItems, unlike the mask
    // fields above, which come from its children or itself.
    item.siblingMaskFrame = context.siblingMaskFrame;
    item.siblingMaskShape = context.siblingMaskShape;

    const bool clips = node.clipsContent.value_or(false);
    // Clipping needs a group to hold it and a box to clip to; where either is missing the request
    // is reported below.
    item.clipsContent = clips && item.targetKind == Kind::group && node.absoluteBoundingBox;
    if (clips && !item.clipsContent)
        issues.push_back(Issue::clippingFlattened);

    if (flattensTransform(node, item.targetKind, context.parentFlattensTransform))
        issues.push_back(Issue::transformFlattened);
    if (node.relativeTransform)
        item.relativeTransform = planTransform(*node.relativeTransform);
    // The size before any rotation, kept beside the frame: a 100 by 100 square turned 45 degrees
    // has a bounding box about 141 wide, so the frame alone could not restore it.
    if (node.size)
        item.geometrySize = NiltFigmaPlanSize{std::max(node.size->width, 0.0), std::max(node.size->height, 0.0)};

    const std::vector<NiltFigmaPath> geometry = vectorGeometry(node);
    // The path texts are kept for any node that has geometry, but they are checked for parsing
    // only when the target is a vector.
    item.vectorPaths = vectorPathData(geometry);
    if (item.targetKind == Kind::vector && containsUnparsableVectorPath(geometry))
        issues.push_back(Issue::vectorGeometryUnsupported);

    item.solidFill = solidPaintColor(node.fills);
    item.solidStroke = solidPaintColor(node.strokes);
    item.strokeWeight = effectiveStrokeWeight(node);
    item.strokeAlign = node.strokeAlign;
    item.strokeCap = node.strokeCap;
    item.strokeJoin = node.strokeJoin;
    item.strokeMiterLimit = strokeMiterLimit(node);
    item.strokeDashes = node.strokeDashes;
    recordStrokeIssues(node, item.targetKind, issues);

    item.cornerRadius = uniformCornerRadius(node);
    // Four separate radii are stored only when no single radius was found, so an item never holds
    // both forms.
    if (const auto radii = soundCornerRadii(node); radii && !item.cornerRadius)
        item.cornerRadii = NiltFigmaPlanCornerRadii{(*radii)[0], (*radii)[1], (*radii)[2], (*radii)[3]};
    if (node.cornerSmoothing && isFiniteIn(*node.cornerSmoothing, 0, 1))
        item.cornerSmoothing = node.cornerSmoothing;
    recordCornerIssues(node, item.targetKind, issues);

    item.text = planText(node);
    if (node.style)
        recordTextIssues(*node.style, issues);
    // Runs after text and frame are set, because the materializer is given the item as built so
    // far. Text that needs a larger box than the node's is reported.
    if (item.targetKind == Kind::text && item.frame) {
        const auto box =
            NiltFigmaNodeMaterializer::makeTextContent(item, QSizeF(item.frame->width, item.frame->height), 1);
        if (box && box->enlarged)
            issues.push_back(Issue::textBoxEnlarged);
    }
    recordDroppedLinks(node, context.depth, issues);

    item.exportPresets = exportPresets(node);
    // A shorter result means some settings were dropped: of 20 settings at most 16 are kept, so
    // the issue is raised.
    if (node.exportSettings && item.exportPresets.size() < node.exportSettings->size())
        issues.push_back(Issue::exportSettingsPartiallyPreserved);
    // Other types, text among them, keep no gradient even when their fills hold one.
    if (isOneOf(node.type, {"SECTION", "FRAME", "GROUP", "COMPONENT", "COMPONENT_SET", "INSTANCE", "RECTANGLE",
                            "ELLIPSE", "VECTOR", "STAR", "REGULAR_POLYGON", "BOOLEAN_OPERATION"})) {
        item.linearGradientFill = linearGradient(node.fills, node.absoluteBoundingBox);
        item.radialGradientFill = radialGradient(node.fills, node.absoluteBoundingBox);
        item.diamondGradientFill = diamondGradient(node.fills, node.absoluteBoundingBox);
        item.angleGradientFill = angleGradient(node.fills, node.absoluteBoundingBox);
    }

    // Applies to every type, so an image fill's reference is kept even where the target is not an
    // image placeholder.
    if (const NiltFigmaPaint* image = topImagePaint(node)) {
        item.imageReference = image->imageRef;
        item.imageScaleMode = image->scaleMode;
        if (image->imageTransform)
            item.imageTransform = planTransform(*image->imageTransform);
        // A scale must be positive to be kept, whereas the rotation below may be any finite
        // number, including 0 or a negative one.
        if (image->scalingFactor && std::isfinite(*image->scalingFactor) && *image->scalingFactor > 0)
            item.imageScalingFactor = image->scalingFactor;
        if (image->rotation && std::isfinite(*image->rotation))
            item.imageRotation = image->rotation;
        item.imageFilters = planImageFilters(image->filters);
    }

    // The local list is moved from here, so no issue may be added after this point; the fidelity
    // below reads the item's copy.
    item.issues = sortedDistinctIssues(std::move(issues));
    // A missing kind outranks the issue list: such a node is unsupported and not merely partial.
    if (!item.targetKind)
        item.fidelity = NiltFigmaNodeMappingFidelity::unsupported;
    else
        item.fidelity =
            item.issues.empty() ? NiltFigmaNodeMappingFidelity::exact : NiltFigmaNodeMappingFidelity::partial;
    return item;
}

std::expected<void, NiltFigmaNodeImportError> appendItems(const NiltFigmaNode& node, const NodeContext& context,
                                                          std::vector<NiltFigmaNodeImportItem>& items)
{
    // Checked before adding, so with a limit of 2000 a tree of exactly 2000 nodes passes and the
    // 2001st node fails.
    if (items.size() >= maximumItemCount)
        return std::unexpected(NiltFigmaNodeImportError::nodeLimitExceeded);
    // The kind is worked out again just for the flag handed to the children; its issues are
    // discarded because makeItem collects them itself.
    std::vector<Issue> scratch;
    const bool flattens = flattensTransform(node, targetKind(node, scratch), context.parentFlattensTransform);
    const std::vector<NiltFigmaNode>& children = childrenOf(node);
    const std::map<QString, NiltFigmaPlanRect> maskFrames =
        siblingMaskFrames(children, context.rootOriginX, context.rootOriginY);
    const std::optional<NiltFigmaPlanMaskShape> maskShapeOfChildren = siblingMaskShape(children);
    // The node goes in before its children, so a parent always precedes its subtree in the list.
    items.push_back(makeItem(node, context));

    NodeContext childContext;
    childContext.parentSourceID = node.id;
    childContext.parentStackAxis = stackAxis(node);
    childContext.depth = context.depth + 1;
    childContext.parentFlattensTransform = flattens;
    childContext.rootOriginX = context.rootOriginX;
    childContext.rootOriginY = context.rootOriginY;
    // One context serves all children, so both mask fields are set afresh for each; otherwise a
    // mask could carry over to a sibling it does not cover.
    for (const NiltFigmaNode& child : children) {
        const auto frame = maskFrames.find(child.id);
        childContext.siblingMaskFrame = frame != maskFrames.end() ? std::optional(frame->second) : std::nullopt;
        childContext.siblingMaskShape = frame != maskFrames.end() ? maskShapeOfChildren : std::nullopt;
        // Stops at the first failure and passes it up; items already added stay in the list.
        if (auto appended = appendItems(child, childContext, items); !appended)
            return appended;
    }
    return {};
}

std::expected<std::vector<NiltFigmaNodeImportItem>, NiltFigmaNodeImportError> mapTree(const NiltFigmaNode& root)
{
    std::vector<NiltFigmaNodeImportItem> items;
    // On failure the partly filled list is dropped, so the caller gets the whole tree or just the
    // error.
    if (auto appended = appendItems(root, rootContext(root), items); !appended)
        return std::unexpected(appended.error());
    return items;
}

} // namespace nilt::NiltFigmaNodeImportMapper
