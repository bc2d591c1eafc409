/*
 * Parses the search text into name words and numeric constraints and applies them, together with
 * collection, scope and sort order, to a preset list. filteredPresets() gathers candidates, parses
 * the text once, tests each candidate and sorts what passed; visiblePresets() may regroup that
 * result by kind. The id helpers all read from visiblePresets(), so their answers follow the
 * listed order. No result is kept between calls: each one filters and sorts the list it is given
 * anew.
 */
#include "editor/paint/ImageEditorBrushPresetQuery.h"

#include <QCollator>
#include <QLocale>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace nilt {
namespace {

using Preset = ImageEditorBrushPreset;
using Comparison = ImageEditorBrushPresetSearchComparison;

// Case and accents folded away: decomposed, combining marks dropped, case
// folded. Both the substring search and the name sort work on this form.
QString folded(const QString& text)
{
    // Decomposing has to come first: a precomposed "É" is one letter with no mark to drop, while
    // its decomposed form is "E" plus a combining acute, which the loop reduces to "E" and the
    // case folding to "e".
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString result;
    result.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const auto category = c.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
            || category == QChar::Mark_Enclosing)
            continue;
        result.append(c);
    }
    return result.toCaseFolded();
}

// Whitespace characters all lie in the basic plane, so a cluster is
// whitespace when its first unit is ("\r\n" is one cluster).
bool isWhitespace(QStringView cluster) { return !cluster.isEmpty() && cluster.front().isSpace(); }

