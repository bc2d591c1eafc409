#include "formats/svg/NiltEditableSVGDocumentImport.h"

#include "formats/svg/NiltEditableSVGImporter.h"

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
            if (!current) {
                if (root)
                    return nullptr;
                root = std::move(element);
            } else {
                element->parent = current;
                current->children.push_back(std::move(element));
            }
            current = raw;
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

// The paint of one property: the colour with alpha 1 (clear for none) and
// the paint's own alpha.
struct Paint {
    RGBAColor color = RGBAColor::clear();
    double alpha = 0;
};

std::optional<Paint> parsePaint(const QString& text)
{
    const QString value = text.trimmed().toLower();
    if (value == u"none" || value == u"transparent")
        return Paint{};
    if (value.startsWith(u'#')) {
        const QString digits = value.mid(1);
        bool ok = false;
        const uint packed = digits.toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        if (digits.size() == 3) {
            const auto expand = [&](int shift) { return double(((packed >> shift) & 0xF) * 17) / 255.0; };
            return Paint{RGBAColor{expand(8), expand(4), expand(0), 1}, 1};
        }
        if (digits.size() == 6) {
            const auto channel = [&](int shift) { return double((packed >> shift) & 0xFF) / 255.0; };
            return Paint{RGBAColor{channel(16), channel(8), channel(0), 1}, 1};
        }
        return std::nullopt;
    }
    if (const auto named = namedColor(value))
        return Paint{*named, 1};
    return std::nullopt;
}

std::optional<double> parseUnitInterval(const QString& text)
{
    const auto value = parseNumber(text);
    if (!value)
        return std::nullopt;
    return std::clamp(*value, 0.0, 1.0);
}

struct Presentation {
    Paint fill{RGBAColor::black(), 1};
    double fillOpacity = 1;
    Paint stroke;
    double strokeOpacity = 1;
    double strokeWidth = 1;
};

// The presentation of the drawable element from its own attributes and
// style attribute. Inherited presentation is not resolved here, so any
// ancestor that sets presentation refuses the file rather than drawing it
// wrongly.
std::optional<Presentation> resolvePresentation(const std::vector<const Element*>& chain, double scale)
{
    std::map<QString, QString> properties;
    for (const Element* element : chain) {
        const bool isDrawable = element == chain.back();
        std::map<QString, QString> own;
        for (const auto& [name, value] : element->attributes) {
            if (supportedPresentationProperties().contains(name.toLower()))
                own[name.toLower()] = value;
        }
        if (const auto style = element->attribute(QStringLiteral("style"))) {
            const auto declarations = parseDeclarations(*style);
            if (!declarations)
                return std::nullopt;
            for (const auto& [name, value] : *declarations)
                own[name] = value;
        }
        if (!isDrawable && !own.empty())
            return std::nullopt;
        if (isDrawable)
            properties = std::move(own);
    }

    Presentation presentation;
    double opacity = 1;
    for (const auto& [name, value] : properties) {
        if (name == u"fill") {
            const auto paint = parsePaint(value);
            if (!paint)
                return std::nullopt;
            presentation.fill = *paint;
        } else if (name == u"stroke") {
            const auto paint = parsePaint(value);
            if (!paint)
                return std::nullopt;
            presentation.stroke = *paint;
        } else if (name == u"fill-opacity" || name == u"stroke-opacity" || name == u"opacity") {
            const auto number = parseUnitInterval(value);
            if (!number)
                return std::nullopt;
            (name == u"fill-opacity" ? presentation.fillOpacity
                                     : name == u"stroke-opacity" ? presentation.strokeOpacity : opacity) = *number;
        } else if (name == u"stroke-width") {
            const auto width = parseLength(value);
            if (!width || *width < 0)
                return std::nullopt;
            presentation.strokeWidth = *width;
        } else {
            // Caps, joins, dashes and fill rules are not read here.
            return std::nullopt;
        }
    }
    presentation.fillOpacity *= presentation.fill.alpha * opacity;
    presentation.strokeOpacity *= presentation.stroke.alpha * opacity;
    presentation.strokeWidth *= scale;
    if (!std::isfinite(presentation.strokeWidth))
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
    content.cornerRadius = cornerRadius;
    content.isPathClosed = true;
    return NiltEditableSVGImport{content.sanitized(size), size};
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
    // Only circular corners: one radius given, or both the same.
    std::optional<double> radius;
    for (const QString& name : {QStringLiteral("rx"), QStringLiteral("ry")}) {
        if (!element.attribute(name))
            continue;
        const std::optional<double> value = lengthAttribute(element, name, 0);
        if (!value || (radius && std::abs(*radius - *value) > 0.000001))
            return std::nullopt;
        radius = value;
    }
    if (radius.value_or(0) < 0)
        return std::nullopt;
    const double corner = std::min({radius.value_or(0), *width / 2, *height / 2});
    return parametricShape(ImageEditorShapeKind::rectangle, *width * scale, *height * scale, corner * scale,
                           presentation);
}

std::optional<NiltEditableSVGImport> ellipseShape(const Element& element, const Presentation& presentation,
                                                  double scale)
{
    if (!lengthAttribute(element, QStringLiteral("cx"), 0) || !lengthAttribute(element, QStringLiteral("cy"), 0))
        return std::nullopt;
    std::optional<double> rx;
    std::optional<double> ry;
    if (element.lowerName() == u"circle") {
        rx = ry = lengthAttribute(element, QStringLiteral("r"), -1);
    } else {
        rx = lengthAttribute(element, QStringLiteral("rx"), -1);
        ry = lengthAttribute(element, QStringLiteral("ry"), -1);
    }
    if (!rx || !ry || !(*rx > 0) || !(*ry > 0))
        return std::nullopt;
    return parametricShape(ImageEditorShapeKind::ellipse, *rx * 2 * scale, *ry * 2 * scale, 0, presentation);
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

std::optional<NiltEditableSVGImport> importDocument(QByteArrayView data)
{
    if (!acceptsInputByteCount(data.size()))
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(data);
    if (decoder.hasError())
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
        // Style sheets are not read here, so a document that has one is
        // refused rather than drawn without it.
        if (element.lowerName() == u"style" || element.lowerName() == u"link")
            refused = true;
        if (drawable.contains(element.localName))
            drawables.push_back(&element);
    });
    if (refused || drawables.size() != 1)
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
        if (const auto classes = element->attribute(QStringLiteral("class")); classes && !classes->trimmed().isEmpty())
            return std::nullopt;
    }

    const std::optional<Presentation> presentation = resolvePresentation(chain, *scale);
    if (!presentation)
        return std::nullopt;
    const Element& element = *drawables.front();
    const QString name = element.lowerName();
    if (element.attributes.contains(QStringLiteral("pathLength")))
        return std::nullopt;
    if (name == u"rect")
        return rectangleShape(element, *presentation, *scale);
    if (name == u"circle" || name == u"ellipse")
        return ellipseShape(element, *presentation, *scale);
    // Paths, lines and polygons need the path readers, which are not here.
    return std::nullopt;
}

} // namespace nilt::NiltEditableSVGImporter
