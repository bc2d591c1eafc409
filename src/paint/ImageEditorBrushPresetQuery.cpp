/*
 * Turns the text of a search field into conditions and returns the presets that meet them,
 * filtered and sorted. The text is split into tokens; each one becomes a numeric constraint if it
 * parses as field, colon and number, and otherwise a term to find in the name. A preset must
 * satisfy every term and every constraint, along with the scope and the collection. Parsing never
 * fails: what is not a constraint is searched for as text.
 */
#include "paint/ImageEditorBrushPresetQuery.h"

#include <QCollator>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace nilt {
namespace {

using Preset = ImageEditorBrushPreset;
using Comparison = ImageEditorBrushPresetSearchComparison;
using Field = ImageEditorBrushPresetSearchField;

// Case and accents out of the way: decomposed, marks dropped, case folded.
QString folded(const QString& text)
{
    // Compatibility decomposition splits "É" into "E" and a combining accent. The loop drops the
    // accent and case folding leaves "e", so "É", "é" and "e" all compare equal.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString result;
    result.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_Enclosing
            && c.category() != QChar::Mark_SpacingCombining)
            result.append(c);
    }
    return result.toCaseFolded();
}

// Gives the value in the unit the user types. Hardness is stored as a fraction, so 0.8 is compared
// as 80.
double fieldValue(Field field, const Preset& preset)
{
    switch (field) {
    case Field::size: return preset.size;
    case Field::hardness: return preset.hardness * 100;
    case Field::flow: return preset.flow;
    case Field::spacing: return preset.spacing;
    case Field::roundness: return preset.tipRoundness;
    case Field::angle: return preset.tipAngleDegrees;
    case Field::smoothing: return preset.smoothing;
    }
    return 0;
}

// The whole text as a C-locale floating-point number (sign, decimal or
// hexadecimal digits, exponent); nothing for anything else, the locale of
// the process notwithstanding.
std::optional<double> wholeNumber(const QString& text)
{
    // from_chars ignores the locale but accepts neither a leading plus nor a "0x" prefix, so sign
    // and prefix are taken off by hand first.
    QByteArray bytes = text.toUtf8();
    bool negative = false;
    if (!bytes.isEmpty() && (bytes.front() == '+' || bytes.front() == '-')) {
        negative = bytes.front() == '-';
        bytes.remove(0, 1);
    }
    auto format = std::chars_format::general;
    if (bytes.size() > 2 && bytes[0] == '0' && (bytes[1] == 'x' || bytes[1] == 'X')) {
        format = std::chars_format::hex;
        bytes.remove(0, 2);
    }
    // A second sign is not a number.
    if (bytes.isEmpty() || bytes.front() == '+' || bytes.front() == '-')
        return std::nullopt;
    double value = 0;
    const char* end = bytes.constData() + bytes.size();
    const auto [stop, error] = std::from_chars(bytes.constData(), end, value, format);
    // Requiring the parse to reach the end rejects trailing text such as "12abc". A value out of
    // range for a double is reported as an error and gives nothing as well.
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return negative ? -value : value;
}

} // namespace

// "Size:>=20px" gives the field size, the comparison greaterThanOrEqual and the value 20. Any part
// that does not fit gives nothing, and the expression parser then treats the token as a name term.
std::optional<ImageEditorBrushPresetSearchConstraint> ImageEditorBrushPresetSearchConstraint::parse(const QString& token)
{
    const qsizetype colon = token.indexOf(u':');
    if (colon < 0)
        return std::nullopt;
    const std::optional<Field> field = fromString<Field>(token.left(colon).toLower());
    if (!field)
        return std::nullopt;
    QString rest = token.mid(colon + 1).trimmed();
    Comparison comparison = Comparison::equal;
    // The two-character operators must come before their one-character prefixes. If ">" were tried
    // first, ">=20" would leave "=20", which is not a number.
    static const std::pair<QStringView, Comparison> operators[] = {
        {u">=", Comparison::greaterThanOrEqual}, {u"<=", Comparison::lessThanOrEqual},
        {u">", Comparison::greaterThan},         {u"<", Comparison::lessThan},
        {u"=", Comparison::equal},
    };
    for (const auto& [text, kind] : operators) {
        if (rest.startsWith(text)) {
            comparison = kind;
            rest.remove(0, text.size());
            break;
        }
    }
    // The unit is dropped without being checked against the field, so "size:20", "size:20px" and
    // "size:20%" mean the same.
    if (rest.toLower().endsWith(u"px"))
        rest.chop(2);
    else if (rest.endsWith(u'%'))
        rest.chop(1);
    const std::optional<double> value = wholeNumber(rest);
    // from_chars also reads "inf" and "nan", which are no use as limits for a comparison.
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return ImageEditorBrushPresetSearchConstraint{*field, comparison, *value};
}

