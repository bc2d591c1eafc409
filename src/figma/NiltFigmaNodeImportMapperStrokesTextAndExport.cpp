/*
 * Turns the stroke, corner, text, link and export fields of a Figma node into values the editor
 * can hold, and notes where the result differs from the design. The value functions return an
 * empty optional, or skip an entry, when a field can't be expressed. The record functions call
 * those same value functions, so an issue is judged by the rules that produce the value. They
 * append to the caller's list without sorting it or removing duplicates, which
 * sortedDistinctIssues does later. Stroke names are upper-cased before comparison, while text and
 * export names must match exactly.
 */
#include "figma/NiltFigmaNodeImportMapper.h"
#include "figma/NiltFigmaNodeImportMapperChecks.h"

#include "document/ImageEditorShapeContent.h"
#include "document/ImageEditorSlice.h"
#include "document/ImageEditorTextContent.h"

#include <algorithm>
#include <cmath>

namespace nilt::NiltFigmaNodeImportMapper {

using namespace checks;

namespace {

using Issue = NiltFigmaNodeMappingIssue;
using Kind = NiltFigmaNodeTargetKind;

// An absent name stays absent, and an empty optional equals no literal, so a test such as join ==
// "MITER" is simply false for it.
std::optional<QString> upper(const std::optional<QString>& name)
{
    return name ? std::optional(name->toUpper()) : std::nullopt;
}

// Looks a name up in a small table by exact, case-sensitive match. The table needs at least one
// row, because an absent name dereferences its beginning.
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
    // An unknown name gives an empty result instead of the first row, which lets the record
    // functions tell "not set" from "not supported".
    return std::nullopt;
}

} // namespace

// Reduces four side weights to the single one a stroke can have, by averaging them: sides 1, 1, 1
// and 5 give 2. One unsound side discards the whole set in favour of strokeWeight. That fallback
// is returned unchecked, so it may be absent or not finite, and recordStrokeIssues tests for both.
std::optional<double> effectiveStrokeWeight(const NiltFigmaNode& node)
{
    if (const auto& w = node.individualStrokeWeights) {
        const std::array<double, 4> weights{w->top, w->right, w->bottom, w->left};
        if (std::ranges::all_of(weights, isSoundLength))
            return (weights[0] + weights[1] + weights[2] + weights[3]) / 4;
    }
    return node.strokeWeight;
}

// Converts the miter angle in degrees into the ratio used as a miter limit, 1 / sin(angle / 2).
// Other joins and a missing angle have no limit.
std::optional<double> strokeMiterLimit(const NiltFigmaNode& node)
{
    if (upper(node.strokeJoin) != QLatin1String("MITER") || !node.strokeMiterAngle)
        return std::nullopt;
    const double angle = *node.strokeMiterAngle;
    // Zero must be refused because its sine would be the divisor below. The negated comparison
    // refuses negative angles along with it.
    if (!std::isfinite(angle) || !(angle > 0) || angle > 180)
        return std::nullopt;
    // Multiplying by pi / 360 halves the angle and converts it to radians in one step. An angle of
    // 60 gives 1 / sin(30 degrees) = 2, and 180 gives 1. The smaller the angle, the larger the
    // limit.
    const double limit = 1 / std::sin(angle * M_PI / 360);
    // A limit outside the editor's range is dropped, not clamped. recordStrokeIssues relies on the
    // empty result to report the stroke style.
    if (!isFiniteIn(limit, ImageEditorShapeContent::minimumStrokeMiterLimit,
                    ImageEditorShapeContent::maximumStrokeMiterLimit))
        return std::nullopt;
    return limit;
}

// A non-empty radii list takes precedence over cornerRadius, even when the list turns out to be
// mixed or unsound. Radii 8, 8, 8 and 8.0005 count as 8, since each is within 0.001 of the first,
// while 8, 8, 0 and 0 give nothing.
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

