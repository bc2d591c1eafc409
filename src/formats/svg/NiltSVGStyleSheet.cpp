/*
 * Turns the text of style elements into rules and works out which value a property has on an
 * element. collectStyleRules has to run first: specifiedValue reads the rule list and the index by
 * property that it builds, and inheritedValue calls specifiedValue up a chain of elements. Parsing
 * is all or nothing: a piece outside the subset makes a helper return nothing, and that result
 * travels up until the whole document is refused. Matching runs from the element itself towards
 * its ancestors.
 */
#include "formats/svg/NiltSVGStyleSheet.h"

#include "formats/svg/NiltEditableSVGImporter.h"

#include <QRegularExpression>

#include <algorithm>

namespace nilt::NiltEditableSVGImporter {

namespace {

// Works on whole code points, so a letter stored as two surrogates counts as one. "col-2" passes
// and "2col" does not. A colon is no name character, so ".a:hover" is refused here, its class name
// being read as "a:hover".
bool isValidIdentifier(QStringView name)
{
    const QList<uint> scalars = name.toUcs4();
    if (scalars.isEmpty())
        return false;
    const auto isNameStart = [](char32_t c) { return QChar::isLetter(c) || c == U'_' || c == U'-'; };
    if (!isNameStart(scalars.front()))
        return false;
    return std::ranges::all_of(scalars, [&](char32_t c) { return isNameStart(c) || QChar::isLetterOrNumber(c); });
}

// Comments become one space; an unclosed comment or a stray close refuses.
std::optional<QString> strippingComments(const QString& text)
{
    QString stripped;
    stripped.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (text.mid(i, 2) == u"/*") {
            const qsizetype close = text.indexOf(QStringLiteral("*/"), i + 2);
            if (close < 0)
                return std::nullopt;
            stripped.append(u' ');
            i = close + 2;
        } else if (text.mid(i, 2) == u"*/") {
            return std::nullopt;
        } else {
            stripped.append(text[i]);
            ++i;
        }
    }
    return stripped;
}

// Expects a token without white space or '>', which parseSelector has cut out. Each class or id
// part reaches to the next '.' or '#': "#b.c.d" gives the id "b" and the classes "c" and "d".
std::optional<Compound> parseCompound(const QString& token)
{
    Compound compound;
    qsizetype position = 0;
    if (!token.startsWith(u'.') && !token.startsWith(u'#')) {
        qsizetype end = position;
        while (end < token.size() && token[end] != u'.' && token[end] != u'#')
            ++end;
        // Type names are stored in lower case because compoundMatches compares them with
        // lowerName(). Class names and ids keep their case.
        const QString type = token.left(end);
        if (type == u"*")
            compound.typeName = type;
        else if (supportedTypeSelectorElements().contains(type.toLower()))
            compound.typeName = type.toLower();
        else
            return std::nullopt;
        position = end;
    }
    while (position < token.size()) {
        const QChar marker = token[position];
        qsizetype end = position + 1;
        while (end < token.size() && token[end] != u'.' && token[end] != u'#')
            ++end;
        const QString name = token.mid(position + 1, end - position - 1);
        if (!isValidIdentifier(name))
            return std::nullopt;
        if (marker == u'.') {
            compound.classes.push_back(name);
        } else {
            if (compound.id)
                return std::nullopt;
            compound.id = name;
        }
        position = end;
    }
    if (!compound.typeName && !compound.id && compound.classes.empty())
        return std::nullopt;
    return compound;
}

// Alternates between a compound and the combinator after it, so combinators[i] stands between
// compounds[i] and compounds[i + 1]; selectorMatches relies on that. ".a > .b#c" yields two
// compounds, one child combinator and a specificity of 10 + 110 = 120.
std::optional<StyleRule> parseSelector(const QString& piece)
{
    StyleRule rule;
    qsizetype position = 0;
    while (true) {
        qsizetype end = position;
        while (end < piece.size() && !piece[end].isSpace() && piece[end] != u'>')
            ++end;
        const std::optional<Compound> compound = parseCompound(piece.mid(position, end - position));
        // An empty token means the piece starts with '>' or has two of them in a row.
        if (end == position || !compound)
            return std::nullopt;
        rule.compounds.push_back(*compound);
        position = end;
        if (position >= piece.size())
            break;
        // White space alone means descendant, but '>' may have spaces round it, so the choice
        // waits until the spaces are skipped.
        const qsizetype beforeSpace = position;
        while (position < piece.size() && piece[position].isSpace())
            ++position;
        if (position >= piece.size())
            break;
        if (piece[position] == u'>') {
            ++position;
            while (position < piece.size() && piece[position].isSpace())
                ++position;
            if (position >= piece.size())
                return std::nullopt;
            rule.combinators.push_back(Combinator::child);
        } else if (position > beforeSpace) {
            rule.combinators.push_back(Combinator::descendant);
        } else {
            return std::nullopt;
        }
    }
    if (rule.compounds.empty() || rule.combinators.size() + 1 != rule.compounds.size())
        return std::nullopt;
    // The universal selector adds nothing, so "*.a" weighs the same as ".a".
    for (const Compound& compound : rule.compounds)
        rule.specificity += (compound.id ? 100 : 0) + 10 * int(compound.classes.size())
                            + (compound.typeName && *compound.typeName != u"*" ? 1 : 0);
    return rule;
}

// Reads one block after another; reaching the end of the text is the one successful way out, and a
// blank sheet gives an empty list. The counter runs on across sheets, so blocks in a later style
// element rank as later.
std::optional<StyleRuleList> parseStyleSheet(const QString& sheet, int& blockCounter)
{
    const std::optional<QString> text = strippingComments(sheet);
    if (!text)
        return std::nullopt;
    StyleRuleList rules;
    qsizetype position = 0;
    while (true) {
        while (position < text->size() && (*text)[position].isSpace())
            ++position;
        if (position >= text->size())
            return rules;
        const qsizetype open = text->indexOf(u'{', position);
        if (open < 0)
            return std::nullopt;
        const qsizetype close = text->indexOf(u'}', open + 1);
        if (close < 0)
            return std::nullopt;
        const QString selectors = text->mid(position, open - position).trimmed();
        const QString block = text->mid(open + 1, close - open - 1);
        // The block ends at the first closing brace, so nesting leaves an opening brace inside it:
        // in "@media print{.a{fill:red}}" the block reads ".a{fill:red" and the sheet is refused.
        if (selectors.isEmpty() || selectors.contains(u'}') || block.contains(u'{'))
            return std::nullopt;
        const auto declarations = parseDeclarations(block);
        if (!declarations)
            return std::nullopt;
        // Selectors separated by commas become separate rules that share one order and the same
        // declarations. An empty piece, as in ".a,,.b", refuses the whole sheet.
        const int order = blockCounter++;
        for (const QString& raw : selectors.split(u',')) {
            const QString piece = raw.trimmed();
            if (piece.isEmpty())
                return std::nullopt;
            std::optional<StyleRule> rule = parseSelector(piece);
            if (!rule)
                return std::nullopt;
            rule->declarations = *declarations;
            rule->sourceOrder = order;
            rules.push_back(std::move(*rule));
        }
        position = close + 1;
    }
}

} // namespace

