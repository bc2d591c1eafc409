/*
 * Turns one drawable SVG element and its resolved Presentation into an editable shape with the
 * frame it occupies in the drawing, or into nothing when the shape model cannot show it.
 * importedShape picks a reader by element name. Rectangles, circles and ellipses go through
 * parametricShape, while paths, lines, polylines and polygons become anchor lists that are
 * measured, moved into their frame by normalize and packed by pathContent. Geometry is read in
 * user units and multiplied by scale, whereas the stroke lengths of the Presentation arrive
 * already scaled. The functions share no state.
 */
#include "formats/svg/NiltSVGShapeImport.h"

#include "formats/svg/NiltSVGNumbers.h"
#include "formats/svg/NiltSVGPathParser.h"
#include "formats/svg/SVGSimplePolygon.h"

#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace nilt::NiltEditableSVGImporter {

namespace {

// Keeps two cases apart: a missing attribute gives the fallback, one that is present but does not
// parse gives nothing. Callers pass -1 for a required size, so a missing one fails their test for
// a positive value.
std::optional<double> lengthAttribute(const Element& element, const QString& name, double fallback)
{
    const auto text = element.attribute(name);
    if (!text)
        return fallback;
    return parseLength(*text);
}

// The presentation's paints and stroke style on a shape of `kind`, its
// stroke centred on the outline.
ImageEditorShapeContent presentedContent(ImageEditorShapeKind kind, double fillOpacity, double strokeWidth,
                                         double strokeOpacity, const Presentation& presentation)
{
    // Opacities and stroke width are parameters because callers raise the width to the model's
    // minimum and pass opacity 0 for a paint that must not show.
    ImageEditorShapeContent content;
    content.kind = kind;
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
    return content;
}

// `topLeft`, `width` and `height` are the outline's, scaled; the frame holds
// the centred stroke around it.
std::optional<NiltEditableSVGImport> parametricShape(ImageEditorShapeKind kind, QPointF topLeft, double width,
                                                     double height, double cornerRadius,
                                                     const Presentation& presentation)
{
    const bool stroked = presentation.strokeOpacity > 0 && presentation.strokeWidth > 0;
    const bool filled = presentation.fillOpacity > 0;
    if (!stroked && !filled)
        return std::nullopt;
    // A centred stroke reaches half its width inwards from each side, so beyond this size its
    // inner edges would pass each other. A 10 by 40 box takes a stroke of 10 but not of 11.
    if (stroked && presentation.strokeWidth > std::min(width, height))
        return std::nullopt;
    // Half the stroke lies outside on each side, so the frame grows by one full width. A 100 by 50
    // outline at (10, 20) with a stroke of 4 gets a frame of 104 by 54 at (8, 18).
    const double outset = stroked ? presentation.strokeWidth : 0;
    const QSizeF size(width + outset, height + outset);
    // Finite inputs can still overflow when scaled or added, so the result is checked too.
    if (!std::isfinite(size.width()) || !std::isfinite(size.height()) || !(size.width() > 0) || !(size.height() > 0))
        return std::nullopt;

    // An invisible stroke still gets at least the minimum width and is hidden by opacity 0.
    ImageEditorShapeContent content = presentedContent(
        kind, presentation.fillOpacity, std::max(ImageEditorShapeContent::minimumStrokeWidth, presentation.strokeWidth),
        stroked ? presentation.strokeOpacity : 0, presentation);
    content.cornerRadius = cornerRadius;
    content.isPathClosed = true;
    const QRectF frame(topLeft - QPointF(outset / 2, outset / 2), size);
    if (!std::isfinite(frame.x()) || !std::isfinite(frame.y()))
        return std::nullopt;
    return NiltEditableSVGImport{content.sanitized(size), size, frame};
}

// Only circular corners: "rx" and "ry" (one standing for both when the
// other is absent), each clamped to half its side, must agree.
std::optional<double> rectangleCornerRadius(const Element& element, double width, double height)
{
    // The texts are kept to tell an attribute that fails to parse from a missing one; only a
    // missing one may borrow the other's value.
    const auto rxText = element.attribute(QStringLiteral("rx"));
    const auto ryText = element.attribute(QStringLiteral("ry"));
    std::optional<double> rx = rxText ? parseLength(*rxText) : std::nullopt;
    std::optional<double> ry = ryText ? parseLength(*ryText) : std::nullopt;
    if ((rxText && !rx) || (ryText && !ry))
        return std::nullopt;
    if (!rx && !ry)
        return 0.0;
    // Copied before clamping, so each value is clamped to its own side. With rx 20 alone on a 30
    // by 100 rectangle they become 15 and 20, which is an elliptical corner and refused.
    if (!rx)
        rx = ry;
    if (!ry)
        ry = rx;
    if (*rx < 0 || *ry < 0)
        return std::nullopt;
    const double clampedX = std::min(*rx, width / 2);
    const double clampedY = std::min(*ry, height / 2);
    // The small margin lets values that differ only by rounding pass as equal.
    if (std::abs(clampedX - clampedY) > 0.000001)
        return std::nullopt;
    return clampedX;
}

// Width and height are required and must be positive, x and y default to 0. The corner radius is
// worked out in user units and scaled with the rest, which keeps its ratio to the sides.
std::optional<NiltEditableSVGImport> rectangleShape(const Element& element, const Presentation& presentation,
                                                    double scale)
{
    const auto width = lengthAttribute(element, QStringLiteral("width"), -1);
    const auto height = lengthAttribute(element, QStringLiteral("height"), -1);
    if (!width || !height || !(*width > 0) || !(*height > 0))
        return std::nullopt;
    const auto x = lengthAttribute(element, QStringLiteral("x"), 0);
    const auto y = lengthAttribute(element, QStringLiteral("y"), 0);
    if (!x || !y)
        return std::nullopt;
    const std::optional<double> corner = rectangleCornerRadius(element, *width, *height);
    if (!corner)
        return std::nullopt;
    return parametricShape(ImageEditorShapeKind::rectangle, QPointF(*x, *y) * scale, *width * scale, *height * scale,
                           *corner * scale, presentation);
}

// Converts centre and radii to the box parametricShape expects. A circle at (50, 40) with r 10 and
// scale 2 gives a corner at (80, 60) and sides of 40.
std::optional<NiltEditableSVGImport> ellipseShape(const Element& element, const Presentation& presentation,
                                                  double scale)
{
    const auto cx = lengthAttribute(element, QStringLiteral("cx"), 0);
    const auto cy = lengthAttribute(element, QStringLiteral("cy"), 0);
    if (!cx || !cy)
        return std::nullopt;
    std::optional<double> rx;
    std::optional<double> ry;
    // A circle with its own radii, or an ellipse with one radius, is not a
    // plain shape of either kind.
    if (element.lowerName() == u"circle") {
        if (element.attribute(QStringLiteral("rx")) || element.attribute(QStringLiteral("ry")))
            return std::nullopt;
        // One result fills both radii, so an unparsed r leaves both empty and a missing r leaves
        // both at -1; the check below refuses either.
        rx = ry = lengthAttribute(element, QStringLiteral("r"), -1);
    } else {
        if (element.attribute(QStringLiteral("r")))
            return std::nullopt;
        rx = lengthAttribute(element, QStringLiteral("rx"), -1);
        ry = lengthAttribute(element, QStringLiteral("ry"), -1);
    }
    if (!rx || !ry || !(*rx > 0) || !(*ry > 0))
        return std::nullopt;
    return parametricShape(ImageEditorShapeKind::ellipse, QPointF(*cx - *rx, *cy - *ry) * scale, *rx * 2 * scale,
                           *ry * 2 * scale, 0, presentation);
}

// Path geometry: anchors in user units times the scale, placed in a frame
// of their own.
using Anchors = std::vector<ImageEditorPathAnchor>;

// Callers use this to drop parts that paint nothing, such as the fill of points that all lie on
// one horizontal line.
bool isUsableBox(const QRectF& box)
{
    return std::isfinite(box.x()) && std::isfinite(box.y()) && std::isfinite(box.width()) && std::isfinite(box.height())
           && box.width() > 0 && box.height() > 0;
}

// Grows a box that may not exist yet. The optional stays empty until something paints, which is
// how callers notice that nothing does.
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
        // An end without a handle uses its own point as the control, so the other end alone bends
        // the curve.
        if (!from.outControl && !to.inControl)
            path.lineTo(to.point);
        else
            path.cubicTo(from.outControl.value_or(from.point), to.inControl.value_or(to.point), to.point);
    };
    for (std::size_t i = 1; i < anchors.size(); ++i)
        segment(anchors[i - 1], anchors[i]);
    if (closed) {
        // closeSubpath joins the last point to the first with a straight line, so a closing side
        // bent by a handle has to be drawn before it.
        if (anchors.size() > 2 && (anchors.back().outControl || anchors.front().inControl))
            segment(anchors.back(), anchors.front());
        path.closeSubpath();
    }
    return path;
}

