/*
 * Turns the style of one drawable element into a Presentation, and colour text into a Paint.
 * resolvePresentation reads properties through the element chain and the style rules, hands each
 * text to a parser for its kind, then scales the lengths and checks them against the shape model's
 * limits. Paints go through resolvePaint, which settles currentColor and leaves the rest to
 * parseColor. A parser answers with an empty optional for text it refuses, and one such refusal
 * empties the whole Presentation.
 */
#include "formats/svg/NiltSVGPresentation.h"

#include "document/ImageEditorShapeContent.h"
#include "formats/svg/NiltSVGNumbers.h"
#include "formats/svg/NiltEditableSVGImporter.h"
#include "platform/EnumNames.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nilt::NiltEditableSVGImporter {

namespace {

// 0...1, or 0%...100%; anything else (never clamped) is no opacity.
std::optional<double> parseOpacity(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.endsWith(u'%')) {
        // Without its sign "40%" gives 0.4, while a bare "40" falls to the branch below and is
        // refused as above 1.
        const auto percent = parseNumber(trimmed.chopped(1));
        if (percent && *percent >= 0 && *percent <= 100)
            return *percent / 100;
        return std::nullopt;
    }
    const auto value = parseNumber(trimmed);
    if (value && *value >= 0 && *value <= 1)
        return value;
    return std::nullopt;
}

// The arguments of rgb() and hsl(): three components and an optional alpha,
// separated by commas or, in the modern form, by white space and "/".
std::optional<std::pair<std::vector<QString>, std::optional<QString>>> colorFunctionArguments(const QString& text,
                                                                                              bool hasAlpha)
{
    // One comma selects the older form, where a slash is not allowed, so "1,2,3/0.5" is refused
    // and not read as three components with an alpha.
    if (text.contains(u',')) {
        if (text.contains(u'/'))
            return std::nullopt;
        std::vector<QString> pieces;
        for (const QString& piece : text.split(u',')) {
            // Splitting keeps empty pieces, so a doubled or trailing comma shows up here.
            if (piece.trimmed().isEmpty())
                return std::nullopt;
            pieces.push_back(piece.trimmed());
        }
        // With commas the function name settles the count: rgba() and hsla() need the fourth
        // piece, rgb() and hsl() must not have it. The white space form below ignores hasAlpha and
        // goes by the slash alone.
        if (pieces.size() != (hasAlpha ? 4u : 3u))
            return std::nullopt;
        std::optional<QString> alpha;
        if (hasAlpha) {
            alpha = pieces.back();
            pieces.pop_back();
        }
        return std::pair(pieces, alpha);
    }
    const QStringList parts = text.split(u'/');
    if (parts.size() > 2)
        return std::nullopt;
    static const QRegularExpression space(QStringLiteral("\\s+"));
    const QStringList components = parts[0].split(space, Qt::SkipEmptyParts);
    if (components.size() != 3)
        return std::nullopt;
    std::optional<QString> alpha;
    if (parts.size() == 2) {
        // The alpha must be a single token: "1 2 3 / 0.5" passes, "1 2 3 /" and "1 2 3 / 0.5 1" do
        // not.
        const QStringList tokens = parts[1].split(space, Qt::SkipEmptyParts);
        if (tokens.size() != 1)
            return std::nullopt;
        alpha = tokens[0];
    }
    return std::pair(std::vector<QString>(components.begin(), components.end()), alpha);
}

// The alpha of rgb() or hsl(): 1 when none is given, nothing when the one
// given is no opacity.
std::optional<double> colorFunctionAlpha(const std::optional<QString>& given)
{
    return given ? parseOpacity(*given) : std::optional(1.0);
}

// A percentage as a fraction, "25%" giving 0.25. The sign is required, so a bare number gives
// nothing, as does a value outside 0 to 100.
std::optional<double> percentage(const QString& text)
{
    if (!text.endsWith(u'%'))
        return std::nullopt;
    const auto value = parseNumber(text.chopped(1));
    if (!value || *value < 0 || *value > 100)
        return std::nullopt;
    return *value / 100;
}