// Reports what a stroke loses, with at most one issue for its weight and one for its style.
// Without a solid stroke colour nothing is reported, whatever the other stroke fields say.
void recordStrokeIssues(const NiltFigmaNode& node, std::optional<NiltFigmaNodeTargetKind> kind,
                        std::vector<NiltFigmaNodeMappingIssue>& issues)
{
    if (!solidPaintColor(node.strokes))
        return;

    bool weightFlattened = false;
    if (const auto& w = node.individualStrokeWeights) {
        const std::array<double, 4> weights{w->top, w->right, w->bottom, w->left};
        // The spread is measured only once all four sides are sound. Sides 2, 2, 2 and 2 pass,
        // while 1, 1, 1 and 5 are flagged because only their average survives.
        weightFlattened = !std::ranges::all_of(weights, isSoundLength)
                          || std::ranges::max(weights) - std::ranges::min(weights) > 0.001;
    }
    double cap = ImageEditorShapeContent::maximumStrokeWidth;
    const auto& box = node.absoluteBoundingBox;
    // On a rectangle or ellipse the stroke may be no wider than half the shorter side. A 20 by 100
    // box caps it at 10, if the editor's own limits allow that. The outer max keeps the cap from
    // falling below the minimum width when the box is tiny or has no extent.
    if ((kind == Kind::rectangle || kind == Kind::ellipse) && box && std::isfinite(box->width)
        && std::isfinite(box->height))
        cap = std::max(ImageEditorShapeContent::minimumStrokeWidth,
                       std::min(std::min(box->width, box->height) / 2, ImageEditorShapeContent::maximumStrokeWidth));
    const std::optional<double> weight = effectiveStrokeWeight(node);
    // A missing weight counts as flattened too. Sharing one flag with the side check keeps the
    // issue from being pushed twice.
    if (!weight || !std::isfinite(*weight) || *weight < ImageEditorShapeContent::minimumStrokeWidth || *weight > cap)
        weightFlattened = true;
    if (weightFlattened)
        issues.push_back(Issue::strokeWeightFlattened);

    const std::optional<QString> align = upper(node.strokeAlign);
    const std::optional<QString> cap_ = upper(node.strokeCap);
    const std::optional<QString> join = upper(node.strokeJoin);
    // An empty dash list means no dashes and is fine. A pattern of one entry is flagged, as is one
    // with an entry that is zero, negative or not finite: 4, 2 passes, but 4 alone or 4, 0 does
    // not.
    const bool dashesFlattened =
        node.strokeDashes && !node.strokeDashes->empty()
        && (node.strokeDashes->size() == 1
            || !std::ranges::all_of(*node.strokeDashes, [](double d) { return std::isfinite(d) && d > 0; }));
    // A miter join is reported only when it carries an angle that strokeMiterLimit can't turn into
    // a limit. A miter join without an angle is accepted.
    if (!absentOrOneOf(align, {"INSIDE", "CENTER", "OUTSIDE"})
        || !absentOrOneOf(cap_, {"NONE", "ROUND", "SQUARE", "ARROW_LINES", "ARROW_EQUILATERAL", "DIAMOND_FILLED",
                                 "TRIANGLE_FILLED", "CIRCLE_FILLED"})
        || !absentOrOneOf(join, {"MITER", "ROUND", "BEVEL"})
        || (join == QLatin1String("MITER") && node.strokeMiterAngle && !strokeMiterLimit(node)) || dashesFlattened)
        issues.push_back(Issue::strokeStyleFlattened);
}

// Reports at most one corner issue, however many of the conditions below hold.
void recordCornerIssues(const NiltFigmaNode& node, std::optional<NiltFigmaNodeTargetKind> kind,
                        std::vector<NiltFigmaNodeMappingIssue>& issues)
{
    const bool hasRadiiList = node.rectangleCornerRadii && !node.rectangleCornerRadii->empty();
    const std::optional<double> uniform = uniformCornerRadius(node);
    // uniformCornerRadius gives nothing for mixed radii, so the list is searched as well. Without
    // that, radii 8, 8, 0 and 0 would not count as rounded.
    const bool anyCornerRounded =
        (uniform && *uniform > 0)
        || (node.rectangleCornerRadii
            && std::ranges::any_of(*node.rectangleCornerRadii, [](double r) { return r > 0; }));
    // Smoothing from 0 to 1 is a loss only where there is a rounded corner to smooth: 0.6 on
    // square corners is not reported. Smoothing outside that range is reported either way.
    bool flattened = (hasRadiiList && !soundCornerRadii(node))
                     || (node.cornerRadius && !isSoundLength(*node.cornerRadius))
                     || (node.cornerSmoothing && !isFiniteIn(*node.cornerSmoothing, 0, 1))
                     || (node.cornerSmoothing && *node.cornerSmoothing > 0 && anyCornerRounded);
    // Only a rectangle limits its radii to half its shorter side. In a 40 by 20 box the half is
    // 10, so a radius of 10 passes and 12 is flagged. The list is tested separately because mixed
    // radii have no uniform value.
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

// An absent name reads as original. An unknown one is empty here, so planText falls back to
// original and recordTextIssues reports it.
std::optional<ImageEditorTextCase> editorTextCase(const std::optional<QString>& name)
{
    return mappedName<ImageEditorTextCase>(name, {{"ORIGINAL", ImageEditorTextCase::original},
                                                  {"UPPER", ImageEditorTextCase::uppercase},
                                                  {"LOWER", ImageEditorTextCase::lowercase},
                                                  {"TITLE", ImageEditorTextCase::titleCase},
                                                  {"SMALL_CAPS", ImageEditorTextCase::smallCaps}});
}

// An absent name reads as left, whereas an unknown one leaves the horizontal alignment of the
// planned text unset.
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
    return mappedName<NiltFigmaPlanTextDecoration>(name,
                                                   {{"NONE", NiltFigmaPlanTextDecoration::none},
                                                    {"UNDERLINE", NiltFigmaPlanTextDecoration::underline},
                                                    {"STRIKETHROUGH", NiltFigmaPlanTextDecoration::strikethrough}});
}