// The area a centred stroke of the presentation covers around `path`.
QRectF strokedBounds(const QPainterPath& path, const Presentation& presentation)
{
    // The stroker is given no dash pattern, so the bounds cover the gaps too and do not depend on
    // the dashes.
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
    // A butt cap adds nothing beyond the end of a line, so a path without length stays invisible
    // with it.
    if (presentation.strokeCap == ImageEditorStrokeCap::butt || anchors.empty())
        return std::nullopt;
    const QPointF first = anchors.front().point;
    if (!std::ranges::all_of(anchors, [&](const ImageEditorPathAnchor& a) { return exactlyEqual(a.point, first); }))
        return std::nullopt;
    const double w = presentation.strokeWidth;
    // A stroke of 6 at (10, 10) covers the square from (7, 7) to (13, 13), which also bounds the
    // disc of a round cap.
    return QRectF(first.x() - w / 2, first.y() - w / 2, w, w);
}

// Moves every point and control so the box sits at the origin, centred in a
// frame at least one unit a side; the frame, where it lies in the drawing.
QRectF normalize(std::vector<Anchors>& subpaths, const QRectF& box)
{
    const QSizeF size(std::max(box.width(), 1.0), std::max(box.height(), 1.0));
    // For a box at (20, 30) of 10 by 0.4 the size is 10 by 1 and the offset (-20, -29.7), which
    // leaves 0.3 free above and below the shape.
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
    // The negated offset is the frame's origin in the drawing: added to a moved point, it gives
    // back the point's old position.
    return {-offset, size};
}

