#include "formats/svg/NiltEditableSVGDocumentImport.h"

#include "formats/svg/NiltEditableSVGImporter.h"
#include "formats/svg/NiltSVGElementTree.h"
#include "formats/svg/NiltSVGOneSidedStroke.h"
#include "formats/svg/NiltSVGPresentation.h"
#include "formats/svg/NiltSVGShapeImport.h"
#include "formats/svg/NiltSVGStyleSheet.h"
#include "platform/ImageLimits.h"
#include "platform/PlatformImage.h"

#include <QRegularExpression>
#include <QStringConverter>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace nilt::NiltEditableSVGImporter {

namespace {

// The viewBox of an svg element: none when it has none, nothing when it is
// not four numbers (pieces that are no number are skipped) with a positive
// width and height.
std::optional<std::optional<QRectF>> viewBoxOf(const Element& element)
{
    const std::optional<QString> viewBox = element.attribute(QStringLiteral("viewBox"));
    if (!viewBox || viewBox->isEmpty())
        return std::optional<QRectF>();
    std::vector<double> numbers;
    for (const QString& piece : splitAtCommasAndWhiteSpace(*viewBox)) {
        if (const auto number = parseNumber(piece))
            numbers.push_back(*number);
    }
    if (numbers.size() != 4 || !(numbers[2] > 0) || !(numbers[3] > 0))
        return std::nullopt;
    return std::optional(QRectF(numbers[0], numbers[1], numbers[2], numbers[3]));
}

// How an svg element's user units lie in its parent's (the root's parent
// being the pixels): parent = scale × user + offset, and the rectangle its
// viewport shows, in the parent's units, when it is bounded.
struct ViewportStep {
    double scale = 1;
    QPointF offset;
    std::optional<QRectF> shown;
};

// A side far past any drawing, for a viewport bounded on one axis only.
constexpr double unboundedSide = 1e12;

// Only a uniform scale is taken: a viewBox with a width and height of the
// same proportions (or, for the root, neither). A nested viewport sits at its
// x and y; without a viewBox its units are its parent's, moved there. A width
// or height of 0 shows nothing, which no shape can be made of. Sides given
// in units the importer does not read (percentages) leave that side to the
// parent's viewport.
std::optional<ViewportStep> viewportStep(const Element& element, bool isRoot)
{
    const std::optional<std::optional<QRectF>> viewBox = viewBoxOf(element);
    if (!viewBox)
        return std::nullopt;
    QPointF origin;
    if (!isRoot) {
        const auto x = element.attribute(QStringLiteral("x"));
        const auto y = element.attribute(QStringLiteral("y"));
        const std::optional<double> px = x ? parseLength(*x) : std::optional(0.0);
        const std::optional<double> py = y ? parseLength(*y) : std::optional(0.0);
        if (!px || !py)
            return std::nullopt;
        origin = QPointF(*px, *py);
    }
    const auto widthText = element.attribute(QStringLiteral("width"));
    const auto heightText = element.attribute(QStringLiteral("height"));
    // Read once into plain values: through the branches below GCC took the
    // optionals' reads for reads of ones never set.
    const std::optional<double> parsedWidth = widthText ? parseLength(*widthText) : std::nullopt;
    const std::optional<double> parsedHeight = heightText ? parseLength(*heightText) : std::nullopt;
    const bool hasWidth = parsedWidth.has_value();
    const bool hasHeight = parsedHeight.has_value();
    const double width = hasWidth ? *parsedWidth : 0;
    const double height = hasHeight ? *parsedHeight : 0;
    if ((hasWidth && !(width > 0)) || (hasHeight && !(height > 0)))
        return std::nullopt;
    ViewportStep step;
    if (const std::optional<QRectF>& box = *viewBox) {
        if (!widthText && !heightText) {
            // A nested viewport of its parent's whole size is one the
            // importer cannot measure.
            if (!isRoot)
                return std::nullopt;
            step.scale = 1;
        } else {
            if (!hasWidth || !hasHeight)
                return std::nullopt;
            if (const auto aspect = element.attribute(QStringLiteral("preserveAspectRatio"))) {
                if (aspect->simplified().toLower() != u"xmidymid meet")
                    return std::nullopt;
            }
            const double horizontal = width / box->width();
            const double vertical = height / box->height();
            if (std::abs(horizontal - vertical) > 0.000001 || !(horizontal > 0) || !std::isfinite(horizontal))
                return std::nullopt;
            step.scale = horizontal;
        }
        step.offset = origin - box->topLeft() * step.scale;
        step.shown = QRectF(origin, box->size() * step.scale);
    } else {
        step.offset = origin;
        if (hasWidth || hasHeight)
            step.shown = QRectF(origin, QSizeF(hasWidth ? width : unboundedSide, hasHeight ? height : unboundedSide));
    }
    const QString overflow = element.attribute(QStringLiteral("overflow")).value_or(QString()).trimmed().toLower();
    if (!isRoot && (overflow == u"visible" || overflow == u"auto"))
        step.shown.reset();
    return step;
}

// The viewports down the chain, composed: pixels = scale × user + offset,
// and the pixels every viewport on the way shows.
struct Viewport {
    double scale = 1;
    QPointF offset;
    std::optional<QRectF> shown;
};

std::optional<Viewport> chainViewport(const std::vector<const Element*>& chain)
{
    Viewport viewport;
    for (const Element* element : chain) {
        if (element->lowerName() != u"svg")
            continue;
        const std::optional<ViewportStep> step = viewportStep(*element, element == chain.front());
        if (!step)
            return std::nullopt;
        if (step->shown) {
            const QRectF shown(viewport.offset + step->shown->topLeft() * viewport.scale,
                               step->shown->size() * viewport.scale);
            viewport.shown = viewport.shown ? viewport.shown->intersected(shown) : shown;
        }
        viewport.offset += step->offset * viewport.scale;
        viewport.scale *= step->scale;
        if (!(viewport.scale > 0) || !std::isfinite(viewport.scale))
            return std::nullopt;
    }
    return viewport;
}

// An edge this close past a whole pixel lies on it: the writer's three
// decimals and sums like 99.8 + 0.1 + 0.1 land that far off, and paint
// covering less than this of a pixel's column is below half a level.
constexpr double pixelEdgeTolerance = 1.0 / 512;

// The drawing is the part of the shape's paint the viewports show, the layer
// placed on it; a shape they do not show at all gives nothing. The drawing
// keeps the file's pixel grid: its sides are rounded outwards to whole
// pixels, so a shape whose edge lies between pixels (a 1-unit stroke on
// whole coordinates) covers the two pixels it straddles by halves, as it
// does in the file, rather than one whole pixel.
std::optional<NiltEditableSVGImport> shownPart(NiltEditableSVGImport imported, const Viewport& viewport)
{
    const QRectF frame = imported.layerFrame().translated(viewport.offset);
    const QRectF paint = imported.paint ? imported.paint->translated(viewport.offset) : frame;
    QRectF drawing = paint;
    if (viewport.shown)
        drawing = paint.intersected(*viewport.shown);
    if (!(drawing.width() > 0) || !(drawing.height() > 0))
        return std::nullopt;
    const double left = std::floor(drawing.left() + pixelEdgeTolerance);
    const double top = std::floor(drawing.top() + pixelEdgeTolerance);
    const double right = std::max(std::ceil(drawing.right() - pixelEdgeTolerance), left + 1);
    const double bottom = std::max(std::ceil(drawing.bottom() - pixelEdgeTolerance), top + 1);
    drawing = QRectF(left, top, right - left, bottom - top);
    if (!drawing.isValid() || !std::isfinite(drawing.width()) || !std::isfinite(drawing.height()))
        return std::nullopt;
    imported.size = drawing.size();
    imported.frame = frame.translated(-drawing.topLeft());
    if (imported.paint)
        imported.paint = paint.translated(-drawing.topLeft());
    return imported;
}

const QStringList refusedAttributes = {
    QStringLiteral("transform"),   QStringLiteral("clip-path"),  QStringLiteral("mask"),
    QStringLiteral("filter"),      QStringLiteral("marker"),     QStringLiteral("marker-start"),
    QStringLiteral("marker-mid"),  QStringLiteral("marker-end"), QStringLiteral("vector-effect"),
    QStringLiteral("paint-order"), QStringLiteral("display"),    QStringLiteral("visibility"),
};

bool holdsPixels(QSizeF size)
{
    const std::optional<QSize> pixels = pixelSizeForPoints(size);
    return pixels && ImageLimits::allows(pixels->width(), pixels->height());
}

} // namespace

