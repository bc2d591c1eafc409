/*
 * Turns a node's auto layout, effects and blend mode into editor values, and separately reports
 * what such a conversion loses. The converting functions are lenient: they replace unknown words
 * with defaults and pull effect numbers back within caps. The reporting functions are strict and
 * test the node's raw values, so a node can be both converted and reported. The two sides share
 * the caps and the small helpers at the top, and a limit or accepted word changed on one side has
 * to be matched on the other.
 */
#include "figma/NiltFigmaNodeImportMapper.h"
#include "figma/NiltFigmaNodeImportMapperChecks.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace nilt::NiltFigmaNodeImportMapper {

using namespace checks;

namespace {

using Issue = NiltFigmaNodeMappingIssue;
using Kind = NiltFigmaNodeTargetKind;

// Bounds are inclusive. An absent number passes because stackLayout and stackChildLayout put 0 in
// its place, but a present NaN fails.
bool absentOrIn(const std::optional<double>& value, double low, double high)
{
    return !value || isFiniteIn(*value, low, high);
}

// Returns a reference into the node, so the node must outlive it. Callers pass the stack's
// direction for the primary axis and its negation for the cross axis.
const std::optional<QString>& layoutSizing(const NiltFigmaNode& node, bool horizontal)
{
    return horizontal ? node.layoutSizingHorizontal : node.layoutSizingVertical;
}

// These caps are read by planEffects, which cuts values down to them, and by effectsAreFlattened,
// which reports values above them. Changing one here keeps both in step.
constexpr double dropShadowRadiusCap = 30, innerShadowRadiusCap = 40, blurRadiusCap = 256;
constexpr double dropShadowOffsetCap = 80, innerShadowOffsetCap = 48, spreadCap = 24;

// Matching is exact and case sensitive. Absent and unknown types both give nullopt, which
// isRepresentableEffect turns into a refusal.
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

// Both blur kinds take the default branch and share the cap of 256.
double radiusCap(NiltFigmaPlanEffectKind kind)
{
    switch (kind) {
    case NiltFigmaPlanEffectKind::dropShadow:
        return dropShadowRadiusCap;
    case NiltFigmaPlanEffectKind::innerShadow:
        return innerShadowRadiusCap;
    default:
        return blurRadiusCap;
    }
}

// Everything except a drop shadow gets the inner shadow cap, so the answer has meaning only after
// isShadow has returned true. Both callers test that first.
double offsetCap(NiltFigmaPlanEffectKind kind)
{
    return kind == NiltFigmaPlanEffectKind::dropShadow ? dropShadowOffsetCap : innerShadowOffsetCap;
}

} // namespace

// The per-direction sizing word wins when it is HUG or FIXED. Anything else, FILL and absent
// included, falls back to the axis sizing mode: FILL with AUTO gives hug, and FILL with no axis
// mode gives fixed. Comparing an empty optional with a string is simply false, so no presence test
// is needed.
ImageEditorStackSizingMode stackSizingMode(const std::optional<QString>& layoutSizing,
                                           const std::optional<QString>& axisSizingMode)
{
    if (layoutSizing == QLatin1String("HUG"))
        return ImageEditorStackSizingMode::hug;
    if (layoutSizing == QLatin1String("FIXED"))
        return ImageEditorStackSizingMode::fixed;
    return axisSizingMode == QLatin1String("AUTO") ? ImageEditorStackSizingMode::hug
                                                   : ImageEditorStackSizingMode::fixed;
}