std::optional<StyleRules> collectStyleRules(const Element& root)
{
    bool refused = false;
    std::vector<const Element*> styles;
    forEachDescendant(root, [&](const Element& element) {
        if (element.lowerName() == u"link")
            refused = true;
        if (element.lowerName() == u"style")
            styles.push_back(&element);
    });
    if (refused)
        return std::nullopt;
    StyleRules rules;
    int blockCounter = 0;
    for (const Element* style : styles) {
        // The one attribute accepted is a type of text/css. Another, such as media, could make the
        // sheet apply under some conditions only.
        for (const auto& [name, value] : style->attributes) {
            if (name != u"type" || value.trimmed().toLower() != u"text/css")
                return std::nullopt;
        }
        std::optional<StyleRuleList> sheet = parseStyleSheet(style->text, blockCounter);
        if (!sheet)
            return std::nullopt;
        std::ranges::move(*sheet, std::back_inserter(rules.rules));
    }
    // The indexes are taken once all sheets are joined and point into rules.rules, so that list
    // must not be reordered or shortened afterwards.
    for (std::size_t i = 0; i < rules.rules.size(); ++i) {
        for (const auto& [property, value] : rules.rules[i].declarations)
            rules.byProperty[property].push_back(i);
    }
    return rules;
}

namespace {

// Parts the compound leaves out do not restrict the match. An element without an id fails an id
// test, since an empty optional differs from a string. The element may carry further classes, in
// whatever order.
bool compoundMatches(const Compound& compound, const Element& element)
{
    if (compound.typeName && *compound.typeName != u"*" && element.lowerName() != *compound.typeName)
        return false;
    if (compound.id && element.attribute(QStringLiteral("id")) != *compound.id)
        return false;
    if (compound.classes.empty())
        return true;
    const std::vector<QString> names = classNames(element);
    return std::ranges::all_of(compound.classes,
                               [&](const QString& name) { return std::ranges::find(names, name) != names.end(); });
}

// Whether compound `index` of the rule and the compounds left of it match
// `element` and its ancestors. Each (compound, element) pair is decided once:
// descendant combinators would otherwise try every combination of
// ancestors, which a hostile file can make astronomically many.
bool selectorMatches(std::size_t index, const Element& element, const StyleRule& rule,
                     std::map<std::pair<std::size_t, const Element*>, bool>& decided)
{
    const auto key = std::pair(index, &element);
    if (const auto known = decided.find(key); known != decided.end())
        return known->second;
    bool matches = compoundMatches(rule.compounds[index], element);
    if (matches && index > 0) {
        if (rule.combinators[index - 1] == Combinator::child) {
            matches = element.parent && selectorMatches(index - 1, *element.parent, rule, decided);
        } else {
            // The nearest match may not be enough. For ".a > .b .c" the closest ancestor with
            // class b may not sit directly in an a while one further up does, so the walk goes on
            // until the whole left part matches.
            matches = false;
            for (const Element* ancestor = element.parent; ancestor && !matches; ancestor = ancestor->parent)
                matches = selectorMatches(index - 1, *ancestor, rule, decided);
        }
    }
    // Writing the entry after the recursion is enough, because each call goes to a lower index and
    // a higher element and never comes back to this key.
    decided[key] = matches;
    return matches;
}

bool selectorMatches(const StyleRule& rule, const Element& element)
{
    // Most rules fail on the element itself; only the rest need the walk.
    if (!compoundMatches(rule.compounds.back(), element))
        return false;
    if (rule.compounds.size() == 1)
        return true;
    // The map serves one rule only, as its keys hold compound positions that mean something else
    // in another rule.
    std::map<std::pair<std::size_t, const Element*>, bool> decided;
    return selectorMatches(rule.compounds.size() - 1, element, rule, decided);
}

} // namespace