// Takes subpaths that normalize has moved and the frame it returned. There must be at least one
// subpath, as the first is read without a check.
NiltEditableSVGImport pathContent(std::vector<Anchors> subpaths, const QRectF& frame, bool closed, double fillOpacity,
                                  double strokeWidth, double strokeOpacity, const Presentation& presentation)
{
    ImageEditorShapeContent content =
        presentedContent(ImageEditorShapeKind::path, fillOpacity, strokeWidth, strokeOpacity, presentation);
    // The points are copied before the anchors are moved out below; afterwards they would no
    // longer be there to read.
    for (const ImageEditorPathAnchor& anchor : subpaths.front())
        content.pathPoints.push_back(anchor.point);
    content.pathAnchors = std::move(subpaths.front());
    // The first subpath lives in pathAnchors, so only those after it go here, and a path with one
    // subpath leaves this list empty.
    content.pathSubpaths.assign(std::make_move_iterator(subpaths.begin() + 1), std::make_move_iterator(subpaths.end()));
    content.isPathClosed = closed;
    return {std::move(content), frame.size(), frame};
}

// The shape model fills with the even-odd rule; a non-zero rule is taken
// only where both rules paint the same: one closed outline that never
// crosses itself, its curves checked as the polygon they flatten to.
bool isFillRuleSupported(const std::optional<QString>& value, const std::vector<Anchors>& subpaths, double fillOpacity)
{
    // Without a fill the rule has no effect, so even an unknown one is accepted.
    if (fillOpacity <= 0)
        return true;
    // Dropping hyphens lets "even-odd" match as well as "evenodd". A missing property counts as
    // nonzero, the SVG default.
    const QString rule = value.value_or(QStringLiteral("nonzero")).trimmed().toLower().remove(u'-');
    if (rule == u"evenodd")
        return true;
    // Several subpaths may nest or overlap, where the two rules can differ, so they are refused
    // without a look at their geometry.
    if (rule != u"nonzero" || subpaths.size() != 1 || subpaths.front().size() < 3)
        return false;
    std::vector<QPointF> points;
    const Anchors& anchors = subpaths.front();
    if (std::ranges::none_of(anchors, [](const ImageEditorPathAnchor& a) { return a.inControl || a.outControl; })) {
        for (const ImageEditorPathAnchor& anchor : anchors)
            points.push_back(anchor.point);
    } else {
        const QList<QPolygonF> polygons = outlinePath(anchors, true).toSubpathPolygons();
        if (polygons.size() != 1)
            return false;
        for (const QPointF& point : polygons.front()) {
            // Equal neighbours are merged so that flattening leaves no edge of zero length.
            if (points.empty() || !exactlyEqual(points.back(), point))
                points.push_back(point);
        }
        if (points.size() < 3)
            return false;
    }
    // A closed outline may end on its starting point, and that corner should be listed once. Both
    // branches above leave at least three points, so front and back exist.
    if (exactlyEqual(points.back(), points.front()))
        points.pop_back();
    return SVGSimplePolygon::check(points) == SVGSimplePolygon::Verdict::simple;
}

