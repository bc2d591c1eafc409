#include "figma/NiltFigmaNodeImportMapper.h"

#include "document/ImageEditorShapeContent.h"
#include "document/ImageEditorSlice.h"
#include "document/ImageEditorTextContent.h"
#include "figma/NiltFigmaTextBox.h"
#include "figma/NiltFigmaNodeVariableBindings.h"
#include "formats/svg/NiltSVGPathParser.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace nilt::NiltFigmaNodeImportMapper {

const QSet<QString>& supportedImageScaleModes()
{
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
    const std::size_t count = std::min(positions.size(), colors.size());
    std::vector<NiltFigmaPlanGradientStop> stops;
    stops.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        stops.push_back({positions[i], colors[i]});
    return stops;
}

bool isBoldFontWeight(std::optional<double> weight)
{
    return NiltFigmaNodeMaterializer::isBoldFontWeight(weight);
}

namespace {

using Issue = NiltFigmaNodeMappingIssue;
using Kind = NiltFigmaNodeTargetKind;

constexpr double tolerance = 1e-6;

bool isOneOf(const QString& text, std::initializer_list<const char*> names)
{
    return std::ranges::any_of(names, [&](const char* name) { return text == QLatin1String(name); });
}

bool hasGeometry(const std::optional<std::vector<NiltFigmaPath>>& paths)
{
    return paths && !paths->empty();
}

bool isIdentity(const NiltFigmaPlanTransform& t)
{
    return std::abs(t.m11 - 1) <= tolerance && std::abs(t.m12) <= tolerance && std::abs(t.translationX) <= tolerance
        && std::abs(t.m21) <= tolerance && std::abs(t.m22 - 1) <= tolerance
        && std::abs(t.translationY) <= tolerance;
}

bool isAxisAligned(const NiltFigmaPlanTransform& t)
{
    const int significant = int(std::abs(t.m11) > tolerance) + int(std::abs(t.m12) > tolerance)
        + int(std::abs(t.m21) > tolerance) + int(std::abs(t.m22) > tolerance);
    return significant == 2 && std::abs(t.m11 * t.m12) <= tolerance && std::abs(t.m21 * t.m22) <= tolerance;
}

NiltFigmaPlanRect shiftedFrame(const NiltFigmaRectangle& box, double originX, double originY)
{
    return {box.x - originX, box.y - originY, std::max(box.width, 0.0), std::max(box.height, 0.0)};
}

// The one mask child that can stand as a mask for the children after it.
const NiltFigmaNode* usableMaskChild(const std::vector<NiltFigmaNode>& children)
{
    const NiltFigmaNode* mask = nullptr;
    for (const NiltFigmaNode& child : children) {
        if (!child.isMask.value_or(false))
            continue;
        if (mask)
            return nullptr;
        mask = &child;
    }
    if (!mask || mask == &children.back() || !maskShape(*mask) || !mask->absoluteBoundingBox)
        return nullptr;
    return mask;
}

const std::vector<NiltFigmaNode>& childrenOf(const NiltFigmaNode& node)
{
    static const std::vector<NiltFigmaNode> none;
    return node.children ? *node.children : none;
}

} // namespace

StackAxis stackAxis(const NiltFigmaNode& node)
{
    if (node.layoutMode == QLatin1String("HORIZONTAL"))
        return StackAxis::horizontal;
    if (node.layoutMode == QLatin1String("VERTICAL"))
        return StackAxis::vertical;
    return StackAxis::none;
}

NodeContext rootContext(const NiltFigmaNode& root)
{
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
        for (double value : row)
            if (!std::isfinite(value) || std::abs(value) > 1'000'000)
                return std::nullopt;
    }
    return NiltFigmaPlanTransform{matrix[0][0], matrix[0][1], matrix[0][2], matrix[1][0], matrix[1][1], matrix[1][2]};
}

NiltFigmaPlanImageFilters planImageFilters(const std::optional<NiltFigmaImageFilters>& filters)
{
    const auto clamped = [](std::optional<double> value) {
        return value && std::isfinite(*value) ? std::clamp(*value, -1.0, 1.0) : 0.0;
    };
    if (!filters)
        return {};
    return {clamped(filters->exposure),    clamped(filters->contrast),   clamped(filters->saturation),
            clamped(filters->temperature), clamped(filters->tint),       clamped(filters->highlights),
            clamped(filters->shadows)};
}

// Paints are listed bottom first: the last visible one lies on top.
const NiltFigmaPaint* topImagePaint(const NiltFigmaNode& node)
{
    if (!node.fills)
        return nullptr;
    for (auto it = node.fills->rbegin(); it != node.fills->rend(); ++it)
        if (it->visible.value_or(true) && it->type == QLatin1String("IMAGE") && it->imageRef)
            return &*it;
    return nullptr;
}

std::vector<NiltFigmaPath> vectorGeometry(const NiltFigmaNode& node)
{
    if (hasGeometry(node.fillGeometry))
        return *node.fillGeometry;
    if (hasGeometry(node.strokeGeometry))
        return *node.strokeGeometry;
    return {};
}

