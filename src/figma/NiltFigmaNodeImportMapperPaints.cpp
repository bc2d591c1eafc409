/*
 * Converts a node's fills into solid colors and gradient records, and reports paints that cannot
 * be carried over exactly. A gradient goes from the topmost visible paint of its type, through its
 * handles measured in points and its cleaned-up stops, to one of four builders that work out
 * angle, scale and center. The builders repair or clamp what they can, whereas the check behind
 * recordPaintIssues refuses values that would need it and then runs the builder to see that a
 * record results. The limits and formulas on the two sides have to stay equal.
 */
#include "figma/NiltFigmaNodeImportMapper.h"
#include "figma/NiltFigmaNodeImportMapperChecks.h"

#include <algorithm>
#include <cmath>

namespace nilt::NiltFigmaNodeImportMapper {

using namespace checks;

namespace {

using Issue = NiltFigmaNodeMappingIssue;

// Applied both by fitsGradientRules and by resolveGradientStops, so a gradient with 17 stops is
// reported and also yields no record.
constexpr std::size_t maximumGradientStops = 16;
// Measured in points. Handles shorter than this have no usable direction or radius.
constexpr double degenerateHandleLength = 0.001;

bool isVisiblePaint(const NiltFigmaPaint& paint) { return paint.visible.value_or(true); }

// The pointers refer to the caller's list, so they hold only while that list is alive and
// unchanged. An absent list gives an empty result.
std::vector<const NiltFigmaPaint*> visiblePaints(const std::optional<std::vector<NiltFigmaPaint>>& paints)
{
    std::vector<const NiltFigmaPaint*> visible;
    if (paints)
        for (const NiltFigmaPaint& paint : *paints)
            if (isVisiblePaint(paint))
                visible.push_back(&paint);
    return visible;
}

// Refuses out-of-range channels, where stopColor repairs them. An absent alpha counts as 1.
bool isUnitColor(const NiltFigmaColor& color)
{
    return isUnit(color.r) && isUnit(color.g) && isUnit(color.b) && isUnit(color.a.value_or(1));
}

// The finite test has to come first because clamp hands NaN back unchanged.
double clampedUnit(double value, double fallback)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : fallback;
}

// A channel that is not finite becomes 0, but such an alpha becomes 1, so a damaged stop turns
// dark and not invisible.
NiltFigmaPlanColor stopColor(const NiltFigmaColor& color)
{
    return {clampedUnit(color.r, 0), clampedUnit(color.g, 0), clampedUnit(color.b, 0),
            clampedUnit(color.a.value_or(1), 1)};
}

// Centers are fractions of the box, so this allows four box sizes beyond either edge.
// fitsGradientRules reports centers outside the same range.
double clampedCenter(double value) { return std::clamp(value, -4.0, 5.0); }

// The handles measured in points from h0: d1, d2 and their lengths.
struct Handles {
    // These two stay as fractions of the box, since the builders take the gradient's center from
    // them.
    NiltFigmaVector h0, h1;
    double d1x = 0, d1y = 0, d2x = 0, d2y = 0, r1 = 0, r2 = 0, width = 0, height = 0;
};

// Gives nullopt unless the box has a positive finite size and there are exactly three finite
// handles. The differences are scaled by width and height because fractions of a box that is not
// square would distort lengths and angles. In a 200 by 100 box, handles at (0.5, 0.5), (1, 0.5)
// and (0.5, 1) give d1 = (100, 0) and d2 = (0, 50), so r1 is 100 and r2 is 50.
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
    // The two lengths may differ by 0.1 percent of the larger: 100 and 100.05 pass, 100 and 100.2
    // do not. The last test bounds the cosine between the handles by 0.001. It ignores which side
    // the second handle lies on, so angleGradient tests that itself.
    return std::isfinite(h.r1) && std::isfinite(h.r2) && h.r1 >= degenerateHandleLength
           && h.r2 >= degenerateHandleLength && std::abs(h.r1 - h.r2) <= 0.001 * std::max(h.r1, h.r2)
           && std::abs(h.d1x * h.d2x + h.d1y * h.d2y) <= 0.001 * h.r1 * h.r2;
}

double degrees(double radians) { return radians * 180 / M_PI; }

// Searches from the back, so of two visible fills of one type the later in the list is returned.
// The pointer refers into that list; null means there is no match.
const NiltFigmaPaint* topVisibleOfType(const std::optional<std::vector<NiltFigmaPaint>>& fills, const char* type)
{
    if (fills)
        for (auto it = fills->rbegin(); it != fills->rend(); ++it)
            if (isVisiblePaint(*it) && it->type == QLatin1String(type))
                return &*it;
    return nullptr;
}

