/*
 * Recognises a stroke that lies on one side of its outline from the elements that together draw
 * it. The marked element gives the position, its clip or mask reference leads to the cut, and the
 * drawables are then sorted into those inside the cut and those really drawn. Counts, order and
 * geometry must all match, and any mismatch gives nothing.
 */
#include "formats/svg/NiltSVGOneSidedStroke.h"

#include <QStringList>

#include <algorithm>

namespace nilt::NiltEditableSVGImporter {

namespace {

// An unlisted element name gives an empty list, which sameOutline treats as no match.
const QStringList& geometryAttributes(const QString& name)
{
    static const QStringList rect = {QStringLiteral("x"),      QStringLiteral("y"),  QStringLiteral("width"),
                                     QStringLiteral("height"), QStringLiteral("rx"), QStringLiteral("ry")};
    static const QStringList ellipse = {QStringLiteral("cx"), QStringLiteral("cy"), QStringLiteral("rx"),
                                        QStringLiteral("ry"), QStringLiteral("r")};
    static const QStringList path = {QStringLiteral("d")};
    static const QStringList none;
    if (name == u"rect")
        return rect;
    if (name == u"ellipse" || name == u"circle")
        return ellipse;
    if (name == u"path")
        return path;
    return none;
}

// The same outline: the same kind of element with the same geometry text.
bool sameOutline(const Element& a, const Element& b)
{
    const QString name = a.lowerName();
    const QStringList& names = geometryAttributes(name);
    if (name != b.lowerName() || names.isEmpty())
        return false;
    // Values are compared as text, so "10" and "10.0" differ, while an attribute absent from both
    // elements matches.
    return std::ranges::all_of(names, [&](const QString& n) { return a.attribute(n) == b.attribute(n); });
}

// An id used twice is ambiguous and gives null, as does one that is not found. The root itself is
// not searched.
const Element* elementWithID(const Element& root, const QString& id)
{
    const Element* found = nullptr;
    int count = 0;
    forEachDescendant(root, [&](const Element& element) {
        if (element.attribute(QStringLiteral("id")) == id) {
            found = &element;
            ++count;
        }
    });
    return count == 1 ? found : nullptr;
}

bool isInside(const Element& element, const Element& ancestor)
{
    for (const Element* e = element.parent; e; e = e->parent) {
        if (e == &ancestor)
            return true;
    }
    return false;
}

} // namespace

QString cutAttribute(ImageEditorStrokePosition position)
{
    return position == ImageEditorStrokePosition::inside ? QStringLiteral("clip-path") : QStringLiteral("mask");
}

std::optional<OneSidedStroke> writersOneSidedStroke(const Element& root, const std::vector<const Element*>& drawables)
{
    const QString marker = QStringLiteral("data-nilt-stroke-position");
    // The first marked drawable is taken as the stroke element.
    const auto marked =
        std::ranges::find_if(drawables, [&](const Element* e) { return e->attribute(marker).has_value(); });
    if (marked == drawables.end())
        return std::nullopt;
    OneSidedStroke result;
    result.stroke = *marked;
    const QString position = *result.stroke->attribute(marker);
    if (position == u"inside")
        result.position = ImageEditorStrokePosition::inside;
    else if (position == u"outside")
        result.position = ImageEditorStrokePosition::outside;
    else
        return std::nullopt;

    // For "url(#a)", seven characters long, mid(5, 1) below leaves "a". A missing attribute
    // becomes empty text and fails the prefix test.
    const QString reference = result.stroke->attribute(cutAttribute(result.position)).value_or(QString()).trimmed();
    if (!reference.startsWith(u"url(#") || !reference.endsWith(u')'))
        return std::nullopt;
    const Element* cut = elementWithID(root, reference.mid(5, reference.size() - 6));
    // The name is lower case because it is compared with lowerName(), which turns "clipPath" into
    // "clippath".
    const QString cutName =
        result.position == ImageEditorStrokePosition::inside ? QStringLiteral("clippath") : QStringLiteral("mask");
    if (!cut || cut->lowerName() != cutName || !cut->parent || cut->parent->lowerName() != u"defs")
        return std::nullopt;
    result.cut = cut;

    // The cut holds the outline again (after the mask's full-region rect).
    std::vector<const Element*> inCut;
    // Both lists keep the order of `drawables`, which the front and back tests below depend on.
    std::vector<const Element*> drawn;
    for (const Element* e : drawables)
        (isInside(*e, *cut) ? inCut : drawn).push_back(e);
    const std::size_t expectedInCut = result.position == ImageEditorStrokePosition::inside ? 1 : 2;
    // The size test comes first, so back() is not called on an empty list.
    if (inCut.size() != expectedInCut || !sameOutline(*inCut.back(), *result.stroke))
        return std::nullopt;
    if (expectedInCut == 2 && inCut.front()->lowerName() != u"rect")
        return std::nullopt;

    if (result.position == ImageEditorStrokePosition::inside) {
        if (drawn.size() != 1)
            return std::nullopt;
        // An inside stroke needs no separate fill element, so one element serves as both.
        result.fill = result.stroke;
        return result;
    }
    // Outside: the fill alone comes first, beside the stroke.
    if (drawn.size() != 2 || drawn.back() != result.stroke || drawn.front()->parent != result.stroke->parent
        || !sameOutline(*drawn.front(), *result.stroke))
        return std::nullopt;
    // The fill shares the stroke's parent and outline, so its geometry can stand for both.
    result.fill = drawn.front();
    return result;
}

} // namespace nilt::NiltEditableSVGImporter