// Nothing is validated here: an unknown alignment word becomes start, an unknown wrap word becomes
// noWrap, and an absent number becomes 0. recordAutoLayoutIssues is the function that reports such
// values.
std::optional<ImageEditorStackLayout> stackLayout(const NiltFigmaNode& node)
{
    const StackAxis axis = stackAxis(node);
    if (axis == StackAxis::none)
        return std::nullopt;
    const bool horizontal = axis == StackAxis::horizontal;
    const QString primary = node.primaryAxisAlignItems.value_or(QString());
    const QString cross = node.counterAxisAlignItems.value_or(QString());
    const auto primaryAlignment = primary == QLatin1String("CENTER") ? ImageEditorStackPrimaryAlignment::center
                                  : primary == QLatin1String("MAX")  ? ImageEditorStackPrimaryAlignment::end
                                  : primary == QLatin1String("SPACE_BETWEEN")
                                      ? ImageEditorStackPrimaryAlignment::spaceBetween
                                      : ImageEditorStackPrimaryAlignment::start;
    const auto crossAlignment = cross == QLatin1String("CENTER")     ? ImageEditorStackCrossAlignment::center
                                : cross == QLatin1String("MAX")      ? ImageEditorStackCrossAlignment::end
                                : cross == QLatin1String("BASELINE") ? ImageEditorStackCrossAlignment::baseline
                                                                     : ImageEditorStackCrossAlignment::start;
    const auto wrap =
        node.layoutWrap == QLatin1String("WRAP") ? ImageEditorStackWrapMode::wrap : ImageEditorStackWrapMode::noWrap;
    // Spreading the tracks needs a horizontal stack that wraps; otherwise the setting is dropped.
    // recordAutoLayoutIssues accepts SPACE_BETWEEN under the same condition.
    const auto trackAlignment = horizontal && wrap == ImageEditorStackWrapMode::wrap
                                        && node.counterAxisAlignContent == QLatin1String("SPACE_BETWEEN")
                                    ? ImageEditorStackCrossTrackAlignment::spaceBetween
                                    : ImageEditorStackCrossTrackAlignment::automatic;
    // Each sizing word has to be paired with the mode of its own axis. In a vertical stack the
    // primary pair is layoutSizingVertical with primaryAxisSizingMode, and the cross pair is
    // layoutSizingHorizontal with counterAxisSizingMode.
    return ImageEditorStackLayout::make(horizontal ? ImageEditorStackAxis::horizontal : ImageEditorStackAxis::vertical,
                                        node.itemSpacing.value_or(0), node.paddingTop.value_or(0),
                                        node.paddingRight.value_or(0), node.paddingBottom.value_or(0),
                                        node.paddingLeft.value_or(0), primaryAlignment, crossAlignment,
                                        stackSizingMode(layoutSizing(node, horizontal), node.primaryAxisSizingMode),
                                        stackSizingMode(layoutSizing(node, !horizontal), node.counterAxisSizingMode),
                                        wrap, node.counterAxisSpacing.value_or(0), trackAlignment);
}

// Runs three independent checks: size limits, the node as a stack, and the node as a child of a
// stack. Each may append the same issue, so one call can add it up to three times, and entries
// already in the list are left alone.
void recordAutoLayoutIssues(const NiltFigmaNode& node, StackAxis parentAxis,
                            std::vector<NiltFigmaNodeMappingIssue>& issues)
{
    // Presence alone counts, so even a minimum of 0 is reported.
    if (node.minWidth || node.maxWidth || node.minHeight || node.maxHeight)
        issues.push_back(Issue::autoLayoutFlattened);

    if (node.layoutMode && *node.layoutMode != QLatin1String("NONE")) {
        const bool horizontal = *node.layoutMode == QLatin1String("HORIZONTAL");
        const bool vertical = *node.layoutMode == QLatin1String("VERTICAL");
        const bool wraps = node.layoutWrap == QLatin1String("WRAP");
        // FILL describes a share of the parent's space, so it is accepted only when the parent is
        // itself a stack.
        const auto sizingOK = [&](const std::optional<QString>& sizing) {
            return !sizing || isOneOf(*sizing, {"FIXED", "HUG"})
                   || (*sizing == QLatin1String("FILL") && parentAxis != StackAxis::none);
        };
        // The parts joined here are facts the stack record can hold unchanged. Wrapping passes
        // only on a horizontal stack, as does BASELINE, so VERTICAL with WRAP is reported. An axis
        // sizing mode is examined only where the sizing word for that direction is absent. An
        // unknown layoutMode leaves both direction flags false and fails at the first test.
        const bool ok =
            (horizontal || vertical)
            && (!node.layoutWrap || *node.layoutWrap == QLatin1String("NO_WRAP") || (wraps && horizontal))
            && sizingOK(node.layoutSizingHorizontal) && sizingOK(node.layoutSizingVertical)
            && (layoutSizing(node, horizontal) || absentOrOneOf(node.primaryAxisSizingMode, {"FIXED", "AUTO"}))
            && (layoutSizing(node, !horizontal) || absentOrOneOf(node.counterAxisSizingMode, {"FIXED", "AUTO"}))
            && (absentOrOneOf(node.counterAxisAlignContent, {"AUTO"})
                || (node.counterAxisAlignContent == QLatin1String("SPACE_BETWEEN") && horizontal && wraps))
            && (node.counterAxisAlignItems != QLatin1String("BASELINE") || horizontal)
            && absentOrOneOf(node.primaryAxisAlignItems, {"MIN", "CENTER", "MAX", "SPACE_BETWEEN"})
            && absentOrOneOf(node.counterAxisAlignItems, {"MIN", "CENTER", "MAX", "BASELINE"})
            && absentOrIn(node.itemSpacing, ImageEditorStackLayout::minimumSpacing,
                          ImageEditorStackLayout::maximumSpacing)
            && absentOrIn(node.counterAxisSpacing, 0, ImageEditorStackLayout::maximumCounterSpacing)
            && absentOrIn(node.paddingLeft, 0, ImageEditorStackLayout::maximumPadding)
            && absentOrIn(node.paddingRight, 0, ImageEditorStackLayout::maximumPadding)
            && absentOrIn(node.paddingTop, 0, ImageEditorStackLayout::maximumPadding)
            && absentOrIn(node.paddingBottom, 0, ImageEditorStackLayout::maximumPadding);
        if (!ok)
            issues.push_back(Issue::autoLayoutFlattened);
    }

    // Directions now follow the parent and not the node: in a horizontal parent, the primary word
    // is the horizontal one even when the node stacks its own children vertically.
    if (parentAxis != StackAxis::none) {
        const bool horizontalParent = parentAxis == StackAxis::horizontal;
        const auto& primary = layoutSizing(node, horizontalParent);
        const auto& cross = layoutSizing(node, !horizontalParent);
        // layoutGrow and layoutAlign are checked only when the sizing word for their direction is
        // absent, because a FIXED, HUG or FILL word settles grow or stretch in stackChildLayout.
        const bool ok = absentOrOneOf(node.layoutSizingHorizontal, {"FIXED", "HUG", "FILL"})
                        && absentOrOneOf(node.layoutSizingVertical, {"FIXED", "HUG", "FILL"})
                        && (primary || absentOrIn(node.layoutGrow, 0, ImageEditorStackChildLayout::maximumGrow))
                        && (cross || absentOrOneOf(node.layoutAlign, {"INHERIT", "STRETCH"}))
                        && absentOrOneOf(node.layoutPositioning, {"AUTO", "ABSOLUTE"});
        if (!ok)
            issues.push_back(Issue::autoLayoutFlattened);
    }
}