// Mean radius over half the box diagonal, held between 0.25 and 4. In an 80 by 60 box half the
// diagonal is 50, so a radius of 25 gives 0.5.
std::optional<double> roundScale(const Handles& h)
{
    const double scale = ((h.r1 + h.r2) / 2) / std::hypot(h.width / 2, h.height / 2);
    return std::isfinite(scale) ? std::optional(std::clamp(scale, 0.25, 4.0)) : std::nullopt;
}

// The first visible fill of `type` with its handles and stops, when both
// can be read.
struct GradientPaint {
    Handles h;
    ResolvedGradientStops stops;
};

// Handles and stops come from the same paint. If either cannot be read the result is nullopt, and
// a lower fill of the type is not tried instead.
std::optional<GradientPaint> gradientPaint(const std::optional<std::vector<NiltFigmaPaint>>& fills,
                                           const std::optional<NiltFigmaRectangle>& bounds, const char* type)
{
    const NiltFigmaPaint* paint = topVisibleOfType(fills, type);
    if (!paint)
        return std::nullopt;
    std::optional<Handles> h = handlesOf(*paint, bounds);
    std::optional<ResolvedGradientStops> stops = resolveGradientStops(*paint);
    if (!h || !stops)
        return std::nullopt;
    return GradientPaint{*h, std::move(*stops)};
}

// The center is clamped here for all the builders, but angle, in degrees, and scale are taken as
// given, so callers must bound the scale first.
NiltFigmaPlanGradient plannedGradient(const ResolvedGradientStops& stops, double angle, double scale, double centerX,
                                      double centerY)
{
    return {stops.startColor,       stops.endColor,         angle,         scale,
            clampedCenter(centerX), clampedCenter(centerY), stops.opacity, stops.colorStops};
}

// Checks that a gradient's values would pass through the builders unclamped. True is not a full
// approval: handles that are degenerate or cannot be measured against the box also return true
// here, and are left for buildsGradientRecord to refuse. paintsAreRepresentable therefore needs
// both.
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
        // Equal neighboring positions are allowed; only a step backwards fails.
        if (i > 0 && stops[i].position < stops[i - 1].position)
            return false;
    }
    // resolveGradientStops moves the end stops to exactly 0 and 1, so a gradient starting at 0.1
    // would change and is refused.
    if (std::abs(stops.front().position) > 0.001 || std::abs(stops.back().position - 1) > 0.001)
        return false;
    if (!paint.gradientHandlePositions || paint.gradientHandlePositions->size() != 3)
        return false;
    const std::vector<NiltFigmaVector>& h = *paint.gradientHandlePositions;
    if (!std::ranges::all_of(h, [](const NiltFigmaVector& p) { return std::isfinite(p.x) && std::isfinite(p.y); }))
        return false;
    // A linear gradient is centered midway between its first two handles, the other types on the
    // first handle. The builders use the same points.
    const bool linear = paint.type == QLatin1String("GRADIENT_LINEAR");
    const double cx = linear ? (h[0].x + h[1].x) / 2 : h[0].x;
    const double cy = linear ? (h[0].y + h[1].y) / 2 : h[0].y;
    if (cx < -4 || cx > 5 || cy < -4 || cy > 5)
        return false;

    const std::optional<Handles> handles = handlesOf(paint, bounds);
    // angleGradient uses a fixed scale of 1, so an angular fill has no ratio to test.
    if (!handles || paint.type == QLatin1String("GRADIENT_ANGULAR"))
        return true;
    double ratio = 0;
    if (linear) {
        if (!std::isfinite(handles->r1) || handles->r1 <= degenerateHandleLength)
            return true;
        // The divisor is the extent of the box along the gradient's direction. In a 200 by 100 box
        // with d1 = (100, 0), theta is 0 and the ratio is 100 / 200 = 0.5.
        const double theta = std::atan2(handles->d1y, handles->d1x);
        ratio =
            handles->r1 / (handles->height * std::abs(std::sin(theta)) + handles->width * std::abs(std::cos(theta)));
    } else {
        if (!std::isfinite(handles->r1) || !std::isfinite(handles->r2) || handles->r1 < degenerateHandleLength
            || handles->r2 < degenerateHandleLength)
            return true;
        ratio = ((handles->r1 + handles->r2) / 2) / std::hypot(handles->width / 2, handles->height / 2);
    }
    // A ratio that is not finite passes here because the builder returns nothing for it. A finite
    // one must lie where the builders' clamp leaves it alone.
    return !std::isfinite(ratio) || (ratio >= 0.25 && ratio <= 4);
}