std::optional<NiltFigmaPlanMaskShape> maskShape(const NiltFigmaNode& node)
{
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
    const NiltFigmaPlanRect frame = shiftedFrame(*mask->absoluteBoundingBox, rootOriginX, rootOriginY);
    bool after = false;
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

// Paints.

namespace {

constexpr std::size_t maximumGradientStops = 16;
constexpr double degenerateHandleLength = 0.001;

bool isVisiblePaint(const NiltFigmaPaint& paint)
{
    return paint.visible.value_or(true);
}

std::vector<const NiltFigmaPaint*> visiblePaints(const std::optional<std::vector<NiltFigmaPaint>>& paints)
{
    std::vector<const NiltFigmaPaint*> visible;
    if (paints)
        for (const NiltFigmaPaint& paint : *paints)
            if (isVisiblePaint(paint))
                visible.push_back(&paint);
    return visible;
}

bool isUnit(double value)
{
    return std::isfinite(value) && value >= 0 && value <= 1;
}

bool isUnitColor(const NiltFigmaColor& color)
{
    return isUnit(color.r) && isUnit(color.g) && isUnit(color.b) && isUnit(color.a.value_or(1));
}

double clampedUnit(double value, double fallback)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : fallback;
}

NiltFigmaPlanColor stopColor(const NiltFigmaColor& color)
{
    return {clampedUnit(color.r, 0), clampedUnit(color.g, 0), clampedUnit(color.b, 0),
            clampedUnit(color.a.value_or(1), 1)};
}

double clampedCenter(double value)
{
    return std::clamp(value, -4.0, 5.0);
}

// The handles measured in points from h0: d1, d2 and their lengths.
struct Handles {
    NiltFigmaVector h0, h1;
    double d1x = 0, d1y = 0, d2x = 0, d2y = 0, r1 = 0, r2 = 0, width = 0, height = 0;
};

std::optional<Handles> handlesOf(const NiltFigmaPaint& paint, const std::optional<NiltFigmaRectangle>& bounds)
{
    if (!bounds || !std::isfinite(bounds->width) || !std::isfinite(bounds->height) || !(bounds->width > 0)
        || !(bounds->height > 0))
        return std::nullopt;
    if (!paint.gradientHandlePositions || paint.gradientHandlePositions->size() != 3)
        return std::nullopt;
    const std::vector<NiltFigmaVector>& h = *paint.gradientHandlePositions;
    if (!std::ranges::all_of(h, [](const NiltFigmaVector& p) { return std::isfinite(p.x) && std::isfinite(p.y); }))
        return std::nullopt;
    Handles handles;
    handles.h0 = h[0];
    handles.h1 = h[1];
    handles.width = bounds->width;
    handles.height = bounds->height;
    handles.d1x = (h[1].x - h[0].x) * bounds->width;
    handles.d1y = (h[1].y - h[0].y) * bounds->height;
    handles.d2x = (h[2].x - h[0].x) * bounds->width;
    handles.d2y = (h[2].y - h[0].y) * bounds->height;
    handles.r1 = std::hypot(handles.d1x, handles.d1y);
    handles.r2 = std::hypot(handles.d2x, handles.d2y);
    return handles;
}

// A circle with perpendicular handles, as radial, diamond and angular fills need.
bool isRoundFrame(const Handles& h)
{
    return std::isfinite(h.r1) && std::isfinite(h.r2) && h.r1 >= degenerateHandleLength && h.r2 >= degenerateHandleLength
        && std::abs(h.r1 - h.r2) <= 0.001 * std::max(h.r1, h.r2)
        && std::abs(h.d1x * h.d2x + h.d1y * h.d2y) <= 0.001 * h.r1 * h.r2;
}

double degrees(double radians)
{
    return radians * 180 / M_PI;
}

const NiltFigmaPaint* topVisibleOfType(const std::optional<std::vector<NiltFigmaPaint>>& fills, const char* type)
{
    if (fills)
        for (auto it = fills->rbegin(); it != fills->rend(); ++it)
            if (isVisiblePaint(*it) && it->type == QLatin1String(type))
                return &*it;
    return nullptr;
}

std::optional<double> roundScale(const Handles& h)
{
    const double scale = ((h.r1 + h.r2) / 2) / std::hypot(h.width / 2, h.height / 2);
    return std::isfinite(scale) ? std::optional(std::clamp(scale, 0.25, 4.0)) : std::nullopt;
}

bool fitsGradientRules(const NiltFigmaPaint& paint, const std::optional<NiltFigmaRectangle>& bounds)
{
    if (!isUnit(paint.opacity.value_or(1)) || !paint.gradientStops)
        return false;
    const std::vector<NiltFigmaGradientStop>& stops = *paint.gradientStops;
    if (stops.size() < 2 || stops.size() > maximumGradientStops)
        return false;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        if (!isUnitColor(stops[i].color) || !isUnit(stops[i].position))
            return false;
        if (i > 0 && stops[i].position < stops[i - 1].position)
            return false;
    }
    if (std::abs(stops.front().position) > 0.001 || std::abs(stops.back().position - 1) > 0.001)
        return false;
    if (!paint.gradientHandlePositions || paint.gradientHandlePositions->size() != 3)
        return false;
    const std::vector<NiltFigmaVector>& h = *paint.gradientHandlePositions;
    if (!std::ranges::all_of(h, [](const NiltFigmaVector& p) { return std::isfinite(p.x) && std::isfinite(p.y); }))
        return false;
    const bool linear = paint.type == QLatin1String("GRADIENT_LINEAR");
    const double cx = linear ? (h[0].x + h[1].x) / 2 : h[0].x;
    const double cy = linear ? (h[0].y + h[1].y) / 2 : h[0].y;
    if (cx < -4 || cx > 5 || cy < -4 || cy > 5)
        return false;

    const std::optional<Handles> handles = handlesOf(paint, bounds);
    if (!handles || paint.type == QLatin1String("GRADIENT_ANGULAR"))
        return true;
    double ratio = 0;
    if (linear) {
        if (!std::isfinite(handles->r1) || handles->r1 <= degenerateHandleLength)
            return true;
        const double theta = std::atan2(handles->d1y, handles->d1x);
        ratio = handles->r1 / (handles->height * std::abs(std::sin(theta)) + handles->width * std::abs(std::cos(theta)));
    } else {
        if (!std::isfinite(handles->r1) || !std::isfinite(handles->r2) || handles->r1 < degenerateHandleLength
            || handles->r2 < degenerateHandleLength)
            return true;
        ratio = ((handles->r1 + handles->r2) / 2) / std::hypot(handles->width / 2, handles->height / 2);
    }
    return !std::isfinite(ratio) || (ratio >= 0.25 && ratio <= 4);
}

bool buildsGradientRecord(const NiltFigmaNode& node, const NiltFigmaPaint& paint)
{
    // The builders read the first visible fill of the type; the check admits
    // at most one visible fill, so that is this paint.
    const std::vector<NiltFigmaPaint> only{paint};
    if (paint.type == QLatin1String("GRADIENT_LINEAR"))
        return linearGradient(only, node.absoluteBoundingBox).has_value();
    if (paint.type == QLatin1String("GRADIENT_RADIAL"))
        return radialGradient(only, node.absoluteBoundingBox).has_value();
    if (paint.type == QLatin1String("GRADIENT_DIAMOND"))
        return diamondGradient(only, node.absoluteBoundingBox).has_value();
    return angleGradient(only, node.absoluteBoundingBox).has_value();
}

bool isRepresentableImage(const NiltFigmaPaint& paint)
{
    if (!paint.imageRef || paint.imageRef->isEmpty() || paint.opacity.value_or(1) != 1)
        return false;
    if (!supportedImageScaleModes().contains(paint.scaleMode.value_or(QStringLiteral("FILL"))))
        return false;
    if (paint.imageTransform && !planTransform(*paint.imageTransform))
        return false;
    if (paint.scalingFactor && !(std::isfinite(*paint.scalingFactor) && *paint.scalingFactor > 0))
        return false;
    if (paint.rotation) {
        const double quarters = *paint.rotation / 90;
        if (!std::isfinite(quarters) || std::abs(quarters - std::round(quarters)) > 1e-6)
            return false;
    }
    if (paint.filters && !std::ranges::all_of(presentFilterValues(*paint.filters), [](double value) {
            return std::isfinite(value) && std::abs(value) <= 1;
        }))
        return false;
    return !paint.color && !paint.gradientHandlePositions && !paint.gradientStops;
}

bool paintsAreRepresentable(const NiltFigmaNode& node, bool gradientsAllowed, bool imagesAllowed)
{
    const auto hasHidden = [](const std::optional<std::vector<NiltFigmaPaint>>& paints) {
        return paints && std::ranges::any_of(*paints, [](const NiltFigmaPaint& p) { return p.visible == false; });
    };
    if (hasHidden(node.fills) || hasHidden(node.strokes))
        return false;
    const std::vector<const NiltFigmaPaint*> fills = visiblePaints(node.fills);
    const std::vector<const NiltFigmaPaint*> strokes = visiblePaints(node.strokes);
    if (fills.size() > 1)
        return false;
    for (const auto* list : {&fills, &strokes}) {
        for (const NiltFigmaPaint* paint : *list) {
            if (paint->blendMode && *paint->blendMode != QLatin1String("NORMAL"))
                return false;
            if (paint->type == QLatin1String("SOLID")
                && !(paint->color && isUnitColor(*paint->color) && isUnit(paint->opacity.value_or(1))))
                return false;
        }
    }
    bool hasImageFill = false;
    for (const NiltFigmaPaint* paint : fills) {
        if (paint->type == QLatin1String("SOLID"))
            continue;
        if (gradientPaintTypes().contains(paint->type)) {
            if (!gradientsAllowed || !fitsGradientRules(*paint, node.absoluteBoundingBox)
                || !buildsGradientRecord(node, *paint))
                return false;
        } else if (paint->type == QLatin1String("IMAGE")) {
            if (!imagesAllowed || !isRepresentableImage(*paint))
                return false;
            hasImageFill = true;
        } else {
            return false;
        }
    }
    if (hasImageFill)
        return strokes.empty();
    return strokes.size() <= 1 && std::ranges::all_of(strokes, [](const NiltFigmaPaint* p) {
               return p->type == QLatin1String("SOLID");
           });
}

} // namespace

void recordPaintIssues(const NiltFigmaNode& node, bool gradientsAllowed, bool imagesAllowed,
                       std::vector<NiltFigmaNodeMappingIssue>& issues)
{
    if (!paintsAreRepresentable(node, gradientsAllowed, imagesAllowed))
        issues.push_back(NiltFigmaNodeMappingIssue::unsupportedPaint);
}