// Finds the line height in pixels from the first usable source: the pixel value, then the
// percentage of the font size, then the older percentage field. The pixel value is tried before
// the font size is checked because it doesn't need one.
std::optional<double> lineHeight(const std::optional<NiltFigmaTypeStyle>& style)
{
    if (!style)
        return std::nullopt;
    if (style->lineHeightPx && isSoundLength(*style->lineHeightPx))
        return style->lineHeightPx;
    if (!style->fontSize || !std::isfinite(*style->fontSize) || !(*style->fontSize > 0))
        return std::nullopt;
    // A percentage of 150 at font size 16 gives 150 * 16 / 100 = 24.
    if (style->lineHeightPercentFontSize && isSoundLength(*style->lineHeightPercentFontSize))
        return *style->lineHeightPercentFontSize * *style->fontSize / 100;
    // This percentage is relative to the font size only under this unit. Under another unit it is
    // ignored and the height stays unknown.
    if (style->lineHeightUnit == QLatin1String("FONT_SIZE_%") && style->lineHeightPercent
        && isSoundLength(*style->lineHeightPercent))
        return *style->lineHeightPercent * *style->fontSize / 100;
    return std::nullopt;
}

// Only exactly 400 and 700 have a class, and an absent weight counts as regular. A weight of 600
// is not rounded to either neighbour but reported by recordTextIssues.
FontWeightClass fontWeightClass(std::optional<double> weight)
{
    if (!weight || *weight == 400)
        return FontWeightClass::regular;
    if (*weight == 700)
        return FontWeightClass::bold;
    return FontWeightClass::notRepresentable;
}

// Builds the planned text from the node's single base style. A node without characters gives no
// text at all, while an empty string still gives one. Unusable values are clamped, defaulted or
// left unset here without a report, so recordTextIssues has to cover the same fields. Font size
// and weight pass through unchanged.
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
    // Out-of-range spacing is pulled to the nearest limit, but a value that is not finite is left
    // unset, since clamping can't make NaN usable.
    if (style.letterSpacing && std::isfinite(*style.letterSpacing))
        text.letterSpacing = std::clamp(*style.letterSpacing, ImageEditorTextContent::minimumCharacterSpacing,
                                        ImageEditorTextContent::maximumCharacterSpacing);
    text.lineHeight = lineHeight(node.style);
    text.isItalic = style.italic.value_or(false);
    text.decoration = planTextDecoration(style.textDecoration).value_or(NiltFigmaPlanTextDecoration::none);
    if (style.paragraphIndent && std::isfinite(*style.paragraphIndent))
        text.paragraphIndent = std::clamp(*style.paragraphIndent, 0.0, ImageEditorTextContent::maximumIndent);
    // At most one of these three flags is set. NONE, an absent mode and an unknown mode leave all
    // of them false, and only the unknown one is reported.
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

