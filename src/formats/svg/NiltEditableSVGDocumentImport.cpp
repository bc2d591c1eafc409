#include "formats/svg/NiltEditableSVGDocumentImport.h"

#include "formats/svg/NiltEditableSVGImporter.h"
#include "formats/svg/NiltSVGPathParser.h"
#include "formats/svg/SVGSimplePolygon.h"
#include "platform/EnumNames.h"
#include "platform/ImageLimits.h"
#include "platform/PlatformImage.h"

#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRegularExpression>
#include <QStringConverter>
#include <QStringList>
#include <QXmlStreamReader>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace nilt::NiltEditableSVGImporter {

namespace {

// The few elements of a parsed document, with parent links.
struct Element {
    QString localName;
    QString qualifiedName;
    std::map<QString, QString> attributes; // by qualified name
    Element* parent = nullptr;
    std::vector<std::unique_ptr<Element>> children;
    // The text content, kept only for style elements (their sheet).
    QString text;
    // This element when it is a style element, else the nearest such
    // ancestor.
    Element* styleOwner = nullptr;

    std::optional<QString> attribute(const QString& name) const
    {
        if (auto it = attributes.find(name); it != attributes.end())
            return it->second;
        return std::nullopt;
    }
    QString lowerName() const { return (localName.isEmpty() ? qualifiedName : localName).toLower(); }
};

// A document nested deeper than this is not a plain drawing.
constexpr int maximumDepth = 256;

std::unique_ptr<Element> parseXML(QByteArrayView data)
{
    QXmlStreamReader reader(data.toByteArray());
    std::unique_ptr<Element> root;
    Element* current = nullptr;
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            return nullptr;
        if (token == QXmlStreamReader::StartElement) {
            if (++depth > maximumDepth)
                return nullptr;
            auto element = std::make_unique<Element>();
            element->localName = reader.name().toString();
            element->qualifiedName = reader.qualifiedName().toString();
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                element->attributes[attribute.qualifiedName().toString()] = attribute.value().toString();
            Element* raw = element.get();
            raw->styleOwner = raw->lowerName() == u"style" ? raw : current ? current->styleOwner : nullptr;
            if (!current) {
                if (root)
                    return nullptr;
                root = std::move(element);
            } else {
                element->parent = current;
                current->children.push_back(std::move(element));
            }
            current = raw;
        } else if (token == QXmlStreamReader::Characters && current) {
            for (Element* style = current->styleOwner; style; style = style->parent ? style->parent->styleOwner : nullptr)
                style->text += reader.text();
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
            current = current ? current->parent : nullptr;
        }
    }
    if (reader.hasError())
        return nullptr;
    return root;
}

template <typename Visit>
void forEachDescendant(const Element& element, Visit&& visit)
{
    for (const auto& child : element.children) {
        visit(*child);
        forEachDescendant(*child, visit);
    }
}

std::vector<QString> splitAtCommasAndWhiteSpace(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    std::vector<QString> pieces;
    for (const QString& piece : text.split(separators, Qt::SkipEmptyParts))
        pieces.push_back(piece);
    return pieces;
}

std::optional<double> viewportScale(const Element& root)
{
    const std::optional<QString> viewBox = root.attribute(QStringLiteral("viewBox"));
    if (!viewBox || viewBox->isEmpty())
        return 1.0;
    std::vector<double> numbers;
    for (const QString& piece : splitAtCommasAndWhiteSpace(*viewBox)) {
        if (const auto number = parseNumber(piece))
            numbers.push_back(*number);
    }
    if (numbers.size() != 4 || !(numbers[2] > 0) || !(numbers[3] > 0))
        return std::nullopt;
    const auto width = root.attribute(QStringLiteral("width"));
    const auto height = root.attribute(QStringLiteral("height"));
    if (!width && !height)
        return 1.0;
    if (!width || !height)
        return std::nullopt;
    const auto w = parseLength(*width);
    const auto h = parseLength(*height);
    if (!w || !h || !(*w > 0) || !(*h > 0))
        return std::nullopt;
    if (const auto aspect = root.attribute(QStringLiteral("preserveAspectRatio"))) {
        if (aspect->simplified().toLower() != u"xmidymid meet")
            return std::nullopt;
    }
    const double horizontal = *w / numbers[2];
    const double vertical = *h / numbers[3];
    if (std::abs(horizontal - vertical) > 0.000001)
        return std::nullopt;
    if (!(horizontal > 0) || !std::isfinite(horizontal))
        return std::nullopt;
    return horizontal;
}

const QStringList refusedAttributes = {
    QStringLiteral("transform"),    QStringLiteral("clip-path"),    QStringLiteral("mask"),
    QStringLiteral("filter"),       QStringLiteral("marker"),       QStringLiteral("marker-start"),
    QStringLiteral("marker-mid"),   QStringLiteral("marker-end"),   QStringLiteral("vector-effect"),
    QStringLiteral("paint-order"),  QStringLiteral("display"),      QStringLiteral("visibility"),
};

// ---- Style sheets: a strict subset of CSS that can be applied exactly.

struct Compound {
    std::optional<QString> typeName; // lower case; "*" for the universal selector
    std::optional<QString> id;
    std::vector<QString> classes;
};

enum class Combinator { descendant, child };

struct StyleRule {
    std::vector<Compound> compounds;
    std::vector<Combinator> combinators; // one fewer than compounds
    std::map<QString, QString> declarations;
    int sourceOrder = 0;
    int specificity = 0;
};

using StyleRuleList = std::vector<StyleRule>;

// The rules of a document, and for each property the rules that declare it,
// so a lookup passes over only those.
struct StyleRules {
    StyleRuleList rules;
    std::map<QString, std::vector<std::size_t>> byProperty;
};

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

