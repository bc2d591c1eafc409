#pragma once

#include <QByteArrayView>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

// The element tree the editable SVG importer reads: the XML of the file
// without entities or a document type, as elements with parent links.
namespace nilt::NiltEditableSVGImporter {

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

// The tree of the bytes, or nothing for XML that is malformed, declares a
// document type or entity, holds more than one root or nests too deeply.
std::unique_ptr<Element> parseXML(QByteArrayView data);

template <typename Visit>
void forEachDescendant(const Element& element, Visit&& visit)
{
    for (const auto& child : element.children) {
        visit(*child);
        forEachDescendant(*child, visit);
    }
}

std::vector<QString> splitAtCommasAndWhiteSpace(const QString& text);

// The names of the element's class attribute.
std::vector<QString> classNames(const Element& element);

} // namespace nilt::NiltEditableSVGImporter