std::optional<QString> specifiedValue(const QString& property, const Element& element, const StyleRules& rules)
{
    if (const auto style = element.attribute(QStringLiteral("style"))) {
        if (const auto declarations = parseDeclarations(*style)) {
            if (const auto found = declarations->find(property); found != declarations->end())
                return found->second;
        }
    }
    const StyleRule* best = nullptr;
    static const std::vector<std::size_t> none;
    const auto declaring = rules.byProperty.find(property);
    for (const std::size_t index : declaring == rules.byProperty.end() ? none : declaring->second) {
        const StyleRule& rule = rules.rules[index];
        if (!selectorMatches(rule, element))
            continue;
        // Specificity decides first, and on a tie the later block wins: with specificities 10, 20,
        // 20 and orders 0, 1, 2 the third rule is kept.
        if (!best || rule.specificity > best->specificity
            || (rule.specificity == best->specificity && rule.sourceOrder >= best->sourceOrder))
            best = &rule;
    }
    // The property is present, since byProperty lists just the rules that declare it.
    if (best)
        return best->declarations.at(property);
    for (const auto& [name, value] : element.attributes) {
        if (name == property)
            return value;
    }
    return std::nullopt;
}

// Walks from the last element of the chain to the first and takes the nearest value. An explicit
// "inherit" counts as no value: with "red" on the first element, "inherit" on the second and
// nothing on the third, the result is "red". The chain must hold no null pointers.
std::optional<QString> inheritedValue(const QString& property, const std::vector<const Element*>& chain,
                                      const StyleRules& rules)
{
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const std::optional<QString> value = specifiedValue(property, **it, rules);
        if (value && value->trimmed().toLower() != u"inherit")
            return value;
    }
    return std::nullopt;
}
} // namespace nilt::NiltEditableSVGImporter