std::vector<QString> classNames(const Element& element)
{
    std::vector<QString> names;
    if (const auto text = element.attribute(QStringLiteral("class"))) {
        static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
        for (const QString& name : text->split(whiteSpace, Qt::SkipEmptyParts))
            names.push_back(name);
    }
    return names;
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

std::optional<Compound> parseCompound(const QString& token)
{
    Compound compound;
    qsizetype position = 0;
    if (!token.startsWith(u'.') && !token.startsWith(u'#')) {
        qsizetype end = position;
        while (end < token.size() && token[end] != u'.' && token[end] != u'#')
            ++end;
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

std::optional<StyleRule> parseSelector(const QString& piece)
{
    StyleRule rule;
    qsizetype position = 0;
    while (true) {
        qsizetype end = position;
        while (end < piece.size() && !piece[end].isSpace() && piece[end] != u'>')
            ++end;
        const std::optional<Compound> compound = parseCompound(piece.mid(position, end - position));
        if (end == position || !compound)
            return std::nullopt;
        rule.compounds.push_back(*compound);
        position = end;
        if (position >= piece.size())
            break;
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
    for (const Compound& compound : rule.compounds)
        rule.specificity += (compound.id ? 100 : 0) + 10 * int(compound.classes.size())
            + (compound.typeName && *compound.typeName != u"*" ? 1 : 0);
    return rule;
}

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
        if (selectors.isEmpty() || selectors.contains(u'}') || block.contains(u'{'))
            return std::nullopt;
        const auto declarations = parseDeclarations(block);
        if (!declarations)
            return std::nullopt;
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

// The rules of every style element, in document order; nothing when the
// document links a sheet or holds one outside the subset.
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
        for (const auto& [name, value] : style->attributes) {
            if (name != u"type" || value.trimmed().toLower() != u"text/css")
                return std::nullopt;
        }
        std::optional<StyleRuleList> sheet = parseStyleSheet(style->text, blockCounter);
        if (!sheet)
            return std::nullopt;
        std::ranges::move(*sheet, std::back_inserter(rules.rules));
    }
    for (std::size_t i = 0; i < rules.rules.size(); ++i) {
        for (const auto& [property, value] : rules.rules[i].declarations)
            rules.byProperty[property].push_back(i);
    }
    return rules;
}

bool compoundMatches(const Compound& compound, const Element& element)
{
    if (compound.typeName && *compound.typeName != u"*" && element.lowerName() != *compound.typeName)
        return false;
    if (compound.id && element.attribute(QStringLiteral("id")) != *compound.id)
        return false;
    if (compound.classes.empty())
        return true;
    const std::vector<QString> names = classNames(element);
    return std::ranges::all_of(compound.classes, [&](const QString& name) { return std::ranges::find(names, name) != names.end(); });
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
            matches = false;
            for (const Element* ancestor = element.parent; ancestor && !matches; ancestor = ancestor->parent)
                matches = selectorMatches(index - 1, *ancestor, rule, decided);
        }
    }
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
    std::map<std::pair<std::size_t, const Element*>, bool> decided;
    return selectorMatches(rule.compounds.size() - 1, element, rule, decided);
}

// The value set on the element itself: its style attribute, then the most
// specific (and, among equals, the last) rule, then its attribute.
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
        if (!best || rule.specificity > best->specificity
            || (rule.specificity == best->specificity && rule.sourceOrder >= best->sourceOrder))
            best = &rule;
    }
    if (best)
        return best->declarations.at(property);
    for (const auto& [name, value] : element.attributes) {
        if (name == property)
            return value;
    }
    return std::nullopt;
}

// The value that reaches the drawable element (last of the chain) through
// inheritance; nothing leaves the property's default.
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

// ---- Presentation: paint, opacities and stroke settings.

// A colour with alpha 1 (clear for none) and the paint's own alpha.
struct Paint {
    RGBAColor color = RGBAColor::clear();
    double alpha = 0;
};

// 0...1, or 0%...100%; anything else (never clamped) is no opacity.
std::optional<double> parseOpacity(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.endsWith(u'%')) {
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
    if (text.contains(u',')) {
        if (text.contains(u'/'))
            return std::nullopt;
        std::vector<QString> pieces;
        for (const QString& piece : text.split(u',')) {
            if (piece.trimmed().isEmpty())
                return std::nullopt;
            pieces.push_back(piece.trimmed());
        }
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
        const QStringList tokens = parts[1].split(space, Qt::SkipEmptyParts);
        if (tokens.size() != 1)
            return std::nullopt;
        alpha = tokens[0];
    }
    return std::pair(std::vector<QString>(components.begin(), components.end()), alpha);
}

std::optional<double> percentage(const QString& text)
{
    if (!text.endsWith(u'%'))
        return std::nullopt;
    const auto value = parseNumber(text.chopped(1));
    if (!value || *value < 0 || *value > 100)
        return std::nullopt;
    return *value / 100;
}

std::optional<Paint> parseHSLColor(const QString& text, bool hasAlpha)
{
    if (!text.endsWith(u')'))
        return std::nullopt;
    const qsizetype open = text.indexOf(u'(');
    const auto arguments = colorFunctionArguments(text.mid(open + 1, text.size() - open - 2), hasAlpha);
    if (!arguments)
        return std::nullopt;
    const QString& hueText = arguments->first[0];
    std::optional<double> hue;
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
    if (!hasUnit)
        hue = parseNumber(hueText);
    const auto saturation = percentage(arguments->first[1]);
    const auto lightness = percentage(arguments->first[2]);
    if (!hue || !std::isfinite(*hue) || !saturation || !lightness)
        return std::nullopt;
    double alpha = 1;
    if (arguments->second) {
        const auto parsed = parseOpacity(*arguments->second);
        if (!parsed)
            return std::nullopt;
        alpha = *parsed;
    }
    double h = std::fmod(*hue, 360.0);
    if (h < 0)
        h += 360;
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
    return Paint{RGBAColor{r + m, g + m, b + m, 1}, alpha};
}