// Expects text that parseColor has trimmed and lowercased, since the units are compared in lower
// case.
std::optional<Paint> parseHSLColor(const QString& text, bool hasAlpha)
{
    if (!text.endsWith(u')'))
        return std::nullopt;
    const qsizetype open = text.indexOf(u'(');
    // The length leaves out both parentheses: for "hsl(0,0%,0%)" open is 3 and the slice is the
    // seven characters between them.
    const auto arguments = colorFunctionArguments(text.mid(open + 1, text.size() - open - 2), hasAlpha);
    if (!arguments)
        return std::nullopt;
    const QString& hueText = arguments->first[0];
    std::optional<double> hue;
    // The order matters because "grad" also ends in "rad". With "rad" first, "100grad" would be
    // cut to "100g" and fail; as listed it gives 90 degrees.
    static const std::pair<const char*, double> units[] = {
        {"grad", 0.9}, {"turn", 360}, {"rad", 57.29577951308232}, {"deg", 1}};
    bool hasUnit = false;
    for (const auto& [unit, factor] : units) {
        if (hueText.endsWith(QLatin1String(unit))) {
            hasUnit = true;
            if (const auto number = parseNumber(hueText.chopped(qsizetype(strlen(unit)))))
                hue = *number * factor;
            break;
        }
    }
    // Only a hue without a unit is read as plain degrees. One whose unit matched but whose number
    // failed stays empty and is refused below.
    if (!hasUnit)
        hue = parseNumber(hueText);
    const auto saturation = percentage(arguments->first[1]);
    const auto lightness = percentage(arguments->first[2]);
    const std::optional<double> alpha = colorFunctionAlpha(arguments->second);
    if (!hue || !std::isfinite(*hue) || !saturation || !lightness || !alpha)
        return std::nullopt;
    // fmod keeps the sign of its input, so -30 stays -30 and then becomes 330. The choice of
    // sector below relies on h not being negative.
    double h = std::fmod(*hue, 360.0);
    if (h < 0)
        h += 360;
    // For hsl(210, 50%, 40%) chroma is 0.8 * 0.5 = 0.4, sector is 3.5 and x is 0.4 * (1 - 0.5) =
    // 0.2. The fourth branch sets g to 0.2 and b to 0.4, m is 0.2, and the result is 0.2, 0.4,
    // 0.6.
    const double chroma = (1 - std::abs(2 * *lightness - 1)) * *saturation;
    const double sector = h / 360 * 6;
    const double x = chroma * (1 - std::abs(std::fmod(sector, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    if (sector < 1)
        r = chroma, g = x;
    else if (sector < 2)
        r = x, g = chroma;
    else if (sector < 3)
        g = chroma, b = x;
    else if (sector < 4)
        g = x, b = chroma;
    else if (sector < 5)
        r = x, b = chroma;
    else
        r = chroma, b = x;
    const double m = *lightness - chroma / 2;
    return Paint{RGBAColor{r + m, g + m, b + m, 1}, *alpha};
}

} // namespace

std::optional<Paint> parseColor(const QString& text)
{
    const QString value = text.trimmed().toLower();
    // The default Paint has alpha 0, which brings the fill or stroke opacity to 0, so isFilled or
    // isStroked turns false without a case of its own.
    if (value == u"none" || value == u"transparent")
        return Paint{};
    if (value.startsWith(u'#')) {
        QString digits = value.mid(1);
        if (digits.size() == 3 || digits.size() == 4) {
            QString doubled;
            // Short forms repeat each digit: "#f80" becomes "ff8800" and "#f808" becomes
            // "ff880088".
            for (const QChar digit : digits)
                doubled += QString(2, digit);
            digits = doubled;
        }
        if (digits.size() != 6 && digits.size() != 8)
            return std::nullopt;
        bool ok = false;
        const quint32 packed = digits.toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        const bool hasAlpha = digits.size() == 8;
        // Eight digits carry alpha in the lowest byte; shifting it out lets channel use the same
        // offsets for both lengths. For "ff880080" rgb is ff8800 and alpha is 128 / 255, about
        // 0.5.
        const quint32 rgb = hasAlpha ? packed >> 8 : packed;
        const auto channel = [&](int shift) { return double((rgb >> shift) & 0xFF) / 255.0; };
        return Paint{RGBAColor{channel(16), channel(8), channel(0), 1}, hasAlpha ? double(packed & 0xFF) / 255.0 : 1.0};
    }
    if (value.startsWith(u"rgb(") || value.startsWith(u"rgba(")) {
        if (!value.endsWith(u')'))
            return std::nullopt;
        const qsizetype open = value.indexOf(u'(');
        const auto arguments =
            colorFunctionArguments(value.mid(open + 1, value.size() - open - 2), value.startsWith(u"rgba("));
        if (!arguments)
            return std::nullopt;
        // CSS takes three numbers or three percentages, never a mix.
        const auto isPercent = [](const QString& piece) { return piece.endsWith(u'%'); };
        if (!std::ranges::all_of(arguments->first, isPercent) && std::ranges::any_of(arguments->first, isPercent))
            return std::nullopt;
        double components[3];
        for (int i = 0; i < 3; ++i) {
            const QString& piece = arguments->first[std::size_t(i)];
            if (const auto percent = percentage(piece)) {
                components[i] = *percent;
            } else {
                // percentage is also empty for a value out of range such as "120%", so a piece
                // that still ends in the sign is refused here and not parsed as a number.
                const auto number = piece.endsWith(u'%') ? std::nullopt : parseNumber(piece);
                if (!number || *number < 0 || *number > 255)
                    return std::nullopt;
                components[i] = *number / 255;
            }
        }
        const std::optional<double> alpha = colorFunctionAlpha(arguments->second);
        if (!alpha)
            return std::nullopt;
        return Paint{RGBAColor{components[0], components[1], components[2], 1}, *alpha};
    }
    if (value.startsWith(u"hsl(") || value.startsWith(u"hsla("))
        return parseHSLColor(value, value.startsWith(u"hsla("));
    if (const auto named = namedColor(value))
        return Paint{*named, 1};
    return std::nullopt;
}

namespace {

// A paint text; "currentColor" takes the "color" set nearest up the chain.
std::optional<Paint> resolvePaint(const QString& text, const std::vector<const Element*>& chain,
                                  const StyleRules& rules)
{
    if (text.trimmed().toLower() != u"currentcolor")
        return parseColor(text);
    // Walks from the end of the chain, where the drawable element sits, towards its ancestors.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const std::optional<QString> color = specifiedValue(QStringLiteral("color"), **it, rules);
        if (!color)
            continue;
        const QString keyword = color->trimmed().toLower();
        // Both keywords defer to the parent, so the search goes on with the next ancestor.
        if (keyword == u"currentcolor" || keyword == u"inherit")
            continue;
        // parseColor would accept "none" as a clear paint, but it is no value for the "color"
        // property.
        if (keyword == u"none")
            return std::nullopt;
        return parseColor(*color);
    }
    return parseColor(QStringLiteral("black"));
}

// A dash list: lengths separated by commas or white space, each with an
// optional "px"; pieces that are no number are skipped. Every length must
// be positive; an odd list is repeated once; at most 16 lengths.
std::optional<std::vector<double>> parseDashArray(const QString& text)
{
    // An empty list stands for a solid stroke, unlike the empty optional, which stands for refused
    // text.
    if (text.trimmed().toLower() == u"none")
        return std::vector<double>{};
    std::vector<double> dashes;
    for (const QString& piece : splitAtCommasAndWhiteSpace(text)) {
        QString trimmed = piece.trimmed();
        if (trimmed.endsWith(u"px", Qt::CaseInsensitive))
            trimmed = trimmed.chopped(2).trimmed();
        if (const auto number = parseNumber(trimmed))
            dashes.push_back(*number);
    }
    // Written as !(d > 0) so that zero, negative and NaN lengths fail alike.
    if (dashes.empty() || std::ranges::any_of(dashes, [](double d) { return !(d > 0); }))
        return std::nullopt;
    if (dashes.size() % 2 == 1)
        dashes.insert(dashes.end(), dashes.begin(), dashes.end());
    if (dashes.size() > 16)
        return std::nullopt;
    return dashes;
}

} // namespace

// The chain ends with the drawable element. The stroke width, dashes and dash offset returned are
// already multiplied by scale, so callers must not scale them again.
std::optional<Presentation> resolvePresentation(const std::vector<const Element*>& chain, const StyleRules& rules,
                                                double scale)
{
    const auto value = [&](const char* property, const char* fallback) {
        return inheritedValue(QLatin1String(property), chain, rules).value_or(QLatin1String(fallback));
    };
    // Opacity is not inherited but multiplies down the chain.
    double groupOpacity = 1;
    for (const Element* element : chain) {
        // Two elements of the chain at 0.5 each give 0.25. An opacity that fails to parse refuses
        // the element, wherever in the chain it stands.
        if (const auto own = specifiedValue(QStringLiteral("opacity"), *element, rules)) {
            const auto parsed = parseOpacity(*own);
            if (!parsed)
                return std::nullopt;
            groupOpacity *= *parsed;
        }
    }
    const auto fillOpacity = parseOpacity(value("fill-opacity", "1"));
    const auto strokeOpacity = parseOpacity(value("stroke-opacity", "1"));
    const auto fill = resolvePaint(value("fill", "black"), chain, rules);
    const auto stroke = resolvePaint(value("stroke", "none"), chain, rules);
    const auto strokeWidth = parseLength(value("stroke-width", "1"));
    const auto miterLimit = parseNumber(value("stroke-miterlimit", "4"));
    const auto cap = fromString<ImageEditorStrokeCap>(value("stroke-linecap", "butt").trimmed().toLower());
    const auto join = fromString<ImageEditorStrokeJoin>(value("stroke-linejoin", "miter").trimmed().toLower());
    const std::optional<QString> dashText = inheritedValue(QStringLiteral("stroke-dasharray"), chain, rules);
    // A missing dash list means a solid stroke, so it becomes a present but empty list and passes
    // the check below.
    const auto dashes = dashText ? parseDashArray(*dashText) : std::optional(std::vector<double>{});
    const auto dashOffset = parseLength(value("stroke-dashoffset", "0"));
    // Every value read above must parse, even one without effect: a bad stroke-linecap refuses an
    // element that has no stroke.
    if (!fillOpacity || !strokeOpacity || !fill || !stroke || !strokeWidth || !miterLimit || !cap || !join || !dashes
        || !dashOffset)
        return std::nullopt;

    Presentation presentation;
    presentation.fill = *fill;
    presentation.stroke = *stroke;
    presentation.fillOpacity = *fillOpacity * fill->alpha;
    presentation.strokeOpacity = *strokeOpacity * stroke->alpha;
    presentation.opacity = groupOpacity;
    presentation.strokeWidth = *strokeWidth * scale;
    presentation.strokeCap = *cap;
    presentation.strokeJoin = *join;
    // The miter limit is a ratio to the stroke width, so it takes no scale, unlike the lengths
    // around it.
    presentation.strokeMiterLimit = *miterLimit;
    presentation.strokeDashPattern = *dashes;
    for (double& dash : presentation.strokeDashPattern)
        dash *= scale;
    presentation.strokeDashOffset = *dashOffset * scale;
    // Kept as text, since whether the rule can be honoured depends on the outline, which is not
    // known here.
    presentation.fillRule = inheritedValue(QStringLiteral("fill-rule"), chain, rules);
    // Values the shape model cannot hold refuse the file; nothing is clamped.
    if (!(presentation.strokeWidth >= 0 && presentation.strokeWidth <= ImageEditorShapeContent::maximumStrokeWidth))
        return std::nullopt;
    // Shapes are built with a stroke no thinner than the minimum, so a thinner visible one would
    // come out too thick. At opacity 0 the width does not show and may pass.
    if (presentation.strokeOpacity != 0 && presentation.strokeWidth < ImageEditorShapeContent::minimumStrokeWidth)
        return std::nullopt;
    if (!(presentation.strokeMiterLimit >= ImageEditorShapeContent::minimumStrokeMiterLimit
          && presentation.strokeMiterLimit <= ImageEditorShapeContent::maximumStrokeMiterLimit))
        return std::nullopt;
    if (!(presentation.strokeDashOffset >= ImageEditorShapeContent::minimumStrokeDashOffset
          && presentation.strokeDashOffset <= ImageEditorShapeContent::maximumStrokeDashOffset))
        return std::nullopt;
    return presentation;
}
} // namespace nilt::NiltEditableSVGImporter