// What the path paints (its fill and centred stroke), and the frame: that
// with every anchor and handle.
struct PathBounds {
    QRectF paint;
    QRectF frame;
};

// Measures the scaled subpaths before they are moved, so both boxes are in drawing coordinates.
// Gives nothing when no part paints or a coordinate is not finite.
std::optional<PathBounds> pathBounds(const std::vector<Anchors>& subpaths, bool closed,
                                     const Presentation& presentation)
{
    std::optional<QRectF> box;
    if (closed && presentation.isFilled()) {
        for (const Anchors& anchors : subpaths) {
            const QRectF fill = outlinePath(anchors, true).boundingRect();
            // A flat fill paints nothing and must not stretch the box; the stroke of the same
            // subpath is still measured below.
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
                // Only an open run can fall back to the dot. A closed subpath without usable
                // stroke bounds adds nothing.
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
    // Both start as the painted area. Only the frame grows below, so paint still tells what is
    // visible.
    PathBounds bounds{*box, *box};
    QRectF& frame = bounds.frame;
    for (const Anchors& anchors : subpaths) {
        for (const ImageEditorPathAnchor& anchor : anchors) {
            // A handle outside the paint widens the frame like a point does. With paint from y 0
            // to 10 and a handle at y -5, the frame runs from -5 to 10.
            for (const std::optional<QPointF>& point :
                 {std::optional(anchor.point), anchor.inControl, anchor.outControl}) {
                if (!point)
                    continue;
                // Tested first, because std::min and std::max would return the old edge for a NaN
                // passed second and so hide it.
                if (!std::isfinite(point->x()) || !std::isfinite(point->y()))
                    return std::nullopt;
                // Each setter moves one edge and leaves the opposite one in place, so the four
                // steps do not disturb each other.
                frame.setLeft(std::min(frame.left(), point->x()));
                frame.setTop(std::min(frame.top(), point->y()));
                frame.setRight(std::max(frame.right(), point->x()));
                frame.setBottom(std::max(frame.bottom(), point->y()));
            }
        }
    }
    return bounds;
}

// An absent handle stays absent, because outlinePath takes its absence as the sign of a straight
// segment.
ImageEditorPathAnchor scaledAnchor(const ImageEditorPathAnchor& anchor, double scale)
{
    ImageEditorPathAnchor scaled{anchor.point * scale, std::nullopt, std::nullopt};
    if (anchor.inControl)
        scaled.inControl = *anchor.inControl * scale;
    if (anchor.outControl)
        scaled.outControl = *anchor.outControl * scale;
    return scaled;
}

// Parses, refuses what the model cannot hold, scales, measures, then moves the anchors into their
// frame. The bounds must be taken before normalize, which changes the anchors in place.
std::optional<NiltEditableSVGImport> pathShape(const Element& element, const Presentation& presentation, double scale)
{
    const auto data = element.attribute(QStringLiteral("d"));
    if (!data)
        return std::nullopt;
    const std::optional<NiltSVGPathParseResult> parsed = NiltSVGPathParser::parse(*data);
    if (!parsed)
        return std::nullopt;
    const bool closed = parsed->subpathClosedStates.front();
    // The shape has a single isPathClosed flag for all its subpaths, so open and closed ones
    // cannot be mixed.
    if (std::ranges::any_of(parsed->subpathClosedStates, [&](bool c) { return c != closed; }))
        return std::nullopt;
    // SVG fills an open subpath as if it were closed, which an open shape cannot show here. An
    // open path therefore needs an invisible fill.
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
    const std::optional<PathBounds> bounds = pathBounds(subpaths, closed, presentation);
    if (!bounds)
        return std::nullopt;
    const QRectF frame = normalize(subpaths, bounds->frame);
    const bool stroked = presentation.isStroked();
    NiltEditableSVGImport shape =
        pathContent(std::move(subpaths), frame, closed, closed ? presentation.fillOpacity : 0,
                    std::max(ImageEditorShapeContent::minimumStrokeWidth, presentation.strokeWidth),
                    stroked ? presentation.strokeOpacity : 0, presentation);
    // Set only when anchors or handles reach past the visible area. It stays in drawing
    // coordinates, as the frame does.
    if (bounds->paint != bounds->frame)
        shape.paint = bounds->paint;
    return shape;
}

// An open stroked run of straight segments (a line or polyline).
std::optional<NiltEditableSVGImport> openPathShape(Anchors anchors, const Presentation& presentation)
{
    // The width is later passed on without being raised to the minimum: callers test isStroked
    // first, and resolvePresentation refuses a visible stroke below that minimum.
    if (anchors.size() < 2 || !std::isfinite(presentation.strokeWidth) || !(presentation.strokeWidth > 0))
        return std::nullopt;
    QRectF box = strokedBounds(outlinePath(anchors, false), presentation);
    // A run whose points coincide gives the stroker no length to outline, yet a round or square
    // cap still shows as a dot.
    if (!isUsableBox(box)) {
        const std::optional<QRectF> dot = dotBounds(anchors, presentation);
        if (!dot)
            return std::nullopt;
        box = *dot;
    }
    if (!isUsableBox(box))
        return std::nullopt;
    std::vector<Anchors> subpaths{std::move(anchors)};
    const QRectF frame = normalize(subpaths, box);
    return pathContent(std::move(subpaths), frame, false, 0, presentation.strokeWidth, presentation.strokeOpacity,
                       presentation);
}

// Measures fill and stroke apart and joins what each of them paints. polygonShape has checked the
// fill rule and the visibility of the paints beforehand.
std::optional<NiltEditableSVGImport> closedPolygonShape(Anchors anchors, const Presentation& presentation)
{
    if (anchors.size() < 3)
        return std::nullopt;
    std::optional<QRectF> box;
    if (presentation.isFilled()) {
        const QRectF fill = outlinePath(anchors, true).boundingRect();
        // Corners on one horizontal or vertical line give a flat fill box; the bounds then come
        // from the stroke alone.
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
    const QRectF frame = normalize(subpaths, *box);
    return pathContent(std::move(subpaths), frame, true, presentation.fillOpacity,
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
    // The bounds test comes first, so the scan may ask about the position just past the text. Only
    // ASCII digits count, where QChar::isDigit would accept other scripts.
    const auto isDigit = [&](qsizetype at) { return at < size && text[at] >= u'0' && text[at] <= u'9'; };
    const auto skipDigits = [&](qsizetype at) {
        while (isDigit(at))
            ++at;
        return at;
    };
    // Traced on "-1.5e3,": the sign moves at to 1, the integer digits end at 2, the fraction at 4,
    // and the exponent carries it to 6, the comma.
    qsizetype at = start;
    if (at < size && (text[at] == u'+' || text[at] == u'-'))
        ++at;
    const qsizetype integerEnd = skipDigits(at);
    if (integerEnd < size && text[integerEnd] == u'.') {
        const qsizetype fractionEnd = skipDigits(integerEnd + 1);
        // A dot needs a digit on at least one side: ".5" and "5." pass, "." and "-." do not.
        if (integerEnd == at && fractionEnd == integerEnd + 1)
            return start;
        at = fractionEnd;
    } else if (integerEnd == at) {
        return start;
    } else {
        at = integerEnd;
    }
    // The exponent counts only once a digit confirms it. In "2e" the number ends after the 2, and
    // pointList then refuses the "e" as touching it.
    if (at < size && (text[at] == u'e' || text[at] == u'E')) {
        qsizetype exponent = at + 1;
        if (exponent < size && (text[exponent] == u'+' || text[exponent] == u'-'))
            ++exponent;
        if (isDigit(exponent))
            at = skipDigits(exponent);
    }
    return at;
}

// Reads the text in one pass, each round taking a number and its separator. "0,0 10,5" gives the
// points (0, 0) and (10, 5). Empty text gives nothing, as its count is below four.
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
        // numberEnd returns its start when no number is there. Refusing that also means position
        // advances in every round, so the loop ends.
        const qsizetype end = numberEnd(text, position);
        if (end == position)
            return std::nullopt;
        bool ok = false;
        const double value = QStringView(text).sliced(position, end - position).toDouble(&ok);
        // Text that fits the grammar can still be out of range, such as 1e999.
        if (!ok || !std::isfinite(value))
            return std::nullopt;
        numbers.push_back(value);
        position = end;
        // Kept to detect a missing separator: in "10-5" position is still here after the spaces
        // and comma are skipped, so the minus touches the 10.
        const qsizetype afterNumber = position;
        skipSpace();
        // One comma is taken per number. A second one stays at position, where numberEnd finds no
        // number and the text is refused.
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

// Tells whether the points leave a single straight line; no area is computed. Points that are
// equal or collinear have no interior to fill.
bool pointsEncloseArea(const std::vector<QPointF>& points)
{
    if (points.size() < 3)
        return false;
    const QPointF p0 = points.front();
    // The direction needs a point that differs from the first. With d at zero the test below would
    // put every point on the line.
    const auto other = std::ranges::find_if(points, [&](QPointF p) { return !exactlyEqual(p, p0); });
    if (other == points.end())
        return false;
    const QPointF d = *other - p0;
    // The two halves of a cross product, compared exactly. For (0, 0), (4, 0), (4, 3) d is (4, 0)
    // and the last point gives 12 against 0, so the answer is true; for (0, 0), (2, 2), (4, 4) the
    // last point gives 8 on both sides.
    return std::ranges::any_of(points, [&](QPointF p) { return (p.y() - p0.y()) * d.x() != (p.x() - p0.x()) * d.y(); });
}

// Makes anchors without handles, which outlinePath joins with straight lines. The scale is applied
// here, so callers pass points in user units.
Anchors scaledCorners(const std::vector<QPointF>& points, double scale)
{
    Anchors anchors;
    for (const QPointF& point : points)
        anchors.push_back({point * scale, std::nullopt, std::nullopt});
    return anchors;
}

// A line has no interior, so its fill is ignored and a visible stroke is required. A missing
// coordinate counts as 0.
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
    // A line without length shows only through a round or square cap, the case openPathShape
    // measures with dotBounds.
    if (exactlyEqual(start, end) && presentation.strokeCap == ImageEditorStrokeCap::butt)
        return std::nullopt;
    return openPathShape({{start, std::nullopt, std::nullopt}, {end, std::nullopt, std::nullopt}}, presentation);
}

// openPathShape builds a shape without fill, so a polyline whose fill would show is refused.
// Collinear points pass with any fill, since it covers nothing.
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
    // Something must show: a stroke, or a fill over points that are not all on one line.
    if (!presentation.isStroked() && !(presentation.isFilled() && pointsEncloseArea(*points)))
        return std::nullopt;
    Anchors anchors = scaledCorners(*points, scale);
    // The list holds a copy of the anchors, because closedPolygonShape takes them over afterwards.
    if (!isFillRuleSupported(presentation.fillRule, {anchors}, presentation.fillOpacity))
        return std::nullopt;
    return closedPolygonShape(std::move(anchors), presentation);
}

} // namespace

// The presentation must have been resolved with the same scale, or stroke widths and geometry
// would not match.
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
    // Other element names have no counterpart among the shapes built here.
    return std::nullopt;
}

} // namespace nilt::NiltEditableSVGImporter