std::optional<Paint> parseColor(const QString& text)
{
    const QString value = text.trimmed().toLower();
    if (value == u"none" || value == u"transparent")
        return Paint{};
    if (value.startsWith(u'#')) {
        QString digits = value.mid(1);
        if (digits.size() == 3 || digits.size() == 4) {
            QString doubled;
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
        const quint32 rgb = hasAlpha ? packed >> 8 : packed;
        const auto channel = [&](int shift) { return double((rgb >> shift) & 0xFF) / 255.0; };
        return Paint{RGBAColor{channel(16), channel(8), channel(0), 1}, hasAlpha ? double(packed & 0xFF) / 255.0 : 1.0};
    }
    if (value.startsWith(u"rgb(") || value.startsWith(u"rgba(")) {
        if (!value.endsWith(u')'))
            return std::nullopt;
        const qsizetype open = value.indexOf(u'(');
        const auto arguments = colorFunctionArguments(value.mid(open + 1, value.size() - open - 2),
                                                      value.startsWith(u"rgba("));
        if (!arguments)
            return std::nullopt;
        double components[3];
        for (int i = 0; i < 3; ++i) {
            const QString& piece = arguments->first[std::size_t(i)];
            if (const auto percent = percentage(piece)) {
                components[i] = *percent;
            } else {
                const auto number = piece.endsWith(u'%') ? std::nullopt : parseNumber(piece);
                if (!number || *number < 0 || *number > 255)
                    return std::nullopt;
                components[i] = *number / 255;
            }
        }
        double alpha = 1;
        if (arguments->second) {
            const auto parsed = parseOpacity(*arguments->second);
            if (!parsed)
                return std::nullopt;
            alpha = *parsed;
        }
        return Paint{RGBAColor{components[0], components[1], components[2], 1}, alpha};
    }
    if (value.startsWith(u"hsl(") || value.startsWith(u"hsla("))
        return parseHSLColor(value, value.startsWith(u"hsla("));
    if (const auto named = namedColor(value))
        return Paint{*named, 1};
    return std::nullopt;
}

// A paint text; "currentColor" takes the "color" set nearest up the chain.
std::optional<Paint> resolvePaint(const QString& text, const std::vector<const Element*>& chain, const StyleRules& rules)
{
    if (text.trimmed().toLower() != u"currentcolor")
        return parseColor(text);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const std::optional<QString> color = specifiedValue(QStringLiteral("color"), **it, rules);
        if (!color)
            continue;
        const QString keyword = color->trimmed().toLower();
        if (keyword == u"currentcolor" || keyword == u"inherit")
            continue;
        if (keyword == u"none")
            return std::nullopt;
        return parseColor(*color);
    }
    return parseColor(QStringLiteral("black"));
}

struct Presentation {
    Paint fill{RGBAColor::black(), 1};
    double fillOpacity = 1;
    Paint stroke;
    double strokeOpacity = 1;
    double strokeWidth = 1;
    ImageEditorStrokeCap strokeCap = ImageEditorStrokeCap::butt;
    ImageEditorStrokeJoin strokeJoin = ImageEditorStrokeJoin::miter;
    double strokeMiterLimit = 4;
    std::vector<double> strokeDashPattern;
    double strokeDashOffset = 0;
    std::optional<QString> fillRule;

    bool isStroked() const { return strokeOpacity > 0 && strokeWidth > 0; }
    bool isFilled() const { return fillOpacity > 0; }
};

// A dash list: lengths separated by commas or white space, each with an
// optional "px"; pieces that are no number are skipped. Every length must
// be positive; an odd list is repeated once; at most 16 lengths.
std::optional<std::vector<double>> parseDashArray(const QString& text)
{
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
    if (dashes.empty() || std::ranges::any_of(dashes, [](double d) { return !(d > 0); }))
        return std::nullopt;
    if (dashes.size() % 2 == 1)
        dashes.insert(dashes.end(), dashes.begin(), dashes.end());
    if (dashes.size() > 16)
        return std::nullopt;
    return dashes;
}