double pathDrawingCost(const ImageEditorShapeContent& content, QSizeF size)
{
    if (content.kind != ImageEditorShapeKind::path)
        return 0;
    const bool stroked = content.strokeOpacity > 0;
    const bool filled = content.isPathClosed && content.fillOpacity > 0;
    // Each outline drawn: the fill's, and the stroke's two sides.
    const int outlines = (filled ? 1 : 0) + (stroked ? 2 : 0);
    if (outlines == 0 || !(size.width() > 0) || !(size.height() > 0))
        return 0;
    const double width = std::ceil(std::min(size.width(), double(ImageLimits::maximumSide)));
    const int rows = int(std::ceil(std::min(size.height(), double(ImageLimits::maximumSide)))) + 1;
    // Per row: the edges crossing it and the cells they touch, spread
    // evenly over the rows an edge spans.
    std::vector<double> crossings(std::size_t(rows) + 1, 0);
    std::vector<double> cells(std::size_t(rows) + 1, 0);
    double segments = 0;
    double swept = 0;
    for (const QPolygonF& polygon : content.bezierPath().toSubpathPolygons()) {
        for (qsizetype i = 1; i < polygon.size(); ++i) {
            const QPointF p = polygon[i - 1];
            const QPointF q = polygon[i];
            const double low = std::min(p.y(), q.y());
            const double high = std::max(p.y(), q.y());
            if (!std::isfinite(low) || !std::isfinite(high) || !std::isfinite(p.x()) || !std::isfinite(q.x()))
                return std::numeric_limits<double>::infinity();
            const int first = int(std::clamp(std::floor(low), 0.0, double(rows - 1)));
            const int last = int(std::clamp(std::floor(high), 0.0, double(rows - 1)));
            const double spanned = last - first + 1;
            const double touched = (std::abs(q.x() - p.x()) + spanned) / spanned;
            // A flat edge spanning rows costs its whole run at each.
            swept += std::abs(q.x() - p.x()) * spanned;
            crossings[std::size_t(first)] += 1;
            crossings[std::size_t(last) + 1] -= 1;
            cells[std::size_t(first)] += touched;
            cells[std::size_t(last) + 1] -= touched;
            segments += 1;
        }
    }
    if (stroked && !content.strokeDashPattern.empty()) {
        double period = 0;
        for (const double dash : content.strokeDashPattern)
            period += dash;
        if (period > 0)
            segments += std::min(content.bezierPath().length() / period, 100000.0);
    }
    double cost =
        (stroked ? pathDrawingCostPerStrokedSegment * segments : 0) + pathDrawingCostPerSweptCell * outlines * swept;
    double rowCrossings = 0;
    double rowCells = 0;
    for (int row = 0; row < rows; ++row) {
        rowCrossings += crossings[std::size_t(row)];
        rowCells += cells[std::size_t(row)];
        const double e = outlines * rowCrossings;
        const double n = outlines * rowCells;
        cost += e * std::min(n, width) + pathDrawingCostPerCell * n;
    }
    return cost;
}