std::optional<NiltFigmaPlanColor> solidPaintColor(const std::optional<std::vector<NiltFigmaPaint>>& paints)
{
    std::vector<const NiltFigmaPaint*> solids;
    for (const NiltFigmaPaint* paint : visiblePaints(paints))
        if (paint->type == QLatin1String("SOLID") && paint->color)
            solids.push_back(paint);
    if (solids.empty())
        return std::nullopt;
    double alpha = 0;
    double red = 0, green = 0, blue = 0;
    // Bottom first: each paint is laid over what lies under it.
    for (const NiltFigmaPaint* paint : solids) {
        const NiltFigmaColor& color = *paint->color;
        const double coverage = clampedUnit(color.a.value_or(1), 1) * clampedUnit(paint->opacity.value_or(1), 1);
        const double under = alpha * (1 - coverage);
        const double total = coverage + under;
        if (total > 0) {
            red = (red * under + clampedUnit(color.r, 0) * coverage) / total;
            green = (green * under + clampedUnit(color.g, 0) * coverage) / total;
            blue = (blue * under + clampedUnit(color.b, 0) * coverage) / total;
            alpha = total;
        } else {
            red = green = blue = alpha = 0;
        }
    }
    return NiltFigmaPlanColor{red, green, blue, alpha};
}

std::optional<ResolvedGradientStops> resolveGradientStops(const NiltFigmaPaint& paint)
{
    if (!paint.gradientStops)
        return std::nullopt;
    const std::vector<NiltFigmaGradientStop>& stops = *paint.gradientStops;
    if (stops.size() < 2 || stops.size() > maximumGradientStops)
        return std::nullopt;
    for (std::size_t i = 0; i < stops.size(); ++i)
        if (!std::isfinite(stops[i].position) || (i > 0 && stops[i].position < stops[i - 1].position))
            return std::nullopt;
    std::vector<double> positions;
    std::vector<NiltFigmaPlanColor> colors;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const double position = stops[i].position;
        positions.push_back(i == 0 ? 0.0 : i + 1 == stops.size() ? 1.0 : position > 0 ? std::min(position, 1.0) : 0.0);
        colors.push_back(stopColor(stops[i].color));
    }
    ResolvedGradientStops resolved;
    resolved.startColor = colors.front();
    resolved.endColor = colors.back();
    resolved.opacity = clampedUnit(paint.opacity.value_or(1), 1);
    resolved.colorStops = planGradientStops(positions, colors);
    return resolved;
}

std::optional<NiltFigmaPlanLinearGradient> linearGradient(const std::optional<std::vector<NiltFigmaPaint>>& fills,
                                                          const std::optional<NiltFigmaRectangle>& bounds)
{
    const NiltFigmaPaint* paint = topVisibleOfType(fills, "GRADIENT_LINEAR");
    if (!paint)
        return std::nullopt;
    const std::optional<Handles> h = handlesOf(*paint, bounds);
    const std::optional<ResolvedGradientStops> stops = resolveGradientStops(*paint);
    if (!h || !stops || !std::isfinite(h->r1) || !(h->r1 > degenerateHandleLength))
        return std::nullopt;
    const double radians = std::atan2(h->d1y, h->d1x);
    const double angle = degrees(radians);
    const double scale = h->r1 / (h->height * std::abs(std::sin(radians)) + h->width * std::abs(std::cos(radians)));
    if (!std::isfinite(angle) || !std::isfinite(scale))
        return std::nullopt;
    return NiltFigmaPlanLinearGradient{stops->startColor,
                                       stops->endColor,
                                       angle,
                                       std::clamp(scale, 0.25, 4.0),
                                       clampedCenter((h->h0.x + h->h1.x) / 2),
                                       clampedCenter((h->h0.y + h->h1.y) / 2),
                                       stops->opacity,
                                       stops->colorStops};
}

std::optional<NiltFigmaPlanRadialGradient> radialGradient(const std::optional<std::vector<NiltFigmaPaint>>& fills,
                                                          const std::optional<NiltFigmaRectangle>& bounds)
{
    const NiltFigmaPaint* paint = topVisibleOfType(fills, "GRADIENT_RADIAL");
    if (!paint)
        return std::nullopt;
    const std::optional<Handles> h = handlesOf(*paint, bounds);
    const std::optional<ResolvedGradientStops> stops = resolveGradientStops(*paint);
    if (!h || !stops || !isRoundFrame(*h))
        return std::nullopt;
    const std::optional<double> scale = roundScale(*h);
    if (!scale)
        return std::nullopt;
    return NiltFigmaPlanRadialGradient{stops->startColor,         stops->endColor,           *scale,
                                       clampedCenter(h->h0.x),    clampedCenter(h->h0.y),    stops->opacity,
                                       stops->colorStops};
}

std::optional<NiltFigmaPlanDiamondGradient> diamondGradient(const std::optional<std::vector<NiltFigmaPaint>>& fills,
                                                            const std::optional<NiltFigmaRectangle>& bounds)
{
    const NiltFigmaPaint* paint = topVisibleOfType(fills, "GRADIENT_DIAMOND");
    if (!paint)
        return std::nullopt;
    const std::optional<Handles> h = handlesOf(*paint, bounds);
    const std::optional<ResolvedGradientStops> stops = resolveGradientStops(*paint);
    if (!h || !stops || !isRoundFrame(*h))
        return std::nullopt;
    const std::optional<double> scale = roundScale(*h);
    const double angle = degrees(std::atan2(h->d1y, h->d1x));
    if (!scale || !std::isfinite(angle))
        return std::nullopt;
    return NiltFigmaPlanDiamondGradient{stops->startColor,      stops->endColor,        angle,          *scale,
                                        clampedCenter(h->h0.x), clampedCenter(h->h0.y), stops->opacity, stops->colorStops};
}

std::optional<NiltFigmaPlanAngleGradient> angleGradient(const std::optional<std::vector<NiltFigmaPaint>>& fills,
                                                        const std::optional<NiltFigmaRectangle>& bounds)
{
    const NiltFigmaPaint* paint = topVisibleOfType(fills, "GRADIENT_ANGULAR");
    if (!paint)
        return std::nullopt;
    const std::optional<Handles> h = handlesOf(*paint, bounds);
    const std::optional<ResolvedGradientStops> stops = resolveGradientStops(*paint);
    // A mirrored handle frame would turn the sweep the other way.
    if (!h || !stops || !isRoundFrame(*h) || !(h->d1x * h->d2y - h->d1y * h->d2x > 0))
        return std::nullopt;
    const double angle = degrees(std::atan2(h->d1y, h->d1x));
    if (!std::isfinite(angle))
        return std::nullopt;
    return NiltFigmaPlanAngleGradient{stops->startColor,      stops->endColor, angle, clampedCenter(h->h0.x),
                                      clampedCenter(h->h0.y), stops->opacity,  stops->colorStops};
}

std::vector<double> presentFilterValues(const NiltFigmaImageFilters& filters)
{
    std::vector<double> values;
    for (const std::optional<double>& value : {filters.exposure, filters.contrast, filters.saturation,
                                               filters.temperature, filters.tint, filters.highlights, filters.shadows})
        if (value)
            values.push_back(*value);
    return values;
}


// Auto layout, effects and blend modes.