// Starts from layoutGrow and layoutAlign, then lets the sizing words override them when the parent
// is a stack. With no stack parent the two starting values stand as they are. Returns nullopt when
// the child neither grows nor stretches, so a plain child carries no record.
std::optional<ImageEditorStackChildLayout> stackChildLayout(const NiltFigmaNode& node, StackAxis parentAxis)
{
    double grow = node.layoutGrow.value_or(0);
    bool stretch = node.layoutAlign == QLatin1String("STRETCH");
    if (parentAxis != StackAxis::none) {
        const bool horizontalParent = parentAxis == StackAxis::horizontal;
        const auto& primary = layoutSizing(node, horizontalParent);
        const auto& cross = layoutSizing(node, !horizontalParent);
        // FILL guarantees a grow of at least 1: an absent or 0.5 grow becomes 1, while 3 stays 3.
        // FIXED and HUG cancel any grow, and an absent or unknown word leaves it alone.
        if (primary == QLatin1String("FILL"))
            grow = std::max(grow, 1.0);
        else if (primary && isOneOf(*primary, {"FIXED", "HUG"}))
            grow = 0;
        if (cross == QLatin1String("FILL"))
            stretch = true;
        else if (cross && isOneOf(*cross, {"FIXED", "HUG"}))
            stretch = false;
    }
    // Written as a negated comparison so that a NaN grow counts as no grow, just like zero or a
    // negative number.
    if (!(grow > 0) && !stretch)
        return std::nullopt;
    return ImageEditorStackChildLayout::make(grow, stretch);
}

// Gate for planEffects and effectsAreFlattened, which read kind, radius, color and offset without
// further presence tests once this returns true. A field may become optional for them only if it
// is also tested there. An absent visible flag means visible, and an absent alpha means 1.
bool isRepresentableEffect(const NiltFigmaEffect& effect)
{
    const std::optional<NiltFigmaPlanEffectKind> kind = effectKind(effect.type);
    if (!effect.visible.value_or(true) || !kind || !effect.radius || !std::isfinite(*effect.radius)
        || *effect.radius < 0)
        return false;
    // A blur needs only its kind and radius, so color, offset and spread are not looked at.
    if (!isShadow(*kind))
        return true;
    return effect.color && std::isfinite(effect.color->r) && std::isfinite(effect.color->g)
           && std::isfinite(effect.color->b) && std::isfinite(effect.color->a.value_or(1)) && effect.offset
           && std::isfinite(effect.offset->x) && std::isfinite(effect.offset->y)
           && (!effect.spread || std::isfinite(*effect.spread));
}