// The whole text as a C-locale strtod number, finite, nothing around it.
std::optional<double> cNumber(QStringView text)
{
    // An empty number, as in "size:", must stop here: front() needs a first byte, and strtod,
    // having read nothing, would stop exactly at the end of the text and pass as 0.
    if (text.isEmpty())
        return std::nullopt;
    // A non-ASCII character takes more UTF-8 bytes than UTF-16 units, so comparing the two lengths
    // is enough to find one.
    const QByteArray bytes = text.toUtf8();
    if (bytes.size() != text.size() || std::isspace(static_cast<unsigned char>(bytes.front())))
        return std::nullopt; // non-ASCII, or leading whitespace strtod would skip
    // The decimal sign must be a dot whatever locale the process runs in, so the parse names its
    // own. The locale object is created on first use and kept for later calls.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    char* end = nullptr;
    const double value = strtod_l(bytes.constData(), &end, cLocale);
    // strtod stops at the first character it can't use, so "20abc" ends early and is refused.
    // "inf", "nan" and the overflowing "1e999" are read to the end but are not finite.
    if (end != bytes.constData() + bytes.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

QString brushPresetSearchFolded(const QString& text) { return folded(text); }

double searchValue(ImageEditorBrushPresetSearchField field, const Preset& preset)
{
    switch (field) {
    case ImageEditorBrushPresetSearchField::size:
        return preset.size;
    case ImageEditorBrushPresetSearchField::hardness:
        // The factor brings the stored fraction to percent: 0.5 becomes 50, the number typed in
        // "hardness:50%". The other fields are compared as they are stored.
        return preset.hardness * 100;
    case ImageEditorBrushPresetSearchField::flow:
        return preset.flow;
    case ImageEditorBrushPresetSearchField::spacing:
        return preset.spacing;
    case ImageEditorBrushPresetSearchField::roundness:
        return preset.tipRoundness;
    case ImageEditorBrushPresetSearchField::angle:
        return preset.tipAngleDegrees;
    case ImageEditorBrushPresetSearchField::smoothing:
        return preset.smoothing;
    }
    return 0;
}

bool evaluate(Comparison comparison, double presetValue, double value)
{
    switch (comparison) {
    case Comparison::equal:
        // The tolerance absorbs rounding such as that of the percent conversion: in doubles 0.29 *
        // 100 gives 28.999999999999996, which still has to equal a typed 29.
        return std::abs(presetValue - value) <= 1e-6;
    case Comparison::lessThan:
        return presetValue < value;
    case Comparison::lessThanOrEqual:
        return presetValue <= value;
    case Comparison::greaterThan:
        return presetValue > value;
    case Comparison::greaterThanOrEqual:
        return presetValue >= value;
    }
    return false;
}

// Traced for "size:>=20px": the part before the colon gives the field, ">=" is taken off the rest,
// "px" is cut from the end and "20" is left for cNumber(). Failing at any step returns nothing,
// and the expression parser then keeps the whole token as a name word.
std::optional<ImageEditorBrushPresetSearchConstraint> ImageEditorBrushPresetSearchConstraint::parse(QStringView token)
{
    const qsizetype colon = token.indexOf(u':');
    if (colon < 0)
        return std::nullopt;
    // Lower-casing lets "Size:20" work as well as "size:20". An unknown name before the colon, as
    // in "soft:5", makes the token a plain word.
    const std::optional<ImageEditorBrushPresetSearchField> field =
        fromString<ImageEditorBrushPresetSearchField>(token.first(colon).toString().toLower());
    if (!field)
        return std::nullopt;
    // Tokens hold whitespace only when part of them was quoted. It is trimmed around the value
    // here but not after an operator, so "size: 20" in quotes is a constraint and "size:> 20" in
    // quotes is a name word.
    QStringView rest = token.sliced(colon + 1).trimmed();
    // The two-character operators must stand before their one-character prefixes: if ">" were
    // tried first, ">=20" would leave "=20", which is no number.
    static constexpr std::pair<QStringView, Comparison> operators[] = {
        {u">=", Comparison::greaterThanOrEqual},
        {u"<=", Comparison::lessThanOrEqual},
        {u">", Comparison::greaterThan},
        {u"<", Comparison::lessThan},
        {u"=", Comparison::equal},
    };
    Comparison comparison = Comparison::equal;
    for (const auto& [text, candidate] : operators) {
        if (rest.startsWith(text)) {
            comparison = candidate;
            rest = rest.sliced(text.size());
            break;
        }
    }
    // One unit at most is removed, and it isn't checked against the field: "hardness:50px" means
    // the same as "hardness:50%".
    if (rest.endsWith(u"px", Qt::CaseInsensitive))
        rest.chop(2);
    else if (rest.endsWith(u'%'))
        rest.chop(1);
    const std::optional<double> value = cNumber(rest);
    if (!value)
        return std::nullopt;
    return ImageEditorBrushPresetSearchConstraint{*field, comparison, *value};
}

bool ImageEditorBrushPresetSearchConstraint::matches(const Preset& preset) const
{
    return evaluate(comparison, searchValue(field, preset), value);
}

ImageEditorBrushPresetSearchExpression ImageEditorBrushPresetSearchExpression::parse(QStringView text)
{
    std::vector<QString> tokens;
    QString token;
    bool inQuotes = false;
    // The finder reports offsets into its own copy of the text, which index `text` equally well.
    // It returns -1 once it has passed the end, and at once for an empty text, which ends the
    // loop.
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text.toString());
    qsizetype start = 0;
    for (qsizetype end = clusters.toNextBoundary(); end > 0; start = end, end = clusters.toNextBoundary()) {
        const QStringView cluster = text.sliced(start, end - start);
        // Quotes only switch whitespace splitting off and on and are never stored, so they may
        // open in the middle of a token. The text: soft "wet edge" size:>=20 gives three tokens,
        // the second being wet edge. An unclosed quote runs to the end of the text.
        if (cluster == u"\"") {
            inQuotes = !inQuotes;
        } else if (inQuotes || !isWhitespace(cluster)) {
            token.append(cluster);
        } else if (!token.isEmpty()) {
            tokens.push_back(std::exchange(token, QString()));
        }
    }
    if (!token.isEmpty())
        tokens.push_back(token);

    ImageEditorBrushPresetSearchExpression expression;
    for (QString& each : tokens) {
        // The quotes are gone by now, so a quoted token in the form of a constraint is still read
        // as one.
        if (auto constraint = ImageEditorBrushPresetSearchConstraint::parse(each))
            expression.constraints.push_back(*constraint);
        else
            expression.nameTerms.push_back(std::move(each));
    }
    return expression;
}

bool ImageEditorBrushPresetSearchExpression::matches(const Preset& preset) const
{
    // With no words and no constraints the result is true, as all_of holds for an empty list, so a
    // blank search lets every preset through.
    if (!nameTerms.empty()) {
        const QString name = folded(preset.displayName());
        for (const QString& term : nameTerms) {
            // Each word may occur anywhere in the name and in any order: "round soft" finds "Soft
            // Round".
            if (!name.contains(folded(term)))
                return false;
        }
    }
    return std::ranges::all_of(constraints, [&](const auto& constraint) { return constraint.matches(preset); });
}

std::vector<Preset> sorted(ImageEditorBrushPresetSortOrder order, std::vector<Preset> presets)
{
    if (order == ImageEditorBrushPresetSortOrder::catalog)
        return presets;
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The folded names are computed once per preset rather than in every comparison. Sorting
    // positions instead of the presets keeps keys[i] and presets[i] belonging together throughout
    // the sort.
    std::vector<QString> keys;
    keys.reserve(presets.size());
    for (const Preset& preset : presets)
        keys.push_back(folded(preset.displayName()));
    std::vector<std::size_t> positions(presets.size());
    for (std::size_t i = 0; i < positions.size(); ++i)
        positions[i] = i;
    const bool descending = order == ImageEditorBrushPresetSortOrder::nameDescending;
    // A stable sort keeps equal names in their incoming order either way.
    std::ranges::stable_sort(positions, [&](std::size_t a, std::size_t b) {
        const int comparison = collator.compare(keys[a], keys[b]);
        // Descending order swaps the test instead of reversing the finished list, which would also
        // reverse presets of equal name.
        return descending ? comparison > 0 : comparison < 0;
    });
    std::vector<Preset> result;
    result.reserve(presets.size());
    // Each position occurs exactly once, so no preset is moved from twice.
    for (const std::size_t position : positions)
        result.push_back(std::move(presets[position]));
    return result;
}

std::vector<Preset> ImageEditorBrushPresetQuery::filteredPresets(const std::vector<Preset>& presets) const
{
    // Pointers into the caller's list, valid for the length of this call; only presets that pass
    // every test are copied.
    std::vector<const Preset*> candidates;
    switch (collection) {
    case ImageEditorBrushPresetCollection::all:
        for (const Preset& preset : presets)
            candidates.push_back(&preset);
        break;
    case ImageEditorBrushPresetCollection::favorites:
        for (const Preset& preset : presets) {
            if (favoriteIDs.contains(preset.id))
                candidates.push_back(&preset);
        }
        break;
    // Candidates follow recentIDs, not the preset list, so under the catalog order the result
    // stays most recent first. Ids without a preset in the list are skipped.
    case ImageEditorBrushPresetCollection::recent: {
        std::unordered_map<QString, const Preset*> byID;
        for (const Preset& preset : presets)
            byID.try_emplace(preset.id, &preset);
        for (const QString& id : recentIDs) {
            if (const auto found = byID.find(id); found != byID.end())
                candidates.push_back(found->second);
        }
        break;
    }
    }
    const ImageEditorBrushPresetSearchExpression expression = ImageEditorBrushPresetSearchExpression::parse(searchText);
    std::vector<Preset> passed;
    for (const Preset* preset : candidates) {
        // For the builtIn scope the inner comparison is true and the preset must be built-in; for
        // a scope that is neither all nor builtIn it is false, and only custom presets match.
        const bool inScope = scope == ImageEditorBrushPresetScope::all
                             || (scope == ImageEditorBrushPresetScope::builtIn) == preset->isBuiltIn;
        if (inScope && expression.matches(*preset))
            passed.push_back(*preset);
    }
    return sorted(sortOrder, std::move(passed));
}

std::vector<Preset> ImageEditorBrushPresetQuery::visiblePresets(const std::vector<Preset>& presets) const
{
    std::vector<Preset> filtered = filteredPresets(presets);
    if (collection != ImageEditorBrushPresetCollection::all)
        return filtered;
    // The built-in ones first, each part in its order: moved into a new
    // list rather than swapped about in place, the presets' optional names
    // moving through a temporary GCC took for one never set.
    std::vector<Preset> grouped;
    grouped.reserve(filtered.size());
    // Two passes, so each group keeps its sorted order: custom Ash, built-in Bristle, custom Chalk
    // becomes Bristle, Ash, Chalk. The second pass also looks at presets already moved from, and
    // relies on their isBuiltIn flag having survived the move.
    for (const bool builtIn : {true, false}) {
        for (Preset& preset : filtered) {
            if (preset.isBuiltIn == builtIn)
                grouped.push_back(std::move(preset));
        }
    }
    return grouped;
}

std::vector<QString> ImageEditorBrushPresetQuery::visibleCustomPresetIDs(const std::vector<Preset>& presets) const
{
    std::vector<QString> ids;
    for (const Preset& preset : visiblePresets(presets)) {
        if (!preset.isBuiltIn)
            ids.push_back(preset.id);
    }
    return ids;
}

std::vector<QString>
ImageEditorBrushPresetQuery::selectedVisibleCustomPresetIDs(const std::vector<Preset>& presets,
                                                            const std::set<QString>& selectedIDs) const
{
    // The ids come out in visible order, not in the set's order, and a selected preset hidden by
    // the current filters is left out.
    std::vector<QString> ids;
    for (const Preset& preset : visiblePresets(presets)) {
        if (!preset.isBuiltIn && selectedIDs.contains(preset.id))
            ids.push_back(preset.id);
    }
    return ids;
}

std::optional<QString> ImageEditorBrushPresetQuery::visibleSelectionID(const std::vector<Preset>& presets,
                                                                       const std::optional<QString>& id) const
{
    const std::vector<Preset> visible = visiblePresets(presets);
    // An empty list gives no selection even when an id was passed in; it also guarantees that
    // front() below has an element.
    if (visible.empty())
        return std::nullopt;
    if (id && std::ranges::any_of(visible, [&](const Preset& preset) { return preset.id == *id; }))
        return id;
    return visible.front().id;
}

} // namespace nilt