namespace {

bool isFiniteIn(double value, double low, double high)
{
    return std::isfinite(value) && value >= low && value <= high;
}

bool absentOrIn(const std::optional<double>& value, double low, double high)
{
    return !value || isFiniteIn(*value, low, high);
}

bool absentOrOneOf(const std::optional<QString>& value, std::initializer_list<const char*> names)
{
    return !value || isOneOf(*value, names);
}

const std::optional<QString>& layoutSizing(const NiltFigmaNode& node, bool horizontal)
{
    return horizontal ? node.layoutSizingHorizontal : node.layoutSizingVertical;
}

constexpr double dropShadowRadiusCap = 30, innerShadowRadiusCap = 40, blurRadiusCap = 256;
constexpr double dropShadowOffsetCap = 80, innerShadowOffsetCap = 48, spreadCap = 24;

std::optional<NiltFigmaPlanEffectKind> effectKind(const std::optional<QString>& type)
{
    if (!type)
        return std::nullopt;
    if (*type == QLatin1String("DROP_SHADOW"))
        return NiltFigmaPlanEffectKind::dropShadow;
    if (*type == QLatin1String("INNER_SHADOW"))
        return NiltFigmaPlanEffectKind::innerShadow;
    if (*type == QLatin1String("LAYER_BLUR"))
        return NiltFigmaPlanEffectKind::layerBlur;
    if (*type == QLatin1String("BACKGROUND_BLUR"))
        return NiltFigmaPlanEffectKind::backgroundBlur;
    return std::nullopt;
}

bool isShadow(NiltFigmaPlanEffectKind kind)
{
    return kind == NiltFigmaPlanEffectKind::dropShadow || kind == NiltFigmaPlanEffectKind::innerShadow;
}

double radiusCap(NiltFigmaPlanEffectKind kind)
{
    switch (kind) {
    case NiltFigmaPlanEffectKind::dropShadow: return dropShadowRadiusCap;
    case NiltFigmaPlanEffectKind::innerShadow: return innerShadowRadiusCap;
    default: return blurRadiusCap;
    }
}

double offsetCap(NiltFigmaPlanEffectKind kind)
{
    return kind == NiltFigmaPlanEffectKind::dropShadow ? dropShadowOffsetCap : innerShadowOffsetCap;
}

} // namespace

ImageEditorStackSizingMode stackSizingMode(const std::optional<QString>& layoutSizing,
                                           const std::optional<QString>& axisSizingMode)
{
    if (layoutSizing == QLatin1String("HUG"))
        return ImageEditorStackSizingMode::hug;
    if (layoutSizing == QLatin1String("FIXED"))
        return ImageEditorStackSizingMode::fixed;
    return axisSizingMode == QLatin1String("AUTO") ? ImageEditorStackSizingMode::hug : ImageEditorStackSizingMode::fixed;
}

std::optional<ImageEditorStackLayout> stackLayout(const NiltFigmaNode& node)
{
    const StackAxis axis = stackAxis(node);
    if (axis == StackAxis::none)
        return std::nullopt;
    const bool horizontal = axis == StackAxis::horizontal;
    const QString primary = node.primaryAxisAlignItems.value_or(QString());
    const QString cross = node.counterAxisAlignItems.value_or(QString());
    const auto primaryAlignment = primary == QLatin1String("CENTER") ? ImageEditorStackPrimaryAlignment::center
        : primary == QLatin1String("MAX")                            ? ImageEditorStackPrimaryAlignment::end
        : primary == QLatin1String("SPACE_BETWEEN")                  ? ImageEditorStackPrimaryAlignment::spaceBetween
                                                                     : ImageEditorStackPrimaryAlignment::start;
    const auto crossAlignment = cross == QLatin1String("CENTER") ? ImageEditorStackCrossAlignment::center
        : cross == QLatin1String("MAX")                          ? ImageEditorStackCrossAlignment::end
        : cross == QLatin1String("BASELINE")                     ? ImageEditorStackCrossAlignment::baseline
                                                                 : ImageEditorStackCrossAlignment::start;
    const auto wrap = node.layoutWrap == QLatin1String("WRAP") ? ImageEditorStackWrapMode::wrap
                                                               : ImageEditorStackWrapMode::noWrap;
    const auto trackAlignment =
        horizontal && wrap == ImageEditorStackWrapMode::wrap && node.counterAxisAlignContent == QLatin1String("SPACE_BETWEEN")
        ? ImageEditorStackCrossTrackAlignment::spaceBetween
        : ImageEditorStackCrossTrackAlignment::automatic;
    return ImageEditorStackLayout::make(
        horizontal ? ImageEditorStackAxis::horizontal : ImageEditorStackAxis::vertical, node.itemSpacing.value_or(0),
        node.paddingTop.value_or(0), node.paddingRight.value_or(0), node.paddingBottom.value_or(0),
        node.paddingLeft.value_or(0), primaryAlignment, crossAlignment,
        stackSizingMode(layoutSizing(node, horizontal), node.primaryAxisSizingMode),
        stackSizingMode(layoutSizing(node, !horizontal), node.counterAxisSizingMode), wrap,
        node.counterAxisSpacing.value_or(0), trackAlignment);
}

void recordAutoLayoutIssues(const NiltFigmaNode& node, StackAxis parentAxis, std::vector<NiltFigmaNodeMappingIssue>& issues)
{
    if (node.minWidth || node.maxWidth || node.minHeight || node.maxHeight)
        issues.push_back(Issue::autoLayoutFlattened);

    if (node.layoutMode && *node.layoutMode != QLatin1String("NONE")) {
        const bool horizontal = *node.layoutMode == QLatin1String("HORIZONTAL");
        const bool vertical = *node.layoutMode == QLatin1String("VERTICAL");
        const bool wraps = node.layoutWrap == QLatin1String("WRAP");
        const auto sizingOK = [&](const std::optional<QString>& sizing) {
            return !sizing || isOneOf(*sizing, {"FIXED", "HUG"})
                || (*sizing == QLatin1String("FILL") && parentAxis != StackAxis::none);
        };
        const bool ok = (horizontal || vertical)
            && (!node.layoutWrap || *node.layoutWrap == QLatin1String("NO_WRAP") || (wraps && horizontal))
            && sizingOK(node.layoutSizingHorizontal) && sizingOK(node.layoutSizingVertical)
            && (layoutSizing(node, horizontal) || absentOrOneOf(node.primaryAxisSizingMode, {"FIXED", "AUTO"}))
            && (layoutSizing(node, !horizontal) || absentOrOneOf(node.counterAxisSizingMode, {"FIXED", "AUTO"}))
            && (absentOrOneOf(node.counterAxisAlignContent, {"AUTO"})
                || (node.counterAxisAlignContent == QLatin1String("SPACE_BETWEEN") && horizontal && wraps))
            && (node.counterAxisAlignItems != QLatin1String("BASELINE") || horizontal)
            && absentOrOneOf(node.primaryAxisAlignItems, {"MIN", "CENTER", "MAX", "SPACE_BETWEEN"})
            && absentOrOneOf(node.counterAxisAlignItems, {"MIN", "CENTER", "MAX", "BASELINE"})
            && absentOrIn(node.itemSpacing, ImageEditorStackLayout::minimumSpacing, ImageEditorStackLayout::maximumSpacing)
            && absentOrIn(node.counterAxisSpacing, 0, ImageEditorStackLayout::maximumCounterSpacing)
            && absentOrIn(node.paddingLeft, 0, ImageEditorStackLayout::maximumPadding)
            && absentOrIn(node.paddingRight, 0, ImageEditorStackLayout::maximumPadding)
            && absentOrIn(node.paddingTop, 0, ImageEditorStackLayout::maximumPadding)
            && absentOrIn(node.paddingBottom, 0, ImageEditorStackLayout::maximumPadding);
        if (!ok)
            issues.push_back(Issue::autoLayoutFlattened);
    }

    if (parentAxis != StackAxis::none) {
        const bool horizontalParent = parentAxis == StackAxis::horizontal;
        const auto& primary = layoutSizing(node, horizontalParent);
        const auto& cross = layoutSizing(node, !horizontalParent);
        const bool ok = absentOrOneOf(node.layoutSizingHorizontal, {"FIXED", "HUG", "FILL"})
            && absentOrOneOf(node.layoutSizingVertical, {"FIXED", "HUG", "FILL"})
            && (primary || absentOrIn(node.layoutGrow, 0, ImageEditorStackChildLayout::maximumGrow))
            && (cross || absentOrOneOf(node.layoutAlign, {"INHERIT", "STRETCH"}))
            && absentOrOneOf(node.layoutPositioning, {"AUTO", "ABSOLUTE"});
        if (!ok)
            issues.push_back(Issue::autoLayoutFlattened);
    }
}

