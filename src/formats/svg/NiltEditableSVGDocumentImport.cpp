#include "formats/svg/NiltEditableSVGDocumentImport.h"

#include "formats/svg/NiltEditableSVGImporter.h"
#include "formats/svg/NiltSVGElementTree.h"
#include "formats/svg/NiltSVGPresentation.h"
#include "formats/svg/NiltSVGShapeImport.h"
#include "formats/svg/NiltSVGStyleSheet.h"
#include "platform/ImageLimits.h"
#include "platform/PlatformImage.h"

#include <QRegularExpression>
#include <QStringConverter>
#include <QStringList>

#include <cmath>

namespace nilt::NiltEditableSVGImporter {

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