// Runs the real builder and keeps only whether it succeeded, which catches geometry such as
// handles that are not round. A type other than the first three named goes to angleGradient, so
// the caller has to filter types beforehand.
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
    // Opacity has to be exactly 1; even 0.99 is refused.
    if (!paint.imageRef || paint.imageRef->isEmpty() || paint.opacity.value_or(1) != 1)
        return false;
    // An absent scale mode is treated as FILL.
    if (!supportedImageScaleModes().contains(paint.scaleMode.value_or(QStringLiteral("FILL"))))
        return false;
    if (paint.imageTransform && !planTransform(*paint.imageTransform))
        return false;
    if (paint.scalingFactor && !(std::isfinite(*paint.scalingFactor) && *paint.scalingFactor > 0))
        return false;
    // Only quarter turns pass: 270 gives 3 and -90 gives -1, while 45 gives 0.5 and fails. The
    // small tolerance absorbs rounding in the stored angle.
    if (paint.rotation) {
        const double quarters = *paint.rotation / 90;
        if (!std::isfinite(quarters) || std::abs(quarters - std::round(quarters)) > 1e-6)
            return false;
    }
    // With no filter set the list is empty and the test passes.
    if (paint.filters && !std::ranges::all_of(presentFilterValues(*paint.filters), [](double value) {
            return std::isfinite(value) && std::abs(value) <= 1;
        }))
        return false;
    // An image paint that also carries a color or gradient data is refused.
    return !paint.color && !paint.gradientHandlePositions && !paint.gradientStops;
}

// True only if the node's fills and strokes fit one fill and one solid stroke without loss. The
// two flags let a caller rule out gradients or images altogether.
bool paintsAreRepresentable(const NiltFigmaNode& node, bool gradientsAllowed, bool imagesAllowed)
{
    const auto hasHidden = [](const std::optional<std::vector<NiltFigmaPaint>>& paints) {
        return paints && std::ranges::any_of(*paints, [](const NiltFigmaPaint& p) { return p.visible == false; });
    };
    // A hidden paint is reported although the conversions skip it, since it would be lost. An
    // absent visible flag is not a hidden paint.
    if (hasHidden(node.fills) || hasHidden(node.strokes))
        return false;
    const std::vector<const NiltFigmaPaint*> fills = visiblePaints(node.fills);
    const std::vector<const NiltFigmaPaint*> strokes = visiblePaints(node.strokes);
    if (fills.size() > 1)
        return false;
    // Blend mode and solid color rules hold for fills and strokes alike; the type rules that
    // follow differ.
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
    // An image fill allows no visible stroke at all, whereas other fills allow a single solid one.
    if (hasImageFill)
        return strokes.empty();
    return strokes.size() <= 1
           && std::ranges::all_of(strokes, [](const NiltFigmaPaint* p) { return p->type == QLatin1String("SOLID"); });
}

} // namespace

void recordPaintIssues(const NiltFigmaNode& node, bool gradientsAllowed, bool imagesAllowed,
                       std::vector<NiltFigmaNodeMappingIssue>& issues)
{
    if (!paintsAreRepresentable(node, gradientsAllowed, imagesAllowed))
        issues.push_back(NiltFigmaNodeMappingIssue::unsupportedPaint);
}