std::optional<ImageEditorStackChildLayout> stackChildLayout(const NiltFigmaNode& node, StackAxis parentAxis)
{
    double grow = node.layoutGrow.value_or(0);
    bool stretch = node.layoutAlign == QLatin1String("STRETCH");
    if (parentAxis != StackAxis::none) {
        const bool horizontalParent = parentAxis == StackAxis::horizontal;
        const auto& primary = layoutSizing(node, horizontalParent);
        const auto& cross = layoutSizing(node, !horizontalParent);
        if (primary == QLatin1String("FILL"))
            grow = std::max(grow, 1.0);
        else if (primary && isOneOf(*primary, {"FIXED", "HUG"}))
            grow = 0;
        if (cross == QLatin1String("FILL"))
            stretch = true;
        else if (cross && isOneOf(*cross, {"FIXED", "HUG"}))
            stretch = false;
    }
    if (!(grow > 0) && !stretch)
        return std::nullopt;
    return ImageEditorStackChildLayout::make(grow, stretch);
}

bool isRepresentableEffect(const NiltFigmaEffect& effect)
{
    const std::optional<NiltFigmaPlanEffectKind> kind = effectKind(effect.type);
    if (!effect.visible.value_or(true) || !kind || !effect.radius || !std::isfinite(*effect.radius) || *effect.radius < 0)
        return false;
    if (!isShadow(*kind))
        return true;
    return effect.color && std::isfinite(effect.color->r) && std::isfinite(effect.color->g)
        && std::isfinite(effect.color->b) && std::isfinite(effect.color->a.value_or(1)) && effect.offset
        && std::isfinite(effect.offset->x) && std::isfinite(effect.offset->y)
        && (!effect.spread || std::isfinite(*effect.spread));
}

std::vector<NiltFigmaPlanEffect> planEffects(const std::optional<std::vector<NiltFigmaEffect>>& effects)
{
    std::vector<NiltFigmaPlanEffect> planned;
    if (!effects)
        return planned;
    for (const NiltFigmaEffect& effect : *effects) {
        if (!isRepresentableEffect(effect))
            continue;
        NiltFigmaPlanEffect plan;
        plan.kind = *effectKind(effect.type);
        plan.radius = std::min(*effect.radius, radiusCap(plan.kind));
        if (isShadow(plan.kind)) {
            double x = effect.offset->x, y = effect.offset->y;
            const double length = std::hypot(x, y);
            const double cap = offsetCap(plan.kind);
            if (length > cap) {
                x *= cap / length;
                y *= cap / length;
            }
            plan.offsetX = x;
            plan.offsetY = y;
            const NiltFigmaColor& c = *effect.color;
            plan.color = {std::clamp(c.r, 0.0, 1.0), std::clamp(c.g, 0.0, 1.0), std::clamp(c.b, 0.0, 1.0),
                          std::clamp(c.a.value_or(1), 0.0, 1.0)};
            plan.spread = std::clamp(effect.spread.value_or(0), 0.0, spreadCap);
        } else {
            plan.color = {0, 0, 0, 0};
        }
        // The last effect of a kind wins, at its own place in the list.
        std::erase_if(planned, [&](const NiltFigmaPlanEffect& kept) { return kept.kind == plan.kind; });
        planned.push_back(plan);
    }
    return planned;
}

bool effectsAreFlattened(const std::optional<std::vector<NiltFigmaEffect>>& effects)
{
    if (!effects)
        return false;
    std::set<NiltFigmaPlanEffectKind> visibleKinds;
    for (const NiltFigmaEffect& effect : *effects) {
        if (!isRepresentableEffect(effect))
            return true;
        const NiltFigmaPlanEffectKind kind = *effectKind(effect.type);
        if (*effect.radius > radiusCap(kind))
            return true;
        if (isShadow(kind)) {
            const NiltFigmaColor& c = *effect.color;
            if (!isUnit(c.r) || !isUnit(c.g) || !isUnit(c.b) || !isUnit(c.a.value_or(1)))
                return true;
            if (effect.blendMode && *effect.blendMode != QLatin1String("NORMAL"))
                return true;
            if (std::hypot(effect.offset->x, effect.offset->y) > offsetCap(kind))
                return true;
            if (effect.spread && (*effect.spread < 0 || *effect.spread > spreadCap))
                return true;
        }
        if (kind == NiltFigmaPlanEffectKind::dropShadow && effect.showShadowBehindNode == false)
            return true;
        // Only visible effects reach here: a hidden one already failed above.
        if (!visibleKinds.insert(kind).second)
            return true;
    }
    return false;
}

std::optional<ImageEditorBlendMode> editorBlendMode(const std::optional<QString>& name)
{
    static const std::map<QString, ImageEditorBlendMode> modes{
        {u"PASS_THROUGH"_qs, ImageEditorBlendMode::passThrough}, {u"NORMAL"_qs, ImageEditorBlendMode::normal},
        {u"MULTIPLY"_qs, ImageEditorBlendMode::multiply},         {u"SCREEN"_qs, ImageEditorBlendMode::screen},
        {u"OVERLAY"_qs, ImageEditorBlendMode::overlay},           {u"DARKEN"_qs, ImageEditorBlendMode::darken},
        {u"LIGHTEN"_qs, ImageEditorBlendMode::lighten},           {u"COLOR_DODGE"_qs, ImageEditorBlendMode::colorDodge},
        {u"COLOR_BURN"_qs, ImageEditorBlendMode::colorBurn},      {u"LINEAR_DODGE"_qs, ImageEditorBlendMode::linearDodge},
        {u"LINEAR_BURN"_qs, ImageEditorBlendMode::linearBurn},    {u"HARD_LIGHT"_qs, ImageEditorBlendMode::hardLight},
        {u"SOFT_LIGHT"_qs, ImageEditorBlendMode::softLight},      {u"DIFFERENCE"_qs, ImageEditorBlendMode::difference},
        {u"EXCLUSION"_qs, ImageEditorBlendMode::exclusion},       {u"HUE"_qs, ImageEditorBlendMode::hue},
        {u"SATURATION"_qs, ImageEditorBlendMode::saturation},     {u"COLOR"_qs, ImageEditorBlendMode::color},
        {u"LUMINOSITY"_qs, ImageEditorBlendMode::luminosity},
    };
    if (!name)
        return std::nullopt;
    const auto found = modes.find(*name);
    return found != modes.end() ? std::optional(found->second) : std::nullopt;
}


// Strokes, corners, text and export settings.

namespace {

bool isSoundLength(double value)
{
    return std::isfinite(value) && value >= 0;
}

std::optional<QString> upper(const std::optional<QString>& name)
{
    return name ? std::optional(name->toUpper()) : std::nullopt;
}

// Four finite, non-negative per-corner radii, when the list is exactly that.
std::optional<std::array<double, 4>> soundCornerRadii(const NiltFigmaNode& node)
{
    if (!node.rectangleCornerRadii || node.rectangleCornerRadii->size() != 4)
        return std::nullopt;
    const std::vector<double>& r = *node.rectangleCornerRadii;
    if (!std::ranges::all_of(r, isSoundLength))
        return std::nullopt;
    return std::array<double, 4>{r[0], r[1], r[2], r[3]};
}

template <typename Value>
std::optional<Value> mappedName(const std::optional<QString>& name,
                                std::initializer_list<std::pair<const char*, Value>> table)
{
    // The first row also stands for an absent name.
    if (!name)
        return table.begin()->second;
    for (const auto& [figma, value] : table)
        if (*name == QLatin1String(figma))
            return value;
    return std::nullopt;
}

} // namespace

std::optional<double> effectiveStrokeWeight(const NiltFigmaNode& node)
{
    if (const auto& w = node.individualStrokeWeights) {
        const std::array<double, 4> weights{w->top, w->right, w->bottom, w->left};
        if (std::ranges::all_of(weights, isSoundLength))
            return (weights[0] + weights[1] + weights[2] + weights[3]) / 4;
    }
    return node.strokeWeight;
}

std::optional<double> strokeMiterLimit(const NiltFigmaNode& node)
{
    if (upper(node.strokeJoin) != QLatin1String("MITER") || !node.strokeMiterAngle)
        return std::nullopt;
    const double angle = *node.strokeMiterAngle;
    if (!std::isfinite(angle) || !(angle > 0) || angle > 180)
        return std::nullopt;
    const double limit = 1 / std::sin(angle * M_PI / 360);
    if (!isFiniteIn(limit, ImageEditorShapeContent::minimumStrokeMiterLimit, ImageEditorShapeContent::maximumStrokeMiterLimit))
        return std::nullopt;
    return limit;
}

