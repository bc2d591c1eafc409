/*
 * Builds a tree of elements from XML bytes in one pass of a stream reader, and splits attribute
 * text into words. A cursor follows the reader down at each start tag and up at each end tag, so
 * new elements hang under the one still open. Parents own their children, while the parent and
 * styleOwner links are plain pointers that hold only as long as the root lives.
 */
#include "formats/svg/NiltSVGElementTree.h"

#include "platform/MemoryHeadroom.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace nilt::NiltEditableSVGImporter {

namespace {

// A document nested deeper than this is not a plain drawing.
constexpr int maximumDepth = 256;

} // namespace

std::unique_ptr<Element> parseXML(QByteArrayView data)
{
    QXmlStreamReader reader(data.toByteArray());
    std::unique_ptr<Element> root;
    Element* current = nullptr;
    int depth = 0;
    std::size_t made = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            return nullptr;
        if (token == QXmlStreamReader::StartElement) {
            // The root counts as depth 1, so 256 nested elements pass and the 257th refuses the
            // file. The bound also limits the recursion of forEachDescendant and of the tree's
            // destruction.
            if (++depth > maximumDepth)
                return nullptr;
            // Parsed on the open's worker while the window paints: a file of
            // thousands of elements leaves it its share.
            MemoryHeadroom::requireRoomBesideTheWindowFor(made++, 0, MemoryHeadroom::tinyItemsBetweenAsks);
            auto element = std::make_unique<Element>();
            element->localName = reader.name().toString();
            element->qualifiedName = reader.qualifiedName().toString();
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                element->attributes[attribute.qualifiedName().toString()] = attribute.value().toString();
            // The pointer is taken before ownership moves into the tree, because `element` is
            // empty after either branch below.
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
            // Text goes to the nearest enclosing style element and then to each style element
            // further out.
            for (Element* style = current->styleOwner; style;
                 style = style->parent ? style->parent->styleOwner : nullptr)
                style->text += reader.text();
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
            current = current ? current->parent : nullptr;
        }
    }
    // The loop also ends on a parse error, so a half-built tree is dropped here.
    if (reader.hasError())
        return nullptr;
    return root;
}

std::vector<QString> splitAtCommasAndWhiteSpace(const QString& text)
{
    // A run of separators counts as one: "1, 2,,3" gives three pieces.
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    std::vector<QString> pieces;
    for (const QString& piece : text.split(separators, Qt::SkipEmptyParts))
        pieces.push_back(piece);
    return pieces;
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

} // namespace nilt::NiltEditableSVGImporter