namespace {

// Every redraw of the layer draws the path again: one the rasteriser
// needs long for would hold the window at each.
bool isDrawnInAMoment(const ImageEditorShapeContent& content, QSizeF size)
{
    if (content.kind != ImageEditorShapeKind::path)
        return true;
    const double length = content.bezierPath().length();
    return std::isfinite(length) && length <= maximumPathLength
           && pathDrawingCost(content, size) <= maximumPathDrawingCost;
}

} // namespace

namespace {

// A shape read from a doubled stroke, made the one-sided stroke it stands
// for: half the width on the named side. Its frame, sized for the doubled
// centred stroke, already holds an outside stroke; a rectangle's or
// ellipse's frame shrinks onto the outline for an inside stroke.
std::optional<NiltEditableSVGImport> oneSidedShape(NiltEditableSVGImport shape, ImageEditorStrokePosition position)
{
    ImageEditorShapeContent& content = shape.content;
    if (!(content.strokeOpacity > 0))
        return std::nullopt;
    const double half = content.strokeWidth / 2;
    content.strokeWidth = std::max(half, ImageEditorShapeContent::minimumStrokeWidth);
    content.strokePosition = position;
    if (content.kind != ImageEditorShapeKind::path && position == ImageEditorStrokePosition::inside) {
        shape.frame = shape.layerFrame().adjusted(half, half, -half, -half);
        shape.size = shape.frame.size();
    }
    if (!(shape.size.width() > 0) || !(shape.size.height() > 0))
        return std::nullopt;
    content = content.sanitized(shape.size);
    return shape;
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

    static const QStringList unusable = {QStringLiteral("script"),           QStringLiteral("foreignObject"),
                                         QStringLiteral("animate"),          QStringLiteral("animateMotion"),
                                         QStringLiteral("animateTransform"), QStringLiteral("set")};
    static const QStringList drawable = {QStringLiteral("path"),    QStringLiteral("rect"), QStringLiteral("circle"),
                                         QStringLiteral("ellipse"), QStringLiteral("line"), QStringLiteral("polyline"),
                                         QStringLiteral("polygon"), QStringLiteral("text"), QStringLiteral("image"),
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
    const std::optional<OneSidedStroke> oneSided = writersOneSidedStroke(*root, drawables);
    if (drawables.size() != 1 && !oneSided)
        return std::nullopt;
    const Element* drawn = oneSided ? oneSided->fill : drawables.front();

    const auto chainOf = [](const Element* drawable) {
        std::vector<const Element*> chain;
        for (const Element* element = drawable; element; element = element->parent)
            chain.insert(chain.begin(), element);
        return chain;
    };
    const std::vector<const Element*> chain = chainOf(drawn);
    const std::optional<Viewport> viewport = chainViewport(chain);
    if (!viewport)
        return std::nullopt;
    const double scale = viewport->scale;
    static const QStringList containers = {QStringLiteral("defs"),    QStringLiteral("clippath"),
                                           QStringLiteral("mask"),    QStringLiteral("symbol"),
                                           QStringLiteral("pattern"), QStringLiteral("marker")};
    // The chains of what is drawn: a one-sided stroke's stroke element
    // refers to its cut, which nothing else may.
    std::vector<const Element*> checked = chain;
    if (oneSided && oneSided->stroke != drawn)
        checked.push_back(oneSided->stroke);
    for (const Element* element : checked) {
        if (containers.contains(element->lowerName()))
            return std::nullopt;
        for (const QString& attribute : refusedAttributes) {
            const bool isTheCut =
                oneSided && element == oneSided->stroke && attribute == cutAttribute(oneSided->position);
            if (element->attributes.contains(attribute) && !isTheCut)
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

    std::optional<Presentation> presentation = resolvePresentation(chain, *rules, scale);
    if (!presentation)
        return std::nullopt;
    if (oneSided && oneSided->stroke != drawn) {
        // The fill of the first element, the stroke of the second.
        const std::optional<Presentation> stroke = resolvePresentation(chainOf(oneSided->stroke), *rules, scale);
        if (!stroke || presentation->isStroked() || stroke->isFilled() || stroke->opacity != presentation->opacity)
            return std::nullopt;
        const Paint fill = presentation->fill;
        const double fillOpacity = presentation->fillOpacity;
        const std::optional<QString> fillRule = presentation->fillRule;
        presentation = *stroke;
        presentation->fill = fill;
        presentation->fillOpacity = fillOpacity;
        presentation->fillRule = fillRule;
    }
    std::optional<NiltEditableSVGImport> shape = importedShape(*drawn, *presentation, scale);
    if (!shape)
        return std::nullopt;
    if (oneSided && !(shape = oneSidedShape(std::move(*shape), oneSided->position)))
        return std::nullopt;
    shape->opacity = presentation->opacity;
    std::optional<NiltEditableSVGImport> imported = shownPart(*shape, *viewport);
    // The shape becomes a layer of its own pixels, or a canvas: a size no
    // bitmap may have would make a layer without pixels that no save takes.
    // Its drawing must take a moment, since every redraw repeats it.
    if (!imported || !holdsPixels(imported->size) || !holdsPixels(imported->frame.size())
        || !isDrawnInAMoment(imported->content, imported->layerFrame().size()))
        return std::nullopt;
    return imported;
}

} // namespace nilt::NiltEditableSVGImporter