std::optional<double> uniformCornerRadius(const NiltFigmaNode& node)
{
    if (node.rectangleCornerRadii && !node.rectangleCornerRadii->empty()) {
        const auto radii = soundCornerRadii(node);
        if (!radii || !std::ranges::all_of(*radii, [&](double r) { return std::abs(r - (*radii)[0]) <= 0.001; }))
            return std::nullopt;
        return (*radii)[0];
    }
    if (node.cornerRadius && isSoundLength(*node.cornerRadius))
        return node.cornerRadius;
    return std::nullopt;
}

void recordStrokeIssues(const NiltFigmaNode& node, std::optional<NiltFigmaNodeTargetKind> kind,
                        std::vector<NiltFigmaNodeMappingIssue>& issues)
{
    if (!solidPaintColor(node.strokes))
        return;

    bool weightFlattened = false;
    if (const auto& w = node.individualStrokeWeights) {
        const std::array<double, 4> weights{w->top, w->right, w->bottom, w->left};
        weightFlattened = !std::ranges::all_of(weights, isSoundLength)
            || std::ranges::max(weights) - std::ranges::min(weights) > 0.001;
    }
    double cap = ImageEditorShapeContent::maximumStrokeWidth;
    const auto& box = node.absoluteBoundingBox;
    if ((kind == Kind::rectangle || kind == Kind::ellipse) && box && std::isfinite(box->width)
        && std::isfinite(box->height))
        cap = std::max(ImageEditorShapeContent::minimumStrokeWidth,
                       std::min(std::min(box->width, box->height) / 2, ImageEditorShapeContent::maximumStrokeWidth));
    const std::optional<double> weight = effectiveStrokeWeight(node);
    if (!weight || !std::isfinite(*weight) || *weight < ImageEditorShapeContent::minimumStrokeWidth || *weight > cap)
        weightFlattened = true;
    if (weightFlattened)
        issues.push_back(Issue::strokeWeightFlattened);

    const std::optional<QString> align = upper(node.strokeAlign);
    const std::optional<QString> cap_ = upper(node.strokeCap);
    const std::optional<QString> join = upper(node.strokeJoin);
    const bool dashesFlattened = node.strokeDashes && !node.strokeDashes->empty()
        && (node.strokeDashes->size() == 1
            || !std::ranges::all_of(*node.strokeDashes, [](double d) { return std::isfinite(d) && d > 0; }));
    if (!absentOrOneOf(align, {"INSIDE", "CENTER", "OUTSIDE"})
        || !absentOrOneOf(cap_, {"NONE", "ROUND", "SQUARE", "ARROW_LINES", "ARROW_EQUILATERAL", "DIAMOND_FILLED",
                                 "TRIANGLE_FILLED", "CIRCLE_FILLED"})
        || !absentOrOneOf(join, {"MITER", "ROUND", "BEVEL"})
        || (join == QLatin1String("MITER") && node.strokeMiterAngle && !strokeMiterLimit(node)) || dashesFlattened)
        issues.push_back(Issue::strokeStyleFlattened);
}

void recordCornerIssues(const NiltFigmaNode& node, std::optional<NiltFigmaNodeTargetKind> kind,
                        std::vector<NiltFigmaNodeMappingIssue>& issues)
{
    const bool hasRadiiList = node.rectangleCornerRadii && !node.rectangleCornerRadii->empty();
    const std::optional<double> uniform = uniformCornerRadius(node);
    const bool anyCornerRounded = (uniform && *uniform > 0)
        || (node.rectangleCornerRadii
            && std::ranges::any_of(*node.rectangleCornerRadii, [](double r) { return r > 0; }));
    bool flattened = (hasRadiiList && !soundCornerRadii(node))
        || (node.cornerRadius && !isSoundLength(*node.cornerRadius))
        || (node.cornerSmoothing && !isFiniteIn(*node.cornerSmoothing, 0, 1))
        || (node.cornerSmoothing && *node.cornerSmoothing > 0 && anyCornerRounded);
    if (!flattened && kind == Kind::rectangle && node.absoluteBoundingBox) {
        const double half = std::min(node.absoluteBoundingBox->width, node.absoluteBoundingBox->height) / 2;
        flattened = (uniform && *uniform > half)
            || (node.rectangleCornerRadii && std::ranges::any_of(*node.rectangleCornerRadii, [&](double r) {
                    return std::isfinite(r) && r > half;
                }));
    }
    if (flattened)
        issues.push_back(Issue::cornerRadiusFlattened);
}

std::optional<ImageEditorTextCase> editorTextCase(const std::optional<QString>& name)
{
    return mappedName<ImageEditorTextCase>(name, {{"ORIGINAL", ImageEditorTextCase::original},
                                                  {"UPPER", ImageEditorTextCase::uppercase},
                                                  {"LOWER", ImageEditorTextCase::lowercase},
                                                  {"TITLE", ImageEditorTextCase::titleCase},
                                                  {"SMALL_CAPS", ImageEditorTextCase::smallCaps}});
}

std::optional<ImageEditorTextAlignment> editorTextAlignment(const std::optional<QString>& name)
{
    return mappedName<ImageEditorTextAlignment>(name, {{"LEFT", ImageEditorTextAlignment::left},
                                                       {"CENTER", ImageEditorTextAlignment::center},
                                                       {"RIGHT", ImageEditorTextAlignment::right},
                                                       {"JUSTIFIED", ImageEditorTextAlignment::justified}});
}

std::optional<ImageEditorTextVerticalAlignment> editorTextVerticalAlignment(const std::optional<QString>& name)
{
    return mappedName<ImageEditorTextVerticalAlignment>(name, {{"TOP", ImageEditorTextVerticalAlignment::top},
                                                               {"CENTER", ImageEditorTextVerticalAlignment::center},
                                                               {"BOTTOM", ImageEditorTextVerticalAlignment::bottom}});
}

std::optional<NiltFigmaPlanTextDecoration> planTextDecoration(const std::optional<QString>& name)
{
    return mappedName<NiltFigmaPlanTextDecoration>(name, {{"NONE", NiltFigmaPlanTextDecoration::none},
                                                          {"UNDERLINE", NiltFigmaPlanTextDecoration::underline},
                                                          {"STRIKETHROUGH", NiltFigmaPlanTextDecoration::strikethrough}});
}

std::optional<double> lineHeight(const std::optional<NiltFigmaTypeStyle>& style)
{
    if (!style)
        return std::nullopt;
    if (style->lineHeightPx && isSoundLength(*style->lineHeightPx))
        return style->lineHeightPx;
    if (!style->fontSize || !std::isfinite(*style->fontSize) || !(*style->fontSize > 0))
        return std::nullopt;
    if (style->lineHeightPercentFontSize && isSoundLength(*style->lineHeightPercentFontSize))
        return *style->lineHeightPercentFontSize * *style->fontSize / 100;
    if (style->lineHeightUnit == QLatin1String("FONT_SIZE_%") && style->lineHeightPercent
        && isSoundLength(*style->lineHeightPercent))
        return *style->lineHeightPercent * *style->fontSize / 100;
    return std::nullopt;
}

FontWeightClass fontWeightClass(std::optional<double> weight)
{
    if (!weight || *weight == 400)
        return FontWeightClass::regular;
    if (*weight == 700)
        return FontWeightClass::bold;
    return FontWeightClass::notRepresentable;
}