// Goes through the fields planText adapts and reports each one whose value could not be kept. An
// absent field is never an issue, so a default style adds nothing.
void recordTextIssues(const NiltFigmaTypeStyle& style, std::vector<NiltFigmaNodeMappingIssue>& issues)
{
    const auto flag = [&](bool condition, Issue issue) {
        if (condition)
            issues.push_back(issue);
    };
    flag(style.textCase && !editorTextCase(style.textCase), Issue::textCaseFlattened);
    // A line height is judged only if the style mentions one in some form. Otherwise the empty
    // result of lineHeight would be reported for every plain text.
    if (style.lineHeightPx || style.lineHeightPercent || style.lineHeightPercentFontSize || style.lineHeightUnit) {
        const std::optional<double> height = lineHeight(style);
        bool flattened = !height;
        if (height && style.fontSize && std::isfinite(*style.fontSize) && *style.fontSize > 0) {
            // The height is checked as spacing added to the font size. Height 24 at size 16 leaves
            // 8 to compare with the maximum, and height 14 leaves -2, which is flagged. Without a
            // usable font size, a pixel height is accepted as it is.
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
             && !isFiniteIn(*style.fontSize, ImageEditorTextContent::minimumFontSize,
                            ImageEditorTextContent::maximumFontSize),
         Issue::textFontSizeFlattened);
    flag(style.fontWeight && fontWeightClass(style.fontWeight) == FontWeightClass::notRepresentable,
         Issue::textFontWeightFlattened);
}

// Reports relations and per-character styles that the plan does not carry over.
void recordDroppedLinks(const NiltFigmaNode& node, int depth, std::vector<NiltFigmaNodeMappingIssue>& issues)
{
    // Pinned to the top left is what a layer does anyway; the imported root
    // has no parent to follow.
    if (depth > 0 && node.constraints
        && (node.constraints->vertical.value_or(QStringLiteral("TOP")) != QLatin1String("TOP")
            || node.constraints->horizontal.value_or(QStringLiteral("LEFT")) != QLatin1String("LEFT")))
        issues.push_back(Issue::constraintsDropped);
    // planText takes one style for the whole node, so a single non-zero entry, as in 0, 0, 3,
    // means some characters lose their own style.
    if (node.type == QLatin1String("TEXT") && node.characterStyleOverrides
        && std::ranges::any_of(*node.characterStyleOverrides, [](double style) { return style != 0; }))
        issues.push_back(Issue::textStylesFlattened);
    if (node.type == QLatin1String("INSTANCE") && node.componentId)
        issues.push_back(Issue::componentLinkDropped);
}

// Converts export settings in their order and silently skips those that can't be expressed. A node
// without a bounding box gets no presets, since the frame is needed to check each scale.
std::vector<ImageEditorSliceExportPreset> exportPresets(const NiltFigmaNode& node)
{
    std::vector<ImageEditorSliceExportPreset> presets;
    if (!node.exportSettings || !node.absoluteBoundingBox)
        return presets;
    const NiltFigmaRectangle& box = *node.absoluteBoundingBox;
    const QRectF frame(box.x, box.y, box.width, box.height);
    // The limit applies to the settings read, not to the presets made. A skipped setting uses up
    // its place, and later settings don't move up to fill it.
    const std::size_t count = std::min(node.exportSettings->size(), ImageEditorSlice::maximumExportPresetCount);
    for (std::size_t i = 0; i < count; ++i) {
        const NiltFigmaExportSetting& setting = (*node.exportSettings)[i];
        const auto format =
            mappedName<ImageEditorExportFormat>(setting.format, {{"PNG", ImageEditorExportFormat::png},
                                                                 {"JPG", ImageEditorExportFormat::jpeg},
                                                                 {"PDF", ImageEditorExportFormat::pdf}});
        const auto constraint = mappedName<ImageEditorSliceExportConstraint>(
            setting.constraint.type, {{"SCALE", ImageEditorSliceExportConstraint::scale},
                                      {"WIDTH", ImageEditorSliceExportConstraint::width},
                                      {"HEIGHT", ImageEditorSliceExportConstraint::height}});
        if (!format || !constraint)
            continue;
        // A PDF is planned at scale 1 whatever its constraint asks for, so a PDF set to a width of
        // 512 still becomes scale 1. Its constraint type must be a known one all the same, or the
        // setting has already been skipped.
        const bool pdf = *format == ImageEditorExportFormat::pdf;
        const ImageEditorSliceExportPreset preset(setting.suffix, *format,
                                                  pdf ? ImageEditorSliceExportConstraint::scale : *constraint,
                                                  pdf ? 1.0 : setting.constraint.value);
        // The check runs on the finished preset, so a PDF is tested with its replaced scale and
        // not with the requested size.
        if (preset.exportScale(frame))
            presets.push_back(preset);
    }
    return presets;
}

} // namespace nilt::NiltFigmaNodeImportMapper