// Keeps the representable effects in list order, with their numbers forced into range. An absent
// list and a list with nothing usable both give an empty result.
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
            // Scaling both parts by the same factor shortens the shadow offset without turning it.
            // A drop shadow at 96, 72 has length 120 against a cap of 80, so the factor is 2/3 and
            // the offset becomes 64, 48. A zero offset never enters this branch, so there is no
            // division by zero.
            if (length > cap) {
                x *= cap / length;
                y *= cap / length;
            }
            plan.offsetX = x;
            plan.offsetY = y;
            const NiltFigmaColor& c = *effect.color;
            // The gate has already ruled out NaN, which clamp would let through.
            plan.color = {std::clamp(c.r, 0.0, 1.0), std::clamp(c.g, 0.0, 1.0), std::clamp(c.b, 0.0, 1.0),
                          std::clamp(c.a.value_or(1), 0.0, 1.0)};
            // A negative spread is raised to 0 and a larger one is cut to 24.
            plan.spread = std::clamp(effect.spread.value_or(0), 0.0, spreadCap);
        } else {
            plan.color = {0, 0, 0, 0};
        }
        // The last effect of a kind wins, at its own place in the list.
        std::erase_if(planned, [&](const NiltFigmaPlanEffect& kept) { return kept.kind == plan.kind; });
        // For drop shadow A, layer blur, drop shadow B, the arrival of B removes A and the result
        // is layer blur, B. The result therefore holds at most one entry for each kind.
        planned.push_back(plan);
    }
    return planned;
}

// Strict counterpart of planEffects: true as soon as one effect would be skipped, clamped or
// merged, or uses a blend mode or show-behind setting that the plan is not given. An absent or
// empty list loses nothing.
bool effectsAreFlattened(const std::optional<std::vector<NiltFigmaEffect>>& effects)
{
    if (!effects)
        return false;
    std::set<NiltFigmaPlanEffectKind> visibleKinds;
    for (const NiltFigmaEffect& effect : *effects) {
        if (!isRepresentableEffect(effect))
            return true;
        const NiltFigmaPlanEffectKind kind = *effectKind(effect.type);
        // The radius is capped for blurs as well as shadows: a layer blur of 300 is reported here
        // and planned as 256.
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
        // Only an explicit false matches; an absent flag compares unequal to false and passes.
        if (kind == NiltFigmaPlanEffectKind::dropShadow && effect.showShadowBehindNode == false)
            return true;
        // Only visible effects reach here: a hidden one already failed above.
        if (!visibleKinds.insert(kind).second)
            return true;
    }
    return false;
}

// Names must match exactly. An absent name and an unknown one both give nullopt, so a caller that
// must tell them apart has to test the name itself. The table is static, so it is built on the
// first call and shared by later ones.
std::optional<ImageEditorBlendMode> editorBlendMode(const std::optional<QString>& name)
{
    static const std::map<QString, ImageEditorBlendMode> modes{
        {u"PASS_THROUGH"_qs, ImageEditorBlendMode::passThrough},
        {u"NORMAL"_qs, ImageEditorBlendMode::normal},
        {u"MULTIPLY"_qs, ImageEditorBlendMode::multiply},
        {u"SCREEN"_qs, ImageEditorBlendMode::screen},
        {u"OVERLAY"_qs, ImageEditorBlendMode::overlay},
        {u"DARKEN"_qs, ImageEditorBlendMode::darken},
        {u"LIGHTEN"_qs, ImageEditorBlendMode::lighten},
        {u"COLOR_DODGE"_qs, ImageEditorBlendMode::colorDodge},
        {u"COLOR_BURN"_qs, ImageEditorBlendMode::colorBurn},
        {u"LINEAR_DODGE"_qs, ImageEditorBlendMode::linearDodge},
        {u"LINEAR_BURN"_qs, ImageEditorBlendMode::linearBurn},
        {u"HARD_LIGHT"_qs, ImageEditorBlendMode::hardLight},
        {u"SOFT_LIGHT"_qs, ImageEditorBlendMode::softLight},
        {u"DIFFERENCE"_qs, ImageEditorBlendMode::difference},
        {u"EXCLUSION"_qs, ImageEditorBlendMode::exclusion},
        {u"HUE"_qs, ImageEditorBlendMode::hue},
        {u"SATURATION"_qs, ImageEditorBlendMode::saturation},
        {u"COLOR"_qs, ImageEditorBlendMode::color},
        {u"LUMINOSITY"_qs, ImageEditorBlendMode::luminosity},
    };
    if (!name)
        return std::nullopt;
    const auto found = modes.find(*name);
    return found != modes.end() ? std::optional(found->second) : std::nullopt;
}

} // namespace nilt::NiltFigmaNodeImportMapper