std::optional<NiltFigmaPlanText> planText(const NiltFigmaNode& node)
{
    if (!node.characters)
        return std::nullopt;
    NiltFigmaPlanText text;
    text.characters = *node.characters;
    const NiltFigmaTypeStyle style = node.style.value_or(NiltFigmaTypeStyle{});
    text.fontFamily = style.fontFamily;
    text.fontSize = style.fontSize;
    text.fontWeight = style.fontWeight;
    if (const auto alignment = editorTextAlignment(style.textAlignHorizontal))
        text.horizontalAlignment = toString(*alignment);
    if (style.letterSpacing && std::isfinite(*style.letterSpacing))
        text.letterSpacing = std::clamp(*style.letterSpacing, ImageEditorTextContent::minimumCharacterSpacing,
                                        ImageEditorTextContent::maximumCharacterSpacing);
    text.lineHeight = lineHeight(node.style);
    text.isItalic = style.italic.value_or(false);
    text.decoration = planTextDecoration(style.textDecoration).value_or(NiltFigmaPlanTextDecoration::none);
    if (style.paragraphIndent && std::isfinite(*style.paragraphIndent))
        text.paragraphIndent = std::clamp(*style.paragraphIndent, 0.0, ImageEditorTextContent::maximumIndent);
    text.usesAutoWidthAndHeight = style.textAutoResize == QLatin1String("WIDTH_AND_HEIGHT");
    text.usesAutoHeight = style.textAutoResize == QLatin1String("HEIGHT");
    text.truncatesOverflow = style.textAutoResize == QLatin1String("TRUNCATE");
    if (style.paragraphSpacing && isSoundLength(*style.paragraphSpacing))
        text.paragraphSpacing = std::min(*style.paragraphSpacing, ImageEditorTextContent::maximumParagraphSpacing);
    text.textCase = editorTextCase(style.textCase).value_or(ImageEditorTextCase::original);
    text.verticalAlignment =
        editorTextVerticalAlignment(style.textAlignVertical).value_or(ImageEditorTextVerticalAlignment::top);
    return text;
}

void recordTextIssues(const NiltFigmaTypeStyle& style, std::vector<NiltFigmaNodeMappingIssue>& issues)
{
    const auto flag = [&](bool condition, Issue issue) {
        if (condition)
            issues.push_back(issue);
    };
    flag(style.textCase && !editorTextCase(style.textCase), Issue::textCaseFlattened);
    if (style.lineHeightPx || style.lineHeightPercent || style.lineHeightPercentFontSize || style.lineHeightUnit) {
        const std::optional<double> height = lineHeight(style);
        bool flattened = !height;
        if (height && style.fontSize && std::isfinite(*style.fontSize) && *style.fontSize > 0) {
            const double extra = *height - *style.fontSize;
            flattened = extra < 0 || extra > ImageEditorTextContent::maximumLineSpacing;
        }
        flag(flattened, Issue::textLineHeightFlattened);
    }
    flag(style.paragraphIndent && !isFiniteIn(*style.paragraphIndent, 0, ImageEditorTextContent::maximumIndent),
         Issue::textParagraphIndentFlattened);
    flag(style.paragraphSpacing
             && !isFiniteIn(*style.paragraphSpacing, 0, ImageEditorTextContent::maximumParagraphSpacing),
         Issue::textParagraphSpacingFlattened);
    flag(!absentOrOneOf(style.textAutoResize, {"NONE", "WIDTH_AND_HEIGHT", "HEIGHT", "TRUNCATE"}),
         Issue::textAutoResizeFlattened);
    flag(style.textAlignHorizontal && !editorTextAlignment(style.textAlignHorizontal),
         Issue::textHorizontalAlignmentFlattened);
    flag(style.textAlignVertical && !editorTextVerticalAlignment(style.textAlignVertical),
         Issue::textVerticalAlignmentFlattened);
    flag(style.textDecoration && !planTextDecoration(style.textDecoration), Issue::textDecorationFlattened);
    flag(style.letterSpacing
             && !isFiniteIn(*style.letterSpacing, ImageEditorTextContent::minimumCharacterSpacing,
                            ImageEditorTextContent::maximumCharacterSpacing),
         Issue::textLetterSpacingFlattened);
    flag(style.fontSize
             && !isFiniteIn(*style.fontSize, ImageEditorTextContent::minimumFontSize, ImageEditorTextContent::maximumFontSize),
         Issue::textFontSizeFlattened);
    flag(style.fontWeight && fontWeightClass(style.fontWeight) == FontWeightClass::notRepresentable,
         Issue::textFontWeightFlattened);
}

void recordDroppedLinks(const NiltFigmaNode& node, int depth, std::vector<NiltFigmaNodeMappingIssue>& issues)
{
    // Pinned to the top left is what a layer does anyway; the imported root
    // has no parent to follow.
    if (depth > 0 && node.constraints
        && (node.constraints->vertical.value_or(QStringLiteral("TOP")) != QLatin1String("TOP")
            || node.constraints->horizontal.value_or(QStringLiteral("LEFT")) != QLatin1String("LEFT")))
        issues.push_back(Issue::constraintsDropped);
    if (node.type == QLatin1String("TEXT") && node.characterStyleOverrides
        && std::ranges::any_of(*node.characterStyleOverrides, [](double style) { return style != 0; }))
        issues.push_back(Issue::textStylesFlattened);
    if (node.type == QLatin1String("INSTANCE") && node.componentId)
        issues.push_back(Issue::componentLinkDropped);
}

std::vector<ImageEditorSliceExportPreset> exportPresets(const NiltFigmaNode& node)
{
    std::vector<ImageEditorSliceExportPreset> presets;
    if (!node.exportSettings || !node.absoluteBoundingBox)
        return presets;
    const NiltFigmaRectangle& box = *node.absoluteBoundingBox;
    const QRectF frame(box.x, box.y, box.width, box.height);
    const std::size_t count = std::min(node.exportSettings->size(), ImageEditorSlice::maximumExportPresetCount);
    for (std::size_t i = 0; i < count; ++i) {
        const NiltFigmaExportSetting& setting = (*node.exportSettings)[i];
        const auto format = mappedName<ImageEditorExportFormat>(
            setting.format, {{"PNG", ImageEditorExportFormat::png}, {"JPG", ImageEditorExportFormat::jpeg},
                             {"PDF", ImageEditorExportFormat::pdf}});
        const auto constraint = mappedName<ImageEditorSliceExportConstraint>(
            setting.constraint.type, {{"SCALE", ImageEditorSliceExportConstraint::scale},
                                      {"WIDTH", ImageEditorSliceExportConstraint::width},
                                      {"HEIGHT", ImageEditorSliceExportConstraint::height}});
        if (!format || !constraint)
            continue;
        const bool pdf = *format == ImageEditorExportFormat::pdf;
        const ImageEditorSliceExportPreset preset(setting.suffix, *format,
                                                  pdf ? ImageEditorSliceExportConstraint::scale : *constraint,
                                                  pdf ? 1.0 : setting.constraint.value);
        if (preset.exportScale(frame))
            presets.push_back(preset);
    }
    return presets;
}


std::optional<NiltFigmaNodeTargetKind> targetKind(const NiltFigmaNode& node, std::vector<NiltFigmaNodeMappingIssue>& issues)
{
    const QString& type = node.type;
    if (isOneOf(type, {"SECTION", "FRAME", "GROUP"})) {
        recordPaintIssues(node, true, false, issues);
        return Kind::group;
    }
    if (isOneOf(type, {"COMPONENT", "COMPONENT_SET", "INSTANCE"})) {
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
        issues.push_back(Issue::imageAssetPending);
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
        if (!hasGeometry(node.fillGeometry) && !hasGeometry(node.strokeGeometry))
            issues.push_back(Issue::vectorGeometryMissing);
        if (type == QLatin1String("BOOLEAN_OPERATION"))
            issues.push_back(Issue::booleanOperationFlattened);
        return Kind::vector;
    }
    if (type == QLatin1String("SLICE"))
        return Kind::slice;
    issues.push_back(Issue::unsupportedNodeType);
    return std::nullopt;
}

