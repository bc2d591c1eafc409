/*
 * Turns search text into terms and runs comps through them. The text is cut into user-perceived
 * characters, joined into tokens under the quote and backslash rules, and each token is parsed
 * into a term with its own scope and sign. The filter keeps comps in input order, and the
 * selection and stepping functions work on the ids of that filtered list. Nothing is cached: each
 * call parses the text anew.
 */
#include "layers/ImageEditorLayerCompSearch.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace nilt::ImageEditorLayerCompSearch {
namespace {

// The empty check matters because all_of holds for an empty range. A blank carrying a combining
// mark is one cluster that is not all space, so it stays in the token.
bool isWhiteSpace(QStringView cluster)
{
    return !cluster.isEmpty() && std::ranges::all_of(cluster, [](QChar c) { return c.isSpace(); });
}

// User-perceived characters, so a backslash escapes a letter together
// with its combining marks.
std::vector<QString> graphemes(const QString& text)
{
    std::vector<QString> clusters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    // The finder starts at 0, so the first call already gives the end of the first cluster. The
    // end of the text is a boundary too, so the last cluster is taken before -1 ends the loop.
    for (qsizetype next = finder.toNextBoundary(); next != -1; next = finder.toNextBoundary()) {
        if (next > start)
            clusters.push_back(text.mid(start, next - start));
        start = next;
    }
    return clusters;
}

// Quotes steer the splitting and are dropped: name:"red sky" -blue gives the two tokens name:red
// sky and -blue. An unclosed quote runs to the end of the text, and an empty pair of quotes yields
// no token.
std::vector<QString> tokens(const QString& text)
{
    std::vector<QString> result;
    QString token;
    bool inQuotes = false;
    bool escapePending = false;
    for (const QString& cluster : graphemes(text)) {
        // Tested before everything else, so an escaped quote, blank or backslash is plain text,
        // inside quotes as well as outside.
        if (escapePending) {
            token += cluster;
            escapePending = false;
        } else if (cluster == u"\\") {
            escapePending = true;
        } else if (cluster == u"\"") {
            inQuotes = !inQuotes;
        } else if (!inQuotes && isWhiteSpace(cluster)) {
            // A run of blanks gives no empty tokens, and the exchange leaves the token empty for
            // the next one.
            if (!token.isEmpty())
                result.push_back(std::exchange(token, QString()));
        } else {
            token += cluster;
        }
    }
    // A backslash with nothing after it stands for itself, so a half-typed escape is still
    // searched for.
    if (escapePending)
        token += u'\\';
    if (!token.isEmpty())
        result.push_back(token);
    return result;
}

// Compatibility decomposition folds width, dropping the marks folds
// diacritics, case folding does the rest.
QString folded(const QString& text)
{
    // Has to come before the marks are dropped: a precomposed é is a single letter and only splits
    // into e and its accent here.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString result;
    result.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            result += c;
    }
    return result.toCaseFolded();
}

bool matches(const ImageEditorLayerComp& comp, const std::vector<Term>& terms)
{
    for (const Term& term : terms) {
        QString searched;
        switch (term.scope) {
        case ImageEditorLayerCompSearchScope::all:
            // The line break keeps a term from matching across the seam: with name "Red" and
            // comment "sky", redsky finds nothing.
            searched = comp.name + u'\n' + comp.comment;
            break;
        case ImageEditorLayerCompSearchScope::name:
            searched = comp.name;
            break;
        case ImageEditorLayerCompSearchScope::comment:
            searched = comp.comment;
            break;
        }
        // Both sides are folded alike, so CAFE finds Café.
        const bool found = folded(searched).contains(folded(term.value));
        // One comparison covers both ways to fail: a wanted term that is absent, and an excluded
        // term that is present.
        if (found == term.isExcluded)
            return false;
    }
    return true;
}

std::vector<QUuid> filteredIDs(const std::vector<ImageEditorLayerComp>& comps, const QString& searchText,
                               ImageEditorLayerCompSearchScope scope, bool favoritesOnly)
{
    std::vector<QUuid> ids;
    for (const ImageEditorLayerComp* comp : filter(comps, searchText, scope, favoritesOnly))
        ids.push_back(comp->id);
    return ids;
}

// Position must lie within ids. The bounds are tested before any subtraction, since position is
// unsigned and 0 - 1 would wrap round.
std::optional<QUuid> neighbour(const std::vector<QUuid>& ids, std::size_t position,
                               ImageEditorLayerCompNavigationDirection direction)
{
    if (direction == ImageEditorLayerCompNavigationDirection::next)
        return position + 1 < ids.size() ? std::optional(ids[position + 1]) : std::nullopt;
    return position > 0 ? std::optional(ids[position - 1]) : std::nullopt;
}

// Requires a non-empty list, which both callers check first.
std::optional<QUuid> endOf(const std::vector<QUuid>& ids, ImageEditorLayerCompNavigationDirection direction)
{
    return direction == ImageEditorLayerCompNavigationDirection::next ? ids.front() : ids.back();
}

} // namespace