// Flattens all visible solid paints into one color; other paint types are left out of the mix. The
// result is nullopt only when no visible solid has a color, so fully transparent paints still give
// a color with alpha 0.
std::optional<NiltFigmaPlanColor> solidPaintColor(const std::optional<std::vector<NiltFigmaPaint>>& paints)
{
    std::vector<const NiltFigmaPaint*> solids;
    // The collected pointers refer to the paints argument, so they outlive the temporary list
    // being looped over.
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
        // Coverage is color alpha times paint opacity. For opaque red with blue at opacity 0.5 on
        // top, the second round has coverage 0.5, under 0.5 and total 1, giving red 0.5, blue 0.5
        // and alpha 1.
        const double coverage = clampedUnit(color.a.value_or(1), 1) * clampedUnit(paint->opacity.value_or(1), 1);
        const double under = alpha * (1 - coverage);
        const double total = coverage + under;
        // Dividing by total keeps the stored color free of alpha, and the guard avoids dividing by
        // zero while nothing has been covered yet.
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

// Refuses lists that are too short, too long, out of order or hold a position that is not finite,
// and repairs the rest. It is more lenient than fitsGradientRules, which also reports the values
// repaired here.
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
        // The ends are pinned and inner stops clamped: 0.1, 0.5, 0.9 becomes 0, 0.5, 1. As the
        // input is sorted, the result stays in order.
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

// Only the first two handles shape the result, although handlesOf still demands three.
std::optional<NiltFigmaPlanGradient> linearGradient(const std::optional<std::vector<NiltFigmaPaint>>& fills,
                                                    const std::optional<NiltFigmaRectangle>& bounds)
{
    const std::optional<GradientPaint> paint = gradientPaint(fills, bounds, "GRADIENT_LINEAR");
    if (!paint || !std::isfinite(paint->h.r1) || !(paint->h.r1 > degenerateHandleLength))
        return std::nullopt;
    const Handles& h = paint->h;
    const double radians = std::atan2(h.d1y, h.d1x);
    const double angle = degrees(radians);
    // In a 100 by 100 box with handles (0, 0) and (1, 1), the angle is 45 degrees, and length and
    // extent are both about 141.42, so the scale is 1. fitsGradientRules repeats this formula and
    // has to change along with it.
    const double scale = h.r1 / (h.height * std::abs(std::sin(radians)) + h.width * std::abs(std::cos(radians)));
    if (!std::isfinite(angle) || !std::isfinite(scale))
        return std::nullopt;
    return plannedGradient(paint->stops, angle, std::clamp(scale, 0.25, 4.0), (h.h0.x + h.h1.x) / 2,
                           (h.h0.y + h.h1.y) / 2);
}

std::optional<NiltFigmaPlanGradient> radialGradient(const std::optional<std::vector<NiltFigmaPaint>>& fills,
                                                    const std::optional<NiltFigmaRectangle>& bounds)
{
    const std::optional<GradientPaint> paint = gradientPaint(fills, bounds, "GRADIENT_RADIAL");
    if (!paint || !isRoundFrame(paint->h))
        return std::nullopt;
    const std::optional<double> scale = roundScale(paint->h);
    if (!scale)
        return std::nullopt;
    // The angle is 0 because a circle looks the same however it is turned.
    return plannedGradient(paint->stops, 0, *scale, paint->h.h0.x, paint->h.h0.y);
}

// Like the radial builder, but a diamond has corners, so the direction of the first handle is kept
// as its angle.
std::optional<NiltFigmaPlanGradient> diamondGradient(const std::optional<std::vector<NiltFigmaPaint>>& fills,
                                                     const std::optional<NiltFigmaRectangle>& bounds)
{
    const std::optional<GradientPaint> paint = gradientPaint(fills, bounds, "GRADIENT_DIAMOND");
    if (!paint || !isRoundFrame(paint->h))
        return std::nullopt;
    const std::optional<double> scale = roundScale(paint->h);
    const double angle = degrees(std::atan2(paint->h.d1y, paint->h.d1x));
    if (!scale || !std::isfinite(angle))
        return std::nullopt;
    return plannedGradient(paint->stops, angle, *scale, paint->h.h0.x, paint->h.h0.y);
}

// Requires the second handle on the positive side of the first, which the cross product tests: d1
// = (50, 0) with d2 = (0, 50) gives 2500 and passes, while d2 = (0, -50) gives -2500 and returns
// nullopt. The handle length must be valid but does not affect the result, as the scale is 1.
std::optional<NiltFigmaPlanGradient> angleGradient(const std::optional<std::vector<NiltFigmaPaint>>& fills,
                                                   const std::optional<NiltFigmaRectangle>& bounds)
{
    const std::optional<GradientPaint> paint = gradientPaint(fills, bounds, "GRADIENT_ANGULAR");
    if (!paint || !isRoundFrame(paint->h))
        return std::nullopt;
    const Handles& h = paint->h;
    const double angle = degrees(std::atan2(h.d1y, h.d1x));
    // A mirrored handle frame would turn the sweep the other way.
    if (!(h.d1x * h.d2y - h.d1y * h.d2x > 0) || !std::isfinite(angle))
        return std::nullopt;
    return plannedGradient(paint->stops, angle, 1, h.h0.x, h.h0.y);
}

// Returns only the filters that are set, in a fixed order, without saying which is which. That is
// enough for the range test in isRepresentableImage.
std::vector<double> presentFilterValues(const NiltFigmaImageFilters& filters)
{
    std::vector<double> values;
    for (const std::optional<double>& value : {filters.exposure, filters.contrast, filters.saturation,
                                               filters.temperature, filters.tint, filters.highlights, filters.shadows})
        if (value)
            values.push_back(*value);
    return values;
}

} // namespace nilt::NiltFigmaNodeImportMapper