bool flattensTransform(const NiltFigmaNode& node, std::optional<NiltFigmaNodeTargetKind> kind,
                       bool parentFlattensTransform)
{
    if (parentFlattensTransform)
        return true;
    const std::optional<NiltFigmaPlanTransform> transform =
        node.relativeTransform ? planTransform(*node.relativeTransform) : std::nullopt;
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
        if (kind != Kind::vector)
            return true;
        const double c1 = std::hypot(t.m11, t.m21);
        const double c2 = std::hypot(t.m12, t.m22);
        const double longest = std::max(c1, c2);
        if (c1 <= tolerance || c2 <= tolerance
            || std::abs(t.m11 * t.m12 + t.m21 * t.m22) > std::max(longest * longest * tolerance, tolerance))
            return true;
    }
    return node.children && !node.children->empty() && !isIdentity(t);
}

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
    item.targetKind = targetKind(node, issues);

    if (node.boundVariables)
        item.variableBindings = variableBindings(*node.boundVariables);
    if (!item.variableBindings.empty())
        issues.push_back(Issue::variableBindingPreserved);

    const NiltFigmaSizeConstraints constraints{node.minWidth, node.maxWidth, node.minHeight, node.maxHeight};
    if (!constraints.isEmpty())
        item.sizeConstraints = constraints;
    recordAutoLayoutIssues(node, context.parentStackAxis, issues);
    item.stackLayout = stackLayout(node);
    item.stackChildLayout = stackChildLayout(node, context.parentStackAxis);
    item.isStackLayoutExcluded = node.layoutPositioning == QLatin1String("ABSOLUTE");

    item.effects = planEffects(node.effects);
    if (effectsAreFlattened(node.effects))
        issues.push_back(Issue::effectsFlattened);
    if (node.blendMode) {
        if (const std::optional<ImageEditorBlendMode> mode = editorBlendMode(node.blendMode))
            item.blendMode = toString(*mode);
        else
            issues.push_back(Issue::blendModeFlattened);
    }

    if (node.absoluteBoundingBox)
        item.frame = shiftedFrame(*node.absoluteBoundingBox, context.rootOriginX, context.rootOriginY);
    else
        issues.push_back(Issue::missingBounds);

    if (node.opacity) {
        const double opacity = *node.opacity;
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
    if (const NiltFigmaNode* mask = usableMaskChild(children)) {
        item.maskFrame = shiftedFrame(*mask->absoluteBoundingBox, context.rootOriginX, context.rootOriginY);
        item.maskShape = *maskShape(*mask);
    } else {
        item.maskShape = ownShape.value_or(NiltFigmaPlanMaskShape::rectangle);
        if (std::ranges::any_of(children, [](const NiltFigmaNode& child) { return child.isMask.value_or(false); }))
            issues.push_back(Issue::maskFlattened);
    }
    item.siblingMaskFrame = context.siblingMaskFrame;
    item.siblingMaskShape = context.siblingMaskShape;

    const bool clips = node.clipsContent.value_or(false);
    item.clipsContent = clips && item.targetKind == Kind::group && node.absoluteBoundingBox;
    if (clips && !item.clipsContent)
        issues.push_back(Issue::clippingFlattened);

    if (flattensTransform(node, item.targetKind, context.parentFlattensTransform))
        issues.push_back(Issue::transformFlattened);
    if (node.relativeTransform)
        item.relativeTransform = planTransform(*node.relativeTransform);
    if (node.size)
        item.geometrySize = NiltFigmaPlanSize{std::max(node.size->width, 0.0), std::max(node.size->height, 0.0)};

    const std::vector<NiltFigmaPath> geometry = vectorGeometry(node);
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
    if (const auto radii = soundCornerRadii(node); radii && !item.cornerRadius)
        item.cornerRadii = NiltFigmaPlanCornerRadii{(*radii)[0], (*radii)[1], (*radii)[2], (*radii)[3]};
    if (node.cornerSmoothing && isFiniteIn(*node.cornerSmoothing, 0, 1))
        item.cornerSmoothing = node.cornerSmoothing;
    recordCornerIssues(node, item.targetKind, issues);

    item.text = planText(node);
    if (node.style)
        recordTextIssues(*node.style, issues);
    if (item.targetKind == Kind::text && item.frame) {
        const auto box = NiltFigmaNodeMaterializer::makeTextContent(item, QSizeF(item.frame->width, item.frame->height), 1);
        if (box && box->enlarged)
            issues.push_back(Issue::textBoxEnlarged);
    }
    recordDroppedLinks(node, context.depth, issues);

    item.exportPresets = exportPresets(node);
    if (node.exportSettings && item.exportPresets.size() < node.exportSettings->size())
        issues.push_back(Issue::exportSettingsPartiallyPreserved);
    if (isOneOf(node.type, {"SECTION", "FRAME", "GROUP", "COMPONENT", "COMPONENT_SET", "INSTANCE", "RECTANGLE",
                            "ELLIPSE", "VECTOR", "STAR", "REGULAR_POLYGON", "BOOLEAN_OPERATION"})) {
        item.linearGradientFill = linearGradient(node.fills, node.absoluteBoundingBox);
        item.radialGradientFill = radialGradient(node.fills, node.absoluteBoundingBox);
        item.diamondGradientFill = diamondGradient(node.fills, node.absoluteBoundingBox);
        item.angleGradientFill = angleGradient(node.fills, node.absoluteBoundingBox);
    }

    if (const NiltFigmaPaint* image = topImagePaint(node)) {
        item.imageReference = image->imageRef;
        item.imageScaleMode = image->scaleMode;
        if (image->imageTransform)
            item.imageTransform = planTransform(*image->imageTransform);
        if (image->scalingFactor && std::isfinite(*image->scalingFactor) && *image->scalingFactor > 0)
            item.imageScalingFactor = image->scalingFactor;
        if (image->rotation && std::isfinite(*image->rotation))
            item.imageRotation = image->rotation;
        item.imageFilters = planImageFilters(image->filters);
    }

    item.issues = sortedDistinctIssues(std::move(issues));
    if (!item.targetKind)
        item.fidelity = NiltFigmaNodeMappingFidelity::unsupported;
    else
        item.fidelity = item.issues.empty() ? NiltFigmaNodeMappingFidelity::exact : NiltFigmaNodeMappingFidelity::partial;
    return item;
}

std::expected<void, NiltFigmaNodeImportError> appendItems(const NiltFigmaNode& node, const NodeContext& context,
                                                          std::vector<NiltFigmaNodeImportItem>& items)
{
    if (items.size() >= maximumItemCount)
        return std::unexpected(NiltFigmaNodeImportError::nodeLimitExceeded);
    std::vector<Issue> scratch;
    const bool flattens = flattensTransform(node, targetKind(node, scratch), context.parentFlattensTransform);
    const std::vector<NiltFigmaNode>& children = childrenOf(node);
    const std::map<QString, NiltFigmaPlanRect> maskFrames =
        siblingMaskFrames(children, context.rootOriginX, context.rootOriginY);
    const std::optional<NiltFigmaPlanMaskShape> maskShapeOfChildren = siblingMaskShape(children);
    items.push_back(makeItem(node, context));

    NodeContext childContext;
    childContext.parentSourceID = node.id;
    childContext.parentStackAxis = stackAxis(node);
    childContext.depth = context.depth + 1;
    childContext.parentFlattensTransform = flattens;
    childContext.rootOriginX = context.rootOriginX;
    childContext.rootOriginY = context.rootOriginY;
    for (const NiltFigmaNode& child : children) {
        const auto frame = maskFrames.find(child.id);
        childContext.siblingMaskFrame = frame != maskFrames.end() ? std::optional(frame->second) : std::nullopt;
        childContext.siblingMaskShape = frame != maskFrames.end() ? maskShapeOfChildren : std::nullopt;
        if (auto appended = appendItems(child, childContext, items); !appended)
            return appended;
    }
    return {};
}

std::expected<std::vector<NiltFigmaNodeImportItem>, NiltFigmaNodeImportError> mapTree(const NiltFigmaNode& root)
{
    std::vector<NiltFigmaNodeImportItem> items;
    if (auto appended = appendItems(root, rootContext(root), items); !appended)
        return std::unexpected(appended.error());
    return items;
}

} // namespace nilt::NiltFigmaNodeImportMapper