bool ImageEditorBrushPresetSearchConstraint::matches(const Preset& preset) const
{
    const double p = fieldValue(field, preset);
    switch (comparison) {
    // The tolerance absorbs rounding, such as that from scaling hardness by 100. The ordered
    // comparisons are exact.
    case Comparison::equal: return std::abs(p - value) <= 1e-6;
    case Comparison::lessThan: return p < value;
    case Comparison::lessThanOrEqual: return p <= value;
    case Comparison::greaterThan: return p > value;
    case Comparison::greaterThanOrEqual: return p >= value;
    }
    return false;
}

// Quotes keep spaces inside a token and are dropped themselves: `"soft round" size:>20` gives the
// tokens `soft round` and `size:>20`. A quote left open runs to the end of the text, and an empty
// pair adds no token.
ImageEditorBrushPresetSearchExpression ImageEditorBrushPresetSearchExpression::parse(const QString& text)
{
    QStringList tokens;
    QString token;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (quoted || !c.isSpace())
            token.append(c);
        else if (!token.isEmpty())
            tokens.append(std::exchange(token, QString()));
    }
    if (!token.isEmpty())
        tokens.append(token);

    ImageEditorBrushPresetSearchExpression expression;
    for (const QString& t : tokens) {
        if (const auto constraint = ImageEditorBrushPresetSearchConstraint::parse(t))
            expression.constraints.push_back(*constraint);
        else
            expression.nameTerms.append(t);
    }
    return expression;
}

// Terms may occur anywhere in the name and in any order. An empty search has no conditions, so
// every preset matches.
bool ImageEditorBrushPresetSearchExpression::matches(const Preset& preset) const
{
    const QString name = folded(preset.displayName());
    return std::ranges::all_of(nameTerms, [&](const QString& term) { return name.contains(folded(term)); })
        && std::ranges::all_of(constraints, [&](const auto& constraint) { return constraint.matches(preset); });
}

std::vector<Preset> ImageEditorBrushPresetQuery::filteredPresets(const std::vector<Preset>& presets) const
{
    // Parsed once per call, ahead of the loops, rather than once for each preset.
    const ImageEditorBrushPresetSearchExpression expression = ImageEditorBrushPresetSearchExpression::parse(searchText);
    const auto passes = [&](const Preset& preset) {
        if (scope == ImageEditorBrushPresetScope::builtIn && !preset.isBuiltIn)
            return false;
        if (scope == ImageEditorBrushPresetScope::custom && preset.isBuiltIn)
            return false;
        return expression.matches(preset);
    };

    std::vector<Preset> found;
    switch (collection) {
    case ImageEditorBrushPresetCollection::all: std::ranges::copy_if(presets, std::back_inserter(found), passes); break;
    case ImageEditorBrushPresetCollection::favorites:
        // Walks the presets rather than the favourite ids, so favourites come out in catalogue
        // order.
        std::ranges::copy_if(presets, std::back_inserter(found),
                             [&](const Preset& preset) { return favoriteIDs.contains(preset.id) && passes(preset); });
        break;
    case ImageEditorBrushPresetCollection::recent:
        // Walks the ids instead, so the result follows the order of recentIDs. Ids that no longer
        // name a preset are skipped.
        for (const QString& id : recentIDs) {
            const auto it = std::ranges::find(presets, id, &Preset::id);
            if (it != presets.end() && passes(*it))
                found.push_back(*it);
        }
        break;
    }
    // Returns the order built above, which for the recent collection is that of recentIDs.
    if (sortOrder == ImageEditorBrushPresetSortOrder::catalog)
        return found;
    // Equal names keep their incoming order in both directions.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const bool ascending = sortOrder == ImageEditorBrushPresetSortOrder::nameAscending;
    std::ranges::stable_sort(found, [&](const Preset& a, const Preset& b) {
        const int order = collator.compare(folded(a.displayName()), folded(b.displayName()));
        // Descending tests for greater rather than negating the ascending test: a negation would
        // be true for equal names and break the strict ordering that stable_sort requires.
        return ascending ? order < 0 : order > 0;
    });
    return found;
}

} // namespace nilt