// The presentation of the drawable element from its own attributes and
// style attribute. Inherited presentation is not resolved here, so any
// ancestor that sets presentation refuses the file rather than drawing it
// wrongly.
std::optional<Presentation> resolvePresentation(const std::vector<const Element*>& chain, const StyleRules& rules,
                                                double scale)
{
    const auto value = [&](const char* property, const char* fallback) {
        return inheritedValue(QLatin1String(property), chain, rules).value_or(QLatin1String(fallback));
    };
    // Opacity is not inherited but multiplies down the chain.
    double groupOpacity = 1;
    for (const Element* element : chain) {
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
    const auto dashes = dashText ? parseDashArray(*dashText) : std::optional(std::vector<double>{});
    const auto dashOffset = parseLength(value("stroke-dashoffset", "0"));
    if (!fillOpacity || !strokeOpacity || !fill || !stroke || !strokeWidth || !miterLimit || !cap || !join || !dashes
        || !dashOffset)
        return std::nullopt;

    Presentation presentation;
    presentation.fill = *fill;
    presentation.stroke = *stroke;
    presentation.fillOpacity = *fillOpacity * fill->alpha * groupOpacity;
    presentation.strokeOpacity = *strokeOpacity * stroke->alpha * groupOpacity;
    presentation.strokeWidth = *strokeWidth * scale;
    presentation.strokeCap = *cap;
    presentation.strokeJoin = *join;
    presentation.strokeMiterLimit = *miterLimit;
    presentation.strokeDashPattern = *dashes;
    for (double& dash : presentation.strokeDashPattern)
        dash *= scale;
    presentation.strokeDashOffset = *dashOffset * scale;
    presentation.fillRule = inheritedValue(QStringLiteral("fill-rule"), chain, rules);
    // Values the shape model cannot hold refuse the file; nothing is clamped.
    if (!(presentation.strokeWidth >= 0 && presentation.strokeWidth <= ImageEditorShapeContent::maximumStrokeWidth))
        return std::nullopt;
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

std::optional<double> lengthAttribute(const Element& element, const QString& name, double fallback)
{
    const auto text = element.attribute(name);
    if (!text)
        return fallback;
    return parseLength(*text);
}

std::optional<NiltEditableSVGImport> parametricShape(ImageEditorShapeKind kind, double width, double height,
                                                     double cornerRadius, const Presentation& presentation)
{
    const bool stroked = presentation.strokeOpacity > 0 && presentation.strokeWidth > 0;
    const bool filled = presentation.fillOpacity > 0;
    if (!stroked && !filled)
        return std::nullopt;
    if (stroked && presentation.strokeWidth > std::min(width, height))
        return std::nullopt;
    const double outset = stroked ? presentation.strokeWidth : 0;
    const QSizeF size(width + outset, height + outset);
    if (!std::isfinite(size.width()) || !std::isfinite(size.height()) || !(size.width() > 0) || !(size.height() > 0))
        return std::nullopt;

    ImageEditorShapeContent content;
    content.kind = kind;
    content.fillColor = presentation.fill.color;
    content.fillOpacity = presentation.fillOpacity;
    content.strokeColor = presentation.stroke.color;
    content.strokeWidth = std::max(ImageEditorShapeContent::minimumStrokeWidth, presentation.strokeWidth);
    content.strokeOpacity = stroked ? presentation.strokeOpacity : 0;
    content.strokePosition = ImageEditorStrokePosition::center;
    content.strokeCap = presentation.strokeCap;
    content.strokeJoin = presentation.strokeJoin;
    content.strokeMiterLimit = presentation.strokeMiterLimit;
    content.strokeDashPattern = presentation.strokeDashPattern;
    content.strokeDashOffset = presentation.strokeDashOffset;
    content.cornerRadius = cornerRadius;
    content.isPathClosed = true;
    return NiltEditableSVGImport{content.sanitized(size), size};
}

// Only circular corners: "rx" and "ry" (one standing for both when the
// other is absent), each clamped to half its side, must agree.
std::optional<double> rectangleCornerRadius(const Element& element, double width, double height)
{
    const auto rxText = element.attribute(QStringLiteral("rx"));
    const auto ryText = element.attribute(QStringLiteral("ry"));
    std::optional<double> rx = rxText ? parseLength(*rxText) : std::nullopt;
    std::optional<double> ry = ryText ? parseLength(*ryText) : std::nullopt;
    if ((rxText && !rx) || (ryText && !ry))
        return std::nullopt;
    if (!rx && !ry)
        return 0.0;
    if (!rx)
        rx = ry;
    if (!ry)
        ry = rx;
    if (*rx < 0 || *ry < 0)
        return std::nullopt;
    const double clampedX = std::min(*rx, width / 2);
    const double clampedY = std::min(*ry, height / 2);
    if (std::abs(clampedX - clampedY) > 0.000001)
        return std::nullopt;
    return clampedX;
}

std::optional<NiltEditableSVGImport> rectangleShape(const Element& element, const Presentation& presentation,
                                                    double scale)
{
    const auto width = lengthAttribute(element, QStringLiteral("width"), -1);
    const auto height = lengthAttribute(element, QStringLiteral("height"), -1);
    if (!width || !height || !(*width > 0) || !(*height > 0))
        return std::nullopt;
    if (!lengthAttribute(element, QStringLiteral("x"), 0) || !lengthAttribute(element, QStringLiteral("y"), 0))
        return std::nullopt;
    const std::optional<double> corner = rectangleCornerRadius(element, *width, *height);
    if (!corner)
        return std::nullopt;
    return parametricShape(ImageEditorShapeKind::rectangle, *width * scale, *height * scale, *corner * scale,
                           presentation);
}

std::optional<NiltEditableSVGImport> ellipseShape(const Element& element, const Presentation& presentation,
                                                  double scale)
{
    if (!lengthAttribute(element, QStringLiteral("cx"), 0) || !lengthAttribute(element, QStringLiteral("cy"), 0))
        return std::nullopt;
    std::optional<double> rx;
    std::optional<double> ry;
    // A circle with its own radii, or an ellipse with one radius, is not a
    // plain shape of either kind.
    if (element.lowerName() == u"circle") {
        if (element.attribute(QStringLiteral("rx")) || element.attribute(QStringLiteral("ry")))
            return std::nullopt;
        rx = ry = lengthAttribute(element, QStringLiteral("r"), -1);
    } else {
        if (element.attribute(QStringLiteral("r")))
            return std::nullopt;
        rx = lengthAttribute(element, QStringLiteral("rx"), -1);
        ry = lengthAttribute(element, QStringLiteral("ry"), -1);
    }
    if (!rx || !ry || !(*rx > 0) || !(*ry > 0))
        return std::nullopt;
    return parametricShape(ImageEditorShapeKind::ellipse, *rx * 2 * scale, *ry * 2 * scale, 0, presentation);
}


// Path geometry: anchors in user units times the scale, placed in a frame
// of their own.
using Anchors = std::vector<ImageEditorPathAnchor>;

bool isUsableBox(const QRectF& box)
{
    return std::isfinite(box.x()) && std::isfinite(box.y()) && std::isfinite(box.width())
        && std::isfinite(box.height()) && box.width() > 0 && box.height() > 0;
}

QRectF united(const std::optional<QRectF>& a, const QRectF& b) { return a ? a->united(b) : b; }

// The outline of one anchor list: straight where neither side has a
// control, cubic otherwise.
QPainterPath outlinePath(const Anchors& anchors, bool closed)
{
    QPainterPath path;
    if (anchors.empty())
        return path;
    path.moveTo(anchors.front().point);
    const auto segment = [&](const ImageEditorPathAnchor& from, const ImageEditorPathAnchor& to) {
        if (!from.outControl && !to.inControl)
            path.lineTo(to.point);
        else
            path.cubicTo(from.outControl.value_or(from.point), to.inControl.value_or(to.point), to.point);
    };
    for (std::size_t i = 1; i < anchors.size(); ++i)
        segment(anchors[i - 1], anchors[i]);
    if (closed) {
        if (anchors.size() > 2 && (anchors.back().outControl || anchors.front().inControl))
            segment(anchors.back(), anchors.front());
        path.closeSubpath();
    }
    return path;
}

// The area a centred stroke of the presentation covers around `path`.
QRectF strokedBounds(const QPainterPath& path, const Presentation& presentation)
{
    QPainterPathStroker stroker;
    stroker.setWidth(presentation.strokeWidth);
    stroker.setCapStyle(presentation.strokeCap == ImageEditorStrokeCap::round    ? Qt::RoundCap
                        : presentation.strokeCap == ImageEditorStrokeCap::square ? Qt::SquareCap
                                                                                  : Qt::FlatCap);
    stroker.setJoinStyle(presentation.strokeJoin == ImageEditorStrokeJoin::round   ? Qt::RoundJoin
                         : presentation.strokeJoin == ImageEditorStrokeJoin::bevel ? Qt::BevelJoin
                                                                                    : Qt::MiterJoin);
    stroker.setMiterLimit(presentation.strokeMiterLimit);
    return stroker.createStroke(path).boundingRect();
}

// A round or square cap draws a dot where a path has no length.
std::optional<QRectF> dotBounds(const Anchors& anchors, const Presentation& presentation)
{
    if (presentation.strokeCap == ImageEditorStrokeCap::butt || anchors.empty())
        return std::nullopt;
    const QPointF first = anchors.front().point;
    if (!std::ranges::all_of(anchors, [&](const ImageEditorPathAnchor& a) { return exactlyEqual(a.point, first); }))
        return std::nullopt;
    const double w = presentation.strokeWidth;
    return QRectF(first.x() - w / 2, first.y() - w / 2, w, w);
}

// Moves every point and control so the box sits at the origin, centred in a
// frame at least one unit a side; the frame's size.
QSizeF normalize(std::vector<Anchors>& subpaths, const QRectF& box)
{
    const QSizeF size(std::max(box.width(), 1.0), std::max(box.height(), 1.0));
    const QPointF offset((size.width() - box.width()) * 0.5 - box.x(), (size.height() - box.height()) * 0.5 - box.y());
    for (Anchors& anchors : subpaths) {
        for (ImageEditorPathAnchor& anchor : anchors) {
            anchor.point += offset;
            if (anchor.inControl)
                *anchor.inControl += offset;
            if (anchor.outControl)
                *anchor.outControl += offset;
        }
    }
    return size;
}

NiltEditableSVGImport pathContent(std::vector<Anchors> subpaths, const QSizeF& size, bool closed, double fillOpacity,
                                  double strokeWidth, double strokeOpacity, const Presentation& presentation)
{
    ImageEditorShapeContent content;
    content.kind = ImageEditorShapeKind::path;
    content.fillColor = presentation.fill.color;
    content.fillOpacity = fillOpacity;
    content.strokeColor = presentation.stroke.color;
    content.strokeWidth = strokeWidth;
    content.strokeOpacity = strokeOpacity;
    content.strokePosition = ImageEditorStrokePosition::center;
    content.strokeCap = presentation.strokeCap;
    content.strokeJoin = presentation.strokeJoin;
    content.strokeMiterLimit = presentation.strokeMiterLimit;
    content.strokeDashPattern = presentation.strokeDashPattern;
    content.strokeDashOffset = presentation.strokeDashOffset;
    for (const ImageEditorPathAnchor& anchor : subpaths.front())
        content.pathPoints.push_back(anchor.point);
    content.pathAnchors = std::move(subpaths.front());
    content.pathSubpaths.assign(std::make_move_iterator(subpaths.begin() + 1), std::make_move_iterator(subpaths.end()));
    content.isPathClosed = closed;
    return {std::move(content), size};
}

// The shape model fills with the even-odd rule; a non-zero rule is taken
// only where both rules paint the same: one simple straight-edged polygon.
bool isFillRuleSupported(const std::optional<QString>& value, const std::vector<Anchors>& subpaths, double fillOpacity)
{
    if (fillOpacity <= 0)
        return true;
    const QString rule = value.value_or(QStringLiteral("nonzero")).trimmed().toLower().remove(u'-');
    if (rule == u"evenodd")
        return true;
    if (rule != u"nonzero" || subpaths.size() != 1 || subpaths.front().size() < 3)
        return false;
    std::vector<QPointF> points;
    for (const ImageEditorPathAnchor& anchor : subpaths.front()) {
        if (anchor.inControl || anchor.outControl)
            return false;
        points.push_back(anchor.point);
    }
    if (exactlyEqual(points.back(), points.front()))
        points.pop_back();
    return SVGSimplePolygon::check(points) == SVGSimplePolygon::Verdict::simple;
}

std::optional<QRectF> pathBounds(const std::vector<Anchors>& subpaths, bool closed, const Presentation& presentation)
{
    std::optional<QRectF> box;
    if (closed && presentation.isFilled()) {
        for (const Anchors& anchors : subpaths) {
            const QRectF fill = outlinePath(anchors, true).boundingRect();
            if (isUsableBox(fill))
                box = united(box, fill);
        }
    }
    if (presentation.isStroked() && std::isfinite(presentation.strokeWidth)) {
        for (const Anchors& anchors : subpaths) {
            if (anchors.empty())
                continue;
            QRectF stroke = strokedBounds(outlinePath(anchors, closed), presentation);
            if (!isUsableBox(stroke)) {
                const std::optional<QRectF> dot = closed ? std::nullopt : dotBounds(anchors, presentation);
                if (!dot || !isUsableBox(*dot))
                    continue;
                stroke = *dot;
            }
            box = united(box, stroke);
        }
    }
    if (!box)
        return std::nullopt;
    // The frame holds every anchor and handle too.
    for (const Anchors& anchors : subpaths) {
        for (const ImageEditorPathAnchor& anchor : anchors) {
            for (const std::optional<QPointF>& point : {std::optional(anchor.point), anchor.inControl, anchor.outControl}) {
                if (!point)
                    continue;
                if (!std::isfinite(point->x()) || !std::isfinite(point->y()))
                    return std::nullopt;
                box->setLeft(std::min(box->left(), point->x()));
                box->setTop(std::min(box->top(), point->y()));
                box->setRight(std::max(box->right(), point->x()));
                box->setBottom(std::max(box->bottom(), point->y()));
            }
        }
    }
    return box;
}

ImageEditorPathAnchor scaledAnchor(const ImageEditorPathAnchor& anchor, double scale)
{
    ImageEditorPathAnchor scaled{anchor.point * scale, std::nullopt, std::nullopt};
    if (anchor.inControl)
        scaled.inControl = *anchor.inControl * scale;
    if (anchor.outControl)
        scaled.outControl = *anchor.outControl * scale;
    return scaled;
}

std::optional<NiltEditableSVGImport> pathShape(const Element& element, const Presentation& presentation, double scale)
{
    const auto data = element.attribute(QStringLiteral("d"));
    if (!data)
        return std::nullopt;
    const std::optional<NiltSVGPathParseResult> parsed = NiltSVGPathParser::parse(*data);
    if (!parsed)
        return std::nullopt;
    const bool closed = parsed->subpathClosedStates.front();
    if (std::ranges::any_of(parsed->subpathClosedStates, [&](bool c) { return c != closed; }))
        return std::nullopt;
    if (!closed && presentation.isFilled())
        return std::nullopt;
    if (!isFillRuleSupported(presentation.fillRule, parsed->subpaths, presentation.fillOpacity))
        return std::nullopt;
    std::vector<Anchors> subpaths;
    for (const Anchors& anchors : parsed->subpaths) {
        Anchors scaled;
        for (const ImageEditorPathAnchor& anchor : anchors)
            scaled.push_back(scaledAnchor(anchor, scale));
        subpaths.push_back(std::move(scaled));
    }
    const std::optional<QRectF> box = pathBounds(subpaths, closed, presentation);
    if (!box)
        return std::nullopt;
    const QSizeF size = normalize(subpaths, *box);
    const bool stroked = presentation.isStroked();
    return pathContent(std::move(subpaths), size, closed, closed ? presentation.fillOpacity : 0,
                       std::max(ImageEditorShapeContent::minimumStrokeWidth, presentation.strokeWidth),
                       stroked ? presentation.strokeOpacity : 0, presentation);
}

// An open stroked run of straight segments (a line or polyline).
std::optional<NiltEditableSVGImport> openPathShape(Anchors anchors, const Presentation& presentation)
{
    if (anchors.size() < 2 || !std::isfinite(presentation.strokeWidth) || !(presentation.strokeWidth > 0))
        return std::nullopt;
    QRectF box = strokedBounds(outlinePath(anchors, false), presentation);
    if (!isUsableBox(box)) {
        const std::optional<QRectF> dot = dotBounds(anchors, presentation);
        if (!dot)
            return std::nullopt;
        box = *dot;
    }
    if (!isUsableBox(box))
        return std::nullopt;
    std::vector<Anchors> subpaths{std::move(anchors)};
    const QSizeF size = normalize(subpaths, box);
    return pathContent(std::move(subpaths), size, false, 0, presentation.strokeWidth, presentation.strokeOpacity,
                       presentation);
}

std::optional<NiltEditableSVGImport> closedPolygonShape(Anchors anchors, const Presentation& presentation)
{
    if (anchors.size() < 3)
        return std::nullopt;
    std::optional<QRectF> box;
    if (presentation.isFilled()) {
        const QRectF fill = outlinePath(anchors, true).boundingRect();
        if (fill.width() > 0 && fill.height() > 0)
            box = fill;
    }
    if (presentation.isStroked() && std::isfinite(presentation.strokeWidth)) {
        const QRectF stroke = strokedBounds(outlinePath(anchors, true), presentation);
        if (isUsableBox(stroke))
            box = united(box, stroke);
    }
    if (!box || !isUsableBox(*box))
        return std::nullopt;
    std::vector<Anchors> subpaths{std::move(anchors)};
    const QSizeF size = normalize(subpaths, *box);
    return pathContent(std::move(subpaths), size, true, presentation.fillOpacity,
                       std::max(ImageEditorShapeContent::minimumStrokeWidth, presentation.strokeWidth),
                       presentation.isStroked() ? presentation.strokeOpacity : 0, presentation);
}

// The "points" grammar: numbers separated by white space and at most one
// comma; an even count of at least four. Stricter than path data: 10-5 is
// refused.
// The end of the number starting at `start`: [+-]? (digits [. digits] |
// . digits), then an exponent when digits follow its "e"; `start` itself
// when no number starts there. Scanned by hand: a regular expression run
// from each offset would look at the whole list again for every number.
qsizetype numberEnd(const QString& text, qsizetype start)
{
    const qsizetype size = text.size();
    const auto isDigit = [&](qsizetype at) { return at < size && text[at] >= u'0' && text[at] <= u'9'; };
    const auto skipDigits = [&](qsizetype at) {
        while (isDigit(at))
            ++at;
        return at;
    };
    qsizetype at = start;
    if (at < size && (text[at] == u'+' || text[at] == u'-'))
        ++at;
    const qsizetype integerEnd = skipDigits(at);
    if (integerEnd < size && text[integerEnd] == u'.') {
        const qsizetype fractionEnd = skipDigits(integerEnd + 1);
        if (integerEnd == at && fractionEnd == integerEnd + 1)
            return start;
        at = fractionEnd;
    } else if (integerEnd == at) {
        return start;
    } else {
        at = integerEnd;
    }
    if (at < size && (text[at] == u'e' || text[at] == u'E')) {
        qsizetype exponent = at + 1;
        if (exponent < size && (text[exponent] == u'+' || text[exponent] == u'-'))
            ++exponent;
        if (isDigit(exponent))
            at = skipDigits(exponent);
    }
    return at;
}

std::optional<std::vector<QPointF>> pointList(const QString& text)
{
    std::vector<double> numbers;
    qsizetype position = 0;
    const auto skipSpace = [&] {
        while (position < text.size() && text[position].isSpace())
            ++position;
    };
    skipSpace();
    while (position < text.size()) {
        const qsizetype end = numberEnd(text, position);
        if (end == position)
            return std::nullopt;
        bool ok = false;
        const double value = QStringView(text).sliced(position, end - position).toDouble(&ok);
        if (!ok || !std::isfinite(value))
            return std::nullopt;
        numbers.push_back(value);
        position = end;
        const qsizetype afterNumber = position;
        skipSpace();
        if (position < text.size() && text[position] == u',') {
            ++position;
            skipSpace();
            if (position >= text.size())
                return std::nullopt; // a trailing comma
        }
        if (position == afterNumber && position < text.size())
            return std::nullopt; // a number followed directly by another character
    }
    if (numbers.size() < 4 || numbers.size() % 2 != 0)
        return std::nullopt;
    std::vector<QPointF> points;
    for (std::size_t i = 0; i < numbers.size(); i += 2)
        points.emplace_back(numbers[i], numbers[i + 1]);
    return points;
}

bool pointsEncloseArea(const std::vector<QPointF>& points)
{
    if (points.size() < 3)
        return false;
    const QPointF p0 = points.front();
    const auto other = std::ranges::find_if(points, [&](QPointF p) { return !exactlyEqual(p, p0); });
    if (other == points.end())
        return false;
    const QPointF d = *other - p0;
    return std::ranges::any_of(points, [&](QPointF p) { return (p.y() - p0.y()) * d.x() != (p.x() - p0.x()) * d.y(); });
}

Anchors scaledCorners(const std::vector<QPointF>& points, double scale)
{
    Anchors anchors;
    for (const QPointF& point : points)
        anchors.push_back({point * scale, std::nullopt, std::nullopt});
    return anchors;
}

std::optional<NiltEditableSVGImport> lineShape(const Element& element, const Presentation& presentation, double scale)
{
    std::optional<double> values[4];
    const QString names[] = {QStringLiteral("x1"), QStringLiteral("y1"), QStringLiteral("x2"), QStringLiteral("y2")};
    for (int i = 0; i < 4; ++i) {
        values[i] = lengthAttribute(element, names[i], 0);
        if (!values[i])
            return std::nullopt;
    }
    if (!presentation.isStroked())
        return std::nullopt;
    const QPointF start = QPointF(*values[0], *values[1]) * scale;
    const QPointF end = QPointF(*values[2], *values[3]) * scale;
    if (exactlyEqual(start, end) && presentation.strokeCap == ImageEditorStrokeCap::butt)
        return std::nullopt;
    return openPathShape({{start, std::nullopt, std::nullopt}, {end, std::nullopt, std::nullopt}}, presentation);
}

std::optional<NiltEditableSVGImport> polylineShape(const Element& element, const Presentation& presentation,
                                                   double scale)
{
    const auto text = element.attribute(QStringLiteral("points"));
    const std::optional<std::vector<QPointF>> points = text ? pointList(*text) : std::nullopt;
    if (!points || !presentation.isStroked())
        return std::nullopt;
    if (presentation.fillOpacity != 0 && pointsEncloseArea(*points))
        return std::nullopt; // a polyline fills as if closed; the model cannot
    return openPathShape(scaledCorners(*points, scale), presentation);
}

std::optional<NiltEditableSVGImport> polygonShape(const Element& element, const Presentation& presentation,
                                                  double scale)
{
    const auto text = element.attribute(QStringLiteral("points"));
    const std::optional<std::vector<QPointF>> points = text ? pointList(*text) : std::nullopt;
    if (!points || points->size() < 3)
        return std::nullopt;
    if (!presentation.isStroked() && !(presentation.isFilled() && pointsEncloseArea(*points)))
        return std::nullopt;
    Anchors anchors = scaledCorners(*points, scale);
    if (!isFillRuleSupported(presentation.fillRule, {anchors}, presentation.fillOpacity))
        return std::nullopt;
    return closedPolygonShape(std::move(anchors), presentation);
}

} // namespace

std::optional<double> parseNumber(QStringView text)
{
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString trimmed = text.trimmed().toString();
    if (!decimal.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> parseLength(QStringView text)
{
    QStringView trimmed = text.trimmed();
    if (trimmed.endsWith(u"px", Qt::CaseInsensitive))
        trimmed.chop(2);
    return parseNumber(trimmed);
}

namespace {

std::optional<NiltEditableSVGImport> importedShape(const Element& element, const Presentation& presentation,
                                                   double scale)
{
    const QString name = element.lowerName();
    if (name == u"path")
        return pathShape(element, presentation, scale);
    // Only a path may scale its own length; the other shapes would need it
    // to place dashes.
    if (element.attributes.contains(QStringLiteral("pathLength")))
        return std::nullopt;
    if (name == u"rect")
        return rectangleShape(element, presentation, scale);
    if (name == u"circle" || name == u"ellipse")
        return ellipseShape(element, presentation, scale);
    if (name == u"line")
        return lineShape(element, presentation, scale);
    if (name == u"polyline")
        return polylineShape(element, presentation, scale);
    if (name == u"polygon")
        return polygonShape(element, presentation, scale);
    return std::nullopt;
}

bool holdsPixels(QSizeF size)
{
    const std::optional<QSize> pixels = pixelSizeForPoints(size);
    return pixels && ImageLimits::allows(pixels->width(), pixels->height());
}

// Filling or stroking a path costs about its length: each unit of an edge
// crosses a row or a column of pixels, and a dashed stroke is made along it.
// A path far longer than any drawing needs (many long edges across the
// layer) would hold the window for seconds at every redraw.
bool isDrawnInAMoment(const ImageEditorShapeContent& content)
{
    if (content.kind != ImageEditorShapeKind::path)
        return true;
    const double length = content.bezierPath().length();
    return std::isfinite(length) && length <= maximumPathLength;
}

} // namespace

std::optional<NiltEditableSVGImport> importDocument(QByteArrayView data)
{
    if (!acceptsInputByteCount(data.size()))
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(data);
    // NUL is valid UTF-8 but never XML: bytes with it are UTF-16 or UTF-32
    // without a byte-order mark, which the XML reader would decode anyway.
    if (decoder.hasError() || text.contains(QChar(u'\0')))
        return std::nullopt;
    for (const QString& refused :
         {QStringLiteral("<!DOCTYPE"), QStringLiteral("<!ENTITY"), QStringLiteral("<?xml-stylesheet")}) {
        if (text.contains(refused, Qt::CaseInsensitive))
            return std::nullopt;
    }
    const std::unique_ptr<Element> root = parseXML(data);
    if (!root || root->lowerName() != u"svg")
        return std::nullopt;

    static const QStringList unusable = {QStringLiteral("script"),  QStringLiteral("foreignObject"),
                                         QStringLiteral("animate"), QStringLiteral("animateMotion"),
                                         QStringLiteral("animateTransform"), QStringLiteral("set")};
    static const QStringList drawable = {QStringLiteral("path"),     QStringLiteral("rect"),    QStringLiteral("circle"),
                                         QStringLiteral("ellipse"),  QStringLiteral("line"),    QStringLiteral("polyline"),
                                         QStringLiteral("polygon"),  QStringLiteral("text"),    QStringLiteral("image"),
                                         QStringLiteral("use")};
    bool refused = false;
    std::vector<const Element*> drawables;
    forEachDescendant(*root, [&](const Element& element) {
        if (unusable.contains(element.localName))
            refused = true;
        if (drawable.contains(element.localName))
            drawables.push_back(&element);
    });
    if (refused)
        return std::nullopt;
    const std::optional<StyleRules> rules = collectStyleRules(*root);
    if (!rules)
        return std::nullopt;
    if (drawables.size() != 1)
        return std::nullopt;

    const std::optional<double> scale = viewportScale(*root);
    if (!scale)
        return std::nullopt;

    std::vector<const Element*> chain;
    for (const Element* element = drawables.front(); element; element = element->parent)
        chain.insert(chain.begin(), element);
    static const QStringList containers = {QStringLiteral("defs"),   QStringLiteral("clippath"),
                                           QStringLiteral("mask"),   QStringLiteral("symbol"),
                                           QStringLiteral("pattern"), QStringLiteral("marker")};
    for (const Element* element : chain) {
        if (containers.contains(element->lowerName()))
            return std::nullopt;
        for (const QString& attribute : refusedAttributes) {
            if (element->attributes.contains(attribute))
                return std::nullopt;
        }
        if (const auto style = element->attribute(QStringLiteral("style")); style && !parseDeclarations(*style))
            return std::nullopt;
        // A class no rule names is styling this importer cannot see.
        for (const QString& name : classNames(*element)) {
            const bool named = std::ranges::any_of(rules->rules, [&](const StyleRule& rule) {
                return std::ranges::any_of(rule.compounds, [&](const Compound& compound) {
                    return std::ranges::find(compound.classes, name) != compound.classes.end();
                });
            });
            if (!named)
                return std::nullopt;
        }
    }

    const std::optional<Presentation> presentation = resolvePresentation(chain, *rules, *scale);
    if (!presentation)
        return std::nullopt;
    std::optional<NiltEditableSVGImport> imported = importedShape(*drawables.front(), *presentation, *scale);
    // The shape becomes a layer of its own pixels, or a canvas: a size no
    // bitmap may have would make a layer without pixels that no save takes.
    // Its drawing must take a moment, since every redraw repeats it.
    if (!imported || !holdsPixels(imported->size) || !isDrawnInAMoment(imported->content))
        return std::nullopt;
    return imported;
}

} // namespace nilt::NiltEditableSVGImporter