// For example, -name:Sky becomes the value Sky, excluded, looking in names only. A prefix with
// nothing behind it, such as name:, gives no term.
std::optional<Term> term(const QString& token, ImageEditorLayerCompSearchScope defaultScope)
{
    QString text = token;
    bool isExcluded = false;
    if (text.size() >= 2 && text.startsWith(u'-')) {
        text.remove(0, 1);
        isExcluded = true;
    }
    text = text.trimmed();
    ImageEditorLayerCompSearchScope scope = defaultScope;
    // The lower-case copy serves only to recognise the prefix. The cut is made in the text itself,
    // so the value keeps its case. Just one prefix is taken: name:comment:x looks for comment:x in
    // names.
    const QString lower = text.toLower();
    if (lower.startsWith(u"name:")) {
        scope = ImageEditorLayerCompSearchScope::name;
        text.remove(0, 5);
    } else if (lower.startsWith(u"comment:")) {
        scope = ImageEditorLayerCompSearchScope::comment;
        text.remove(0, 8);
    }
    text = text.trimmed();
    if (text.isEmpty() || text == u"-")
        return std::nullopt;
    return Term{text, isExcluded, scope};
}

std::vector<Term> terms(const QString& text, ImageEditorLayerCompSearchScope defaultScope)
{
    std::vector<Term> result;
    for (const QString& token : tokens(text)) {
        if (std::optional<Term> parsed = term(token, defaultScope))
            result.push_back(std::move(*parsed));
    }
    return result;
}

// The scope passed here has no effect on the answer, since it never decides whether a token
// becomes a term.
bool hasTerms(const QString& text) { return !terms(text, ImageEditorLayerCompSearchScope::all).empty(); }

// The pointers last only as long as the vector is neither resized nor destroyed, so it must not be
// a temporary when the result is kept.
std::vector<const ImageEditorLayerComp*> filter(const std::vector<ImageEditorLayerComp>& comps,
                                                const QString& searchText, ImageEditorLayerCompSearchScope scope,
                                                bool favoritesOnly)
{
    const std::vector<Term> parsed = terms(searchText, scope);
    std::vector<const ImageEditorLayerComp*> result;
    for (const ImageEditorLayerComp& comp : comps) {
        if (favoritesOnly && !comp.isFavorite)
            continue;
        if (parsed.empty() || matches(comp, parsed))
            result.push_back(&comp);
    }
    return result;
}

std::optional<QUuid> preferredResultID(const std::vector<ImageEditorLayerComp>& comps, const QString& searchText,
                                       ImageEditorLayerCompSearchScope scope, bool favoritesOnly,
                                       const std::optional<QUuid>& selectedID)
{
    if (!hasTerms(searchText) && !favoritesOnly)
        return std::nullopt;
    const std::vector<QUuid> ids = filteredIDs(comps, searchText, scope, favoritesOnly);
    if (selectedID && std::ranges::find(ids, *selectedID) != ids.end())
        return selectedID;
    if (ids.empty())
        return std::nullopt;
    return ids.front();
}

std::optional<QUuid> adjacentLayerCompID(const std::vector<ImageEditorLayerComp>& comps, const QString& searchText,
                                         ImageEditorLayerCompSearchScope scope, bool favoritesOnly,
                                         const std::optional<QUuid>& currentID,
                                         ImageEditorLayerCompNavigationDirection direction)
{
    // Unlike filteredAdjacentLayerCompID, this also steps with no filter active, through the whole
    // list: among A, B and C, next from B is C and next from C is nothing.
    if (!currentID)
        return std::nullopt;
    const std::vector<QUuid> ids = filteredIDs(comps, searchText, scope, favoritesOnly);
    if (ids.empty())
        return std::nullopt;
    const auto found = std::ranges::find(ids, *currentID);
    if (found == ids.end())
        return endOf(ids, direction);
    return neighbour(ids, std::size_t(found - ids.begin()), direction);
}

std::optional<QUuid> filteredAdjacentLayerCompID(const std::vector<ImageEditorLayerComp>& comps,
                                                 const QString& searchText, ImageEditorLayerCompSearchScope scope,
                                                 bool favoritesOnly, const std::optional<QUuid>& currentID,
                                                 ImageEditorLayerCompNavigationDirection direction)
{
    if (!hasTerms(searchText) && !favoritesOnly)
        return std::nullopt;
    const std::vector<QUuid> ids = filteredIDs(comps, searchText, scope, favoritesOnly);
    if (ids.empty())
        return std::nullopt;
    // Using end() for a missing selection lets it share the branch of a selection that was
    // filtered out.
    const auto found = currentID ? std::ranges::find(ids, *currentID) : ids.end();
    if (found == ids.end())
        return endOf(ids, direction);
    return neighbour(ids, std::size_t(found - ids.begin()), direction);
}

} // namespace nilt::ImageEditorLayerCompSearch
