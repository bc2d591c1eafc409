/*
 * Turns chosen text and shape layers, with the groups around them, into a standalone SVG text in
 * UTF-8. svgDocumentData checks the export rectangle and walks the layer tree through
 * layerElements, which hands each leaf to svgTextElement or svgShapeElement and wraps the result
 * with svgGroupElement. Everything is built as strings, with no XML writer behind it, so the
 * helpers must agree on who adds the leading space, the closing mark and the escaping. The
 * functions share no state: ids come from the layer's UUID, and an enclosing pass-through group's
 * opacity is multiplied into what lies inside it.
 */
#include "formats/svg/ImageEditorSVGWriter.h"

#include "document/adjustments/ImageEditorGradientFillContent.h"
#include "document/adjustments/ImageEditorGradientFillStops.h"
#include "document/vector/ImageEditorRoundedRectanglePath.h"
#include "document/vector/ImageEditorShapeOutline.h"
#include "platform/AttributedString.h"
#include "platform/EnumNames.h"

#include <QPainterPath>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nilt::ImageEditorSVGWriter {
namespace {

// Tolerance of colorEntries, for both the length of a gradient segment and the distance of its
// midpoint from 0.5; the markers do not use it.
constexpr double markerEpsilon = 0.000001;

// Upper case with hyphens, the form svgGroupElement writes for a layer. Ids built from it get a
// prefix in letters, since an XML id may not begin with a digit.
QString uuidText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

// The same UUID without hyphens, for the ids of gradients, markers, clips and masks. The
// definition and its url(#...) reference must both use this form, or the reference finds nothing.
QString compactID(const QUuid& id) { return uuidText(id).remove(u'-'); }

// One attribute in the writer's syntax: a space, the name, "=" and the value
// in double quotes. Values are escaped by their callers where they hold
// user text; everything else the writer makes itself.
QString attribute(const char* name, const QString& value)
{
    return u' ' + QLatin1String(name) + QStringLiteral("=\"") + value + u'"';
}

QSizeF imageSize(const ImageEditorLayer& layer) { return layer.image.size; }

// Keeps image sizes usable as divisors: 0, 0.4 and NaN all give 1, while 250 stays 250.
// svgLayerTransform and svgTextTransform divide by the results without a check of their own.
double atLeastOne(double value) { return std::isfinite(value) ? std::max(value, 1.0) : 1.0; }

// The enum's toString text goes into the file unchanged, also into stroke-linejoin and
// stroke-linecap, so its spelling is part of the output format.
QString rawName(auto value) { return toString(value); }

// The newline set of the text model: a CR LF pair is two breaks, so it
// leaves an empty line between the two lines.
QStringList textLines(const QString& text)
{
    // The result holds at least one line: empty text gives one empty string, and a break at the
    // end gives a last empty line. "a", CR, LF, "b" comes out as "a", "", "b".
    QStringList lines;
    QString current;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case 0x000A:
        case 0x000B:
        case 0x000C:
        case 0x000D:
        case 0x0085:
        case 0x2028:
        case 0x2029:
            lines.append(current);
            current.clear();
            break;
        default:
            current.append(c);
        }
    }
    lines.append(current);
    return lines;
}

// True just for characters that have a distinct upper case form. Digits, spaces and scripts
// without case equal their upper case, so they keep the full size in small caps.
bool isLowerCaseCharacter(const QString& character)
{
    return character.toUpper() != character && character.toLower() == character;
}

// Writes one run of equal size. The run arrives in upper case already, so isLower tells what it
// was before: lower case letters become capitals at 0.8 of the font size, but not under 6. At size
// 20 they are written at 16, at size 7 at 6 instead of 5.6.
void appendSmallCapsRun(const QString& run, bool isLower, double fontSize, QString& output)
{
    if (run.isEmpty())
        return;
    // Escaping waits until the run is complete, so that the case test and the upper casing see
    // real characters and not entities such as "&amp;".
    const QString escaped = svgTextEscaped(run);
    if (isLower)
        output += QStringLiteral("<tspan") + attribute("font-size", svgNumber(std::max(fontSize * 0.8, 6.0))) + u'>'
                  + escaped + QStringLiteral("</tspan>");
    else
        output += escaped;
}

// Splits a line into runs of former lower case and other characters. "Abc 1" gives "A" plain, "BC"
// in a smaller tspan, then " 1" plain. The tspans nest inside the line's own tspan from
// svgTextElement and inherit its position.
QString smallCapsContent(const QString& line, double fontSize)
{
    QString output;
    QString run;
    bool runIsLower = false;
    // Steps by grapheme and not by QChar, so a letter and its combining accents are judged
    // together and stay in one run.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, line);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        const QString character = line.mid(start, end - start);
        start = end;
        const bool lower = isLowerCaseCharacter(character);
        // The finished run is written with the case it was collected under, so this has to happen
        // before runIsLower takes the new value.
        if (!run.isEmpty() && lower != runIsLower) {
            appendSmallCapsRun(run, runIsLower, fontSize, output);
            run.clear();
        }
        runIsLower = lower;
        // Upper casing can lengthen the text: "ß" becomes "SS". This is harmless here because
        // start and end count positions in the line, not in the run.
        run += character.toUpper();
    }
    appendSmallCapsRun(run, runIsLower, fontSize, output);
    return output;
}

// Says which point of a line its x names, so it must match the x svgTextElement computes: the
// middle for center, the right edge for right, and the left edge for the remaining alignments.
QString textAnchor(ImageEditorTextAlignment alignment)
{
    switch (alignment) {
    case ImageEditorTextAlignment::center:
        return QStringLiteral("middle");
    case ImageEditorTextAlignment::right:
        return QStringLiteral("end");
    default:
        return QStringLiteral("start");
    }
}

// --- gradients and markers ----------------------------------------------------

struct ColorEntry {
    // Place along the ramp, where 0 is its start and 1 its end.
    double position = 0;
    RGBAColor color;
};

// Opacity goes into stop-opacity because the hex text holds only red, green and blue. That is also
// why paintAttributes leaves the fill colour's alpha out when a gradient paints the shape.
QString stopElement(double offset, const RGBAColor& color)
{
    const auto [hex, alpha] = svgColor(color);
    return QStringLiteral("<stop") + attribute("offset", svgNumber(offset)) + attribute("stop-color", hex)
           + attribute("stop-opacity", svgNumber(alpha)) + QStringLiteral(" />");
}

QString gradientStops(const std::vector<ColorEntry>& entries)
{
    QString text;
    for (const ColorEntry& entry : entries)
        text += stopElement(entry.position, entry.color);
    return text;
}

// The ramp mirrored about its middle: the entries from the last to the first
// on 0...0.5, then from the second to the last on 0.5...1.
QString reflectedGradientStops(const std::vector<ColorEntry>& entries)
{
    // A stop at 0.25 lands at (1 - 0.25) * 0.5 = 0.375 in the first half and at 0.25 * 0.5 + 0.5 =
    // 0.625 in the second. Offsets rise throughout, as SVG expects of stops.
    QString text;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        text += stopElement((1 - it->position) * 0.5, it->color);
    // Starts at 1 because the first entry has already been written as the last stop of the
    // mirrored half; with a ramp from 0 to 1 that is the stop at 0.5.
    for (std::size_t i = 1; i < entries.size(); ++i)
        text += stopElement(entries[i].position * 0.5 + 0.5, entries[i].color);
    return text;
}

// Turns the ramp around while keeping positions in rising order. Stops at 0, 0.3 and 1 with
// midpoints 0.2 and 0.6 on the first two become 0, 0.7 and 1 with midpoints 0.4 and 0.8; the last
// stop has no segment after it and gets the neutral midpoint.
std::vector<ImageEditorGradientColorStop> reversedStops(const std::vector<ImageEditorGradientColorStop>& stops)
{
    std::vector<ImageEditorGradientColorStop> reversed;
    const std::size_t count = stops.size();
    for (std::size_t step = 0; step < count; ++step) {
        const std::size_t k = count - 1 - step;
        ImageEditorGradientColorStop stop = stops[k];
        stop.position = 1 - stops[k].position;
        // A midpoint belongs to the segment after its stop; reversed, the
        // segment that now follows stop k is the one that preceded it.
        stop.midpoint = k >= 1 ? 1 - stops[k - 1].midpoint : ImageEditorGradientColorStop::neutralMidpoint;
        reversed.push_back(stop);
    }
    return reversed;
}

// SVG interpolates linearly between stops; a bent segment (midpoint away
// from the middle) gets an extra stop of the even mix at its midpoint.
std::vector<ColorEntry> colorEntries(const std::vector<ImageEditorGradientColorStop>& stops)
{
    std::vector<ColorEntry> entries;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const ImageEditorGradientColorStop& stop = stops[i];
        if (i > 0) {
            const ImageEditorGradientColorStop& prev = stops[i - 1];
            // With stops at 0.2 and 0.6 and a midpoint of 0.25, d is 0.4 and the extra stop lies
            // at 0.2 + 0.25 * 0.4 = 0.3. Two stops at the same place make a hard edge and get no
            // extra stop.
            const double d = stop.position - prev.position;
            if (d > markerEpsilon && std::abs(prev.midpoint - 0.5) > markerEpsilon) {
                // Averages the four channels as they are stored, without multiplying by alpha
                // first.
                const RGBAColor mix{(prev.red + stop.red) / 2, (prev.green + stop.green) / 2,
                                    (prev.blue + stop.blue) / 2, (prev.alpha + stop.alpha) / 2};
                entries.push_back({prev.position + prev.midpoint * d, mix});
            }
        }
        entries.push_back({stop.position, stop.color()});
    }
    return entries;
}

// Builds the marker for one end of an open path. The coordinates put the path's end at 0,0 and the
// line behind it on negative x, so the drawing is the same for both ends and orient does the
// turning.
QString decorationMarker(const QString& id, ImageEditorStrokeDecoration decoration, const ImageEditorShapeContent& s,
                         bool isStart)
{
    const double sw = s.strokeWidth;
    // H is half the marker's height and L its length, both growing with the stroke but with a
    // floor for thin lines: width 2 gives H = 3.5 and L = 8, width 1 gives H = 3 and L = 6. They
    // already include the stroke width, hence markerUnits="userSpaceOnUse"; the SVG default would
    // multiply them by the width again.
    const double H = std::max(0.5 * sw + 2.5, 2.5);
    const double L = std::max(4 * sw, 6.0);
    const auto [hex, alpha] = svgColor(s.strokeColor);
    const QString op = svgNumber(alpha * s.strokeOpacity);
    const QString h = svgNumber(H);
    const QString l = svgNumber(L);
    // Holds the closing " />" as well, so it has to come last in each element that uses it.
    const QString filled = attribute("fill", hex) + attribute("fill-opacity", op)
                           + attribute("stroke", QStringLiteral("none"))
                           + attribute("data-nilt-decoration", rawName(decoration)) + QStringLiteral(" />");
    QString content;
    switch (decoration) {
    case ImageEditorStrokeDecoration::none:
        break;
    case ImageEditorStrokeDecoration::openArrow:
        // For a stroke of width 2 this is "M -8 3.500 L 0 0 L -8 -3.500". The minus signs stand in
        // the pattern, so h and l have to be positive, which the floors above ensure.
        content = QStringLiteral("<path") + attribute("d", QStringLiteral("M -%1 %2 L 0 0 L -%1 -%2").arg(l, h))
                  + attribute("fill", QStringLiteral("none")) + attribute("stroke", hex)
                  + attribute("stroke-opacity", op) + attribute("stroke-width", svgNumber(std::max(sw, 1.0)))
                  + attribute("stroke-linecap", QStringLiteral("round"))
                  + attribute("stroke-linejoin", QStringLiteral("round")) + QStringLiteral(" />");
        break;
    case ImageEditorStrokeDecoration::filledArrow:
        // The third point lies at 0.72 of the length, which cuts a notch into the back of the
        // arrow: 5.76 for a length of 8.
        content = QStringLiteral("<path")
                  + attribute("d", QStringLiteral("M 0 0 L -%1 %2 L -%3 0 L -%1 -%2 Z").arg(l, h, svgNumber(0.72 * L)))
                  + filled;
        break;
    case ImageEditorStrokeDecoration::filledTriangle:
        content =
            QStringLiteral("<path") + attribute("d", QStringLiteral("M 0 %1 L 0 -%1 L -%2 0 Z").arg(h, l)) + filled;
        break;
    case ImageEditorStrokeDecoration::filledDiamond:
        content = QStringLiteral("<path")
                  + attribute("d", QStringLiteral("M 0 0 L -%1 %2 L -%3 0 L -%1 -%2 Z").arg(svgNumber(0.5 * L), h, l))
                  + filled;
        break;
    case ImageEditorStrokeDecoration::filledCircle:
        // The centre sits one radius behind the end, so the circle touches the path's end and does
        // not reach past it.
        content = QStringLiteral("<circle") + attribute("cx", u'-' + h) + attribute("cy", QStringLiteral("0"))
                  + attribute("r", h) + filled;
        break;
    }
    // refX and refY pin the marker's 0,0 to the path's end, and visible overflow keeps the
    // marker's box from cutting the drawing, half of which has negative coordinates. At the start,
    // auto-start-reverse turns the marker by 180 degrees so that it too points away from the line.
    return QStringLiteral("<marker") + attribute("id", id) + attribute("markerUnits", QStringLiteral("userSpaceOnUse"))
           + attribute("markerWidth", svgNumber(2 * L)) + attribute("markerHeight", svgNumber(2 * H))
           + attribute("refX", QStringLiteral("0")) + attribute("refY", QStringLiteral("0"))
           + attribute("orient", isStart ? QStringLiteral("auto-start-reverse") : QStringLiteral("auto"))
           + attribute("overflow", QStringLiteral("visible")) + attribute("data-nilt-decoration", rawName(decoration))
           + u'>' + content + QStringLiteral("</marker>");
}

// --- shapes -------------------------------------------------------------------

// Which of a shape's paints an element carries: a stroke on one side of the
// outline is written as a separate or clipped element of twice the width.
struct PaintParts {
    // Without fill the element gets fill="none" and no fill-opacity; strokeWidth is read only when
    // stroke is set. It is the width to write, which may be twice the shape's own.
    bool fill = true;
    bool stroke = true;
    double strokeWidth = 0;
};

// Writes the fill and stroke attributes for one element. A gradient reference replaces the fill
// colour; an open path is never filled, whichever of the two it has.
QString paintAttributes(const ImageEditorShapeContent& s, const std::optional<QString>& gradientReference,
                        const PaintParts& parts)
{
    const auto [fillHex, fillAlpha] = svgColor(s.fillColor);
    const auto [strokeHex, strokeAlpha] = svgColor(s.strokeColor);
    // The gradient's stops carry their own alpha, so only fillOpacity is applied on top of them. A
    // plain colour needs both: alpha 0.5 with fillOpacity 0.5 gives 0.25.
    const double factor = gradientReference ? 1.0 : fillAlpha;
    const bool isOpenPath = s.kind == ImageEditorShapeKind::path && !s.isPathClosed;
    const QString fill = isOpenPath || !parts.fill ? QStringLiteral("none") : gradientReference.value_or(fillHex);
    QString text = attribute("fill", fill);
    if (parts.fill)
        text += attribute("fill-opacity", svgNumber(factor * s.fillOpacity));
    if (!parts.stroke) {
        text += attribute("stroke", QStringLiteral("none"));
    } else {
        text += attribute("stroke", strokeHex) + attribute("stroke-opacity", svgNumber(strokeAlpha * s.strokeOpacity))
                + attribute("stroke-width", svgNumber(parts.strokeWidth))
                + attribute("stroke-linejoin", rawName(s.strokeJoin))
                + attribute("stroke-linecap", rawName(s.strokeCap))
                + attribute("stroke-miterlimit", svgNumber(s.strokeMiterLimit));
        // An absent stroke-dasharray means a solid line in SVG, so the offset is written only
        // together with a pattern.
        if (!s.strokeDashPattern.empty()) {
            QStringList dashes;
            for (const double value : s.strokeDashPattern)
                dashes.append(svgNumber(value));
            text += attribute("stroke-dasharray", dashes.join(u' '))
                    + attribute("stroke-dashoffset", svgNumber(s.strokeDashOffset));
        }
    }
    // SVG fills by the nonzero rule unless told otherwise; evenodd keeps the holes that inner
    // subpaths cut. The clip and the mask in svgShapeElement have to follow the same rule.
    if (s.kind == ImageEditorShapeKind::path)
        text += attribute("fill-rule", QStringLiteral("evenodd"));
    // Drops the leading space that attribute() puts in front, so callers add their own between
    // geometry and paint.
    return text.mid(1);
}

// Writes the subpaths one after another into a single "d" value, so that they fill together and
// inner ones can cut holes. Empty subpaths are skipped, because they have no point for the opening
// "M".
QString anchorPathData(const ImageEditorShapeContent& s, const ImageEditorLayer& layer)
{
    QStringList subpaths;
    for (const ImageEditorSubpath& anchors : s.allSubpaths()) {
        if (anchors.empty())
            continue;
        QStringList tokens{QStringLiteral("M ") + svgLayerPoint(layer, anchors.front().point)};
        const auto segment = [&](const ImageEditorPathAnchor& from, const ImageEditorPathAnchor& to) {
            // One handle is enough to make a curve; the end without a handle uses its own anchor
            // as control point. From 0,0 without a handle to 10,0 with an incoming handle at 8,4
            // this gives "C 0 0 8 4 10 0".
            if (from.outControl || to.inControl)
                return QStringLiteral("C ") + svgLayerPoint(layer, from.outControl.value_or(from.point)) + u' '
                       + svgLayerPoint(layer, to.inControl.value_or(to.point)) + u' ' + svgLayerPoint(layer, to.point);
            return QStringLiteral("L ") + svgLayerPoint(layer, to.point);
        };
        for (std::size_t i = 1; i < anchors.size(); ++i)
            tokens.append(segment(anchors[i - 1], anchors[i]));
        // Subpaths of one or two anchors are left open even in a closed path.
        if (anchors.size() >= 3 && s.isPathClosed) {
            // "Z" draws a straight line back to the start, so a closing segment with a handle has
            // to be written as a curve first. Without handles "Z" alone is enough.
            if (anchors.back().outControl || anchors.front().inControl)
                tokens.append(segment(anchors.back(), anchors.front()));
            tokens.append(QStringLiteral("Z"));
        }
        subpaths.append(tokens.join(u' '));
    }
    return subpaths.join(u' ');
}

// The painter path's elements as path data. The path closes each subpath
// with a line back to its start; that line is written as the "Z" it stands
// for.
QString painterPathData(const QPainterPath& path, const ImageEditorLayer& layer)
{
    QStringList tokens;
    QPointF subpathStart;
    // Ends the subpath collected so far. It runs before each "M" and once after the loop, and does
    // nothing when there is no subpath yet or the last one already ends in "Z".
    const auto closeSubpath = [&] {
        if (tokens.isEmpty() || tokens.last() == u"Z")
            return;
        // Compares the written text, so a final point that differs from the start by less than the
        // three written decimals still counts as the start. A subpath from "M 10 0" that ends in
        // "L 10 0" then ends in "Z" instead, and the corner gets a join with no extra segment of
        // zero length.
        if (tokens.last() == QStringLiteral("L ") + svgLayerPoint(layer, subpathStart))
            tokens.removeLast();
        tokens.append(QStringLiteral("Z"));
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            closeSubpath();
            subpathStart = element;
            tokens.append(QStringLiteral("M ") + svgLayerPoint(layer, element));
            break;
        case QPainterPath::LineToElement:
            tokens.append(QStringLiteral("L ") + svgLayerPoint(layer, element));
            break;
        case QPainterPath::CurveToElement:
            // QPainterPath stores a cubic curve as three elements: this one holds the first
            // control point, the next two the second control point and the end. They are read here
            // and skipped, so the loop's own ++i moves on to the element after the curve.
            if (i + 2 < path.elementCount()) {
                tokens.append(QStringLiteral("C ") + svgLayerPoint(layer, element) + u' '
                              + svgLayerPoint(layer, path.elementAt(i + 1)) + u' '
                              + svgLayerPoint(layer, path.elementAt(i + 2)));
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    closeSubpath();
    return tokens.join(u' ');
}

// The rectangle of image space `rect` on the layer's frame.
QRectF layerRect(const ImageEditorLayer& layer, const QRectF& rect)
{
    // Normalizing keeps width and height from going negative, which SVG does not allow on a rect.
    // An image of 200 by 100 on a frame of 100 by 50 at 10,20 scales by 0.5, so the rectangle
    // 20,10 of size 40 by 20 becomes 20,25 of size 20 by 10.
    const QRectF frame = layer.frame.normalized();
    const QSizeF size = imageSize(layer);
    const double sx = frame.width() / std::max(1.0, size.width());
    const double sy = frame.height() / std::max(1.0, size.height());
    return {frame.left() + rect.left() * sx, frame.top() + rect.top() * sy, rect.width() * sx, rect.height() * sy};
}

// The outline's element without paint. A rectangle's or ellipse's outline is
// the layer's rectangle inset by the part of the stroke outside it, so the
// element lies where the canvas draws its fill.
QString shapeGeometry(const ImageEditorShapeContent& s, const ImageEditorLayer& layer)
{
    // The returned element is left open, without " />", because svgShapeElement uses the same text
    // for the visible element, the clip path and the mask and adds different attributes each time.
    const QSizeF size = imageSize(layer);
    const QRectF image(0, 0, atLeastOne(size.width()), atLeastOne(size.height()));
    switch (s.kind) {
    case ImageEditorShapeKind::rectangle: {
        const QRectF outline = outlineRect(s, image);
        const ImageEditorRectangleCornerRadii radii = effectiveCornerRadii(s);
        if (!radii.hasRoundedCorner()) {
            const QRectF r = layerRect(layer, outline);
            return QStringLiteral("<rect") + attribute("x", svgNumber(r.x())) + attribute("y", svgNumber(r.y()))
                   + attribute("width", svgNumber(r.width())) + attribute("height", svgNumber(r.height()));
        }
        // Clamps the radii to the outline's size and not to the whole image's, as the outline may
        // be smaller. The data attributes record them in image units, while rx and ry below are in
        // document units.
        const ImageEditorRectangleCornerRadii clamped = radii.clamped(outline.width(), outline.height());
        const QString cornerData = attribute("data-nilt-corner-radii",
                                             QStringList{svgNumber(clamped.topLeft), svgNumber(clamped.topRight),
                                                         svgNumber(clamped.bottomRight), svgNumber(clamped.bottomLeft)}
                                                 .join(u' '))
                                   + attribute("data-nilt-corner-smoothing", svgNumber(s.cornerSmoothing));
        // One circular radius on an unsqueezed layer is what a rect's rx
        // says, so readers take it back as a rounded rectangle; other
        // corners need the outline spelled out.
        const QRectF r = layerRect(layer, outline);
        // The scale from image to document. A circular corner stays circular only if both are
        // equal, hence the comparison, which is relative so that it works at any size. With both
        // at 0.5, a radius of 20 is written as rx and ry of 10.
        const double sx = r.width() / outline.width();
        const double sy = r.height() / outline.height();
        if (clamped == ImageEditorRectangleCornerRadii::uniform(clamped.topLeft) && s.cornerSmoothing == 0
            && std::abs(sx - sy) <= 1e-9 * std::max(sx, sy)) {
            const QString radius = svgNumber(clamped.topLeft * sx);
            return QStringLiteral("<rect") + attribute("x", svgNumber(r.x())) + attribute("y", svgNumber(r.y()))
                   + attribute("width", svgNumber(r.width())) + attribute("height", svgNumber(r.height()))
                   + attribute("rx", radius) + attribute("ry", radius) + cornerData;
        }
        const QPainterPath path = roundedRectanglePath(s, outline);
        return QStringLiteral("<path") + attribute("d", painterPathData(path, layer)) + cornerData;
    }
    case ImageEditorShapeKind::ellipse: {
        const QRectF r = layerRect(layer, outlineRect(s, image));
        return QStringLiteral("<ellipse") + attribute("cx", svgNumber(r.center().x()))
               + attribute("cy", svgNumber(r.center().y())) + attribute("rx", svgNumber(0.5 * r.width()))
               + attribute("ry", svgNumber(0.5 * r.height()));
    }
    case ImageEditorShapeKind::path:
        return QStringLiteral("<path") + attribute("d", anchorPathData(s, layer));
    }
    return {};
}

// --- the layer tree -----------------------------------------------------------

QStringList layerElements(const ImageEditorDocument& document, const std::set<QUuid>& layerIDs,
                          const std::set<QUuid>& groupIDs, const std::optional<QUuid>& parentID,
                          const std::set<QUuid>& visited)
{
    // Collects the children of parentID in document order, which SVG also takes as painting order.
    // Layers are reached only through their groups, so a layer whose group is not in groupIDs is
    // left out even if its own id is in layerIDs.
    QStringList elements;
    for (const ImageEditorLayer& layer : document.layers) {
        if (layer.groupID != parentID)
            continue;
        if (layerIDs.contains(layer.id)) {
            ImageEditorLayer copy = layer;
            // Works on a copy so the document stays as it is. Pass-through groups get no opacity
            // of their own in the file, so it is folded in here: a layer at 0.5 in such a group at
            // 0.5 is written at 0.25.
            copy.opacity *= svgPassThroughOpacity(document, layer);
            QString element;
            if (const std::optional<ImageEditorTextContent> text = layer.textContent())
                element = svgTextElement(*text, copy);
            else if (const std::optional<ImageEditorShapeContent> shape = layer.shapeContent())
                element = svgShapeElement(*shape, copy);
            else
                continue;
            elements.append(svgGroupElement(document, element, copy));
        } else if (groupIDs.contains(layer.id) && layer.isGroup() && !visited.contains(layer.id)) {
            // The set holds just the groups on the way down to this one, so a group that ends up
            // inside itself stops the descent instead of recursing forever. Copying it keeps
            // sibling groups from affecting each other.
            std::set<QUuid> deeper = visited;
            deeper.insert(layer.id);
            const QStringList children = layerElements(document, layerIDs, groupIDs, layer.id, deeper);
            elements.append(svgGroupElement(document, children.join(u'\n'), layer));
        }
    }
    return elements;
}

} // namespace

// Writes up to three decimals and drops them when they are all zero: 2 gives "2", 0.5 gives
// "0.500" and 0.9999 gives "1". NaN and infinity become "0", since SVG has no spelling for them.
QString svgNumber(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // QString::asprintf formats in the C locale whatever the process locale.
    return QString::asprintf("%.3f", value).remove(QStringLiteral(".000"));
}

std::pair<QString, double> svgColor(const RGBAColor& color)
{
    const auto component = [](double value) {
        const double scaled = std::round(value * 255);
        return std::isfinite(scaled) ? int(std::clamp(scaled, 0.0, 255.0)) : 0;
    };
    return {QString::asprintf("#%02X%02X%02X", component(color.red), component(color.green), component(color.blue)),
            color.alpha};
}

// Characters XML 1.0 cannot hold at all (most C0 controls, U+FFFE, U+FFFF,
// unpaired surrogates): one of them in a layer name would make the whole
// file unreadable, so they are dropped.
static QString xmlCharacters(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Valid pairs have to be taken first, because the test below drops every surrogate it
        // meets. The inner ++i consumes the second half.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            kept.append(text[i]);
            kept.append(text[++i]);
            continue;
        }
        if (QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF || (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D))
            continue;
        kept.append(text[i]);
    }
    return kept;
}

QString svgAttributeEscaped(const QString& text)
{
    QString escaped = xmlCharacters(text);
    // The ampersand goes first; replaced later, it would turn the "&lt;" made from "<" into
    // "&amp;lt;". Both kinds of quote are replaced so that the value cannot end its attribute
    // early.
    escaped.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"))
        .replace(u'"', QStringLiteral("&quot;"))
        .replace(u'\'', QStringLiteral("&apos;"));
    return escaped;
}

// For text between tags, where quotes have no special meaning and can stay as they are.
QString svgTextEscaped(const QString& text)
{
    QString escaped = xmlCharacters(text);
    escaped.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"));
    return escaped;
}

// Maps an image space of w by h onto the layer's frame. With w = 200, h = 100 and a frame of 100
// by 50 at 10,20 it gives "matrix(0.500 0 0 0.500 10 20)". Neither w nor h may be zero.
QString svgLayerTransform(const ImageEditorLayer& layer, double w, double h)
{
    const QRectF frame = layer.frame;
    return QStringLiteral("matrix(") + svgNumber(frame.width() / w) + QStringLiteral(" 0 0 ")
           + svgNumber(frame.height() / h) + u' ' + svgNumber(frame.left()) + u' ' + svgNumber(frame.top()) + u')';
}

// Turned text is written upright and turned by its transform, so it stays
// text a reader can edit.
QString svgTextTransform(const ImageEditorTextContent& content, const ImageEditorLayer& layer, double w, double h)
{
    if (!content.isTurned())
        return svgLayerTransform(layer, w, h);
    const QRectF frame = layer.frame;
    // In Qt the left factor of a product applies first: the text is turned within its own w by h
    // space and then scaled and moved onto the frame. Swapped, the turn would act on document
    // coordinates and carry the text away from its layer.
    const QTransform transform = content.orientation(QSizeF(w, h))
                                 * QTransform(frame.width() / w, 0, 0, frame.height() / h, frame.left(), frame.top());
    return QStringLiteral("matrix(") + svgNumber(transform.m11()) + u' ' + svgNumber(transform.m12()) + u' '
           + svgNumber(transform.m21()) + u' ' + svgNumber(transform.m22()) + u' ' + svgNumber(transform.dx()) + u' '
           + svgNumber(transform.dy()) + u')';
}

// Maps a point of image space to document space as "x y". The frame is used as it stands, without
// the normalizing of layerRect, so a negative width mirrors the points.
QString svgLayerPoint(const ImageEditorLayer& layer, QPointF point)
{
    const QRectF frame = layer.frame;
    const QSizeF size = imageSize(layer);
    const double x = frame.left() + frame.width() * point.x() / std::max(1.0, size.width());
    const double y = frame.top() + frame.height() * point.y() / std::max(1.0, size.height());
    return svgNumber(x) + u' ' + svgNumber(y);
}

// The product of the opacities of the pass-through groups around a layer, or 1 when there are
// none. It stops at the first group with another blend mode, whose opacity is not part of the
// factor.
double svgPassThroughOpacity(const ImageEditorDocument& document, const ImageEditorLayer& layer)
{
    double product = 1;
    for (const ImageEditorLayer& group : document.enclosingGroups(layer)) {
        if (group.blendMode != ImageEditorBlendMode::passThrough)
            break;
        product *= group.opacity;
    }
    return product;
}

// Returns the gradient's definition and the url(#...) text that refers to it. Nothing comes back
// for an open path, a shape without gradient, a dithered gradient or the angle and diamond styles,
// for which SVG has no gradient element; svgShapeElement then paints the plain fill colour.
std::optional<std::pair<QString, QString>> svgFillGradient(const ImageEditorShapeContent& s,
                                                           const ImageEditorLayer& layer)
{
    if (s.kind == ImageEditorShapeKind::path && !s.isPathClosed)
        return std::nullopt;
    if (!s.fillGradient)
        return std::nullopt;
    const ImageEditorGradientFillContent g = normalized(*s.fillGradient);
    if (g.dither || g.style == ImageEditorGradientFillStyle::angle || g.style == ImageEditorGradientFillStyle::diamond)
        return std::nullopt;
    const QString id = QStringLiteral("nilt-fill-gradient-") + compactID(layer.id);
    const double w = atLeastOne(imageSize(layer).width());
    const double h = atLeastOne(imageSize(layer).height());
    // Pixel centres: the gradient's centre is given in whole-pixel units.
    const double cx = s.fillGradientCenter.x() * w - 0.5;
    const double cy = s.fillGradientCenter.y() * h - 0.5;
    // The coordinates below are in image units, so gradientTransform carries them to the frame. On
    // a frame that squeezes the image a radial gradient thus becomes an ellipse.
    const QString transform = svgLayerTransform(layer, w, h);
    std::vector<ImageEditorGradientColorStop> stops = resolvedColorStops(g);
    // Reversing comes before colorEntries, which turns midpoints into plain stops, and before the
    // mirroring of the reflected style, which works on those stops.
    if (g.reverse)
        stops = reversedStops(stops);
    const std::vector<ColorEntry> entries = colorEntries(stops);
    const QString reference = QStringLiteral("url(#") + id + u')';
    if (g.style == ImageEditorGradientFillStyle::radial) {
        // Half the diagonal between the outermost pixel centres, times the scale: an image of 31
        // by 41 has a diagonal of 50 and, at scale 1, a radius of 25. The floor of 1 keeps an
        // image of one pixel from getting a radius of zero.
        const double r = std::max(std::hypot(w - 1, h - 1) * 0.5 * g.scale, 1.0);
        const QString definition = QStringLiteral("<radialGradient") + attribute("id", id)
                                   + attribute("gradientUnits", QStringLiteral("userSpaceOnUse"))
                                   + attribute("cx", svgNumber(cx)) + attribute("cy", svgNumber(cy))
                                   + attribute("r", svgNumber(r)) + attribute("fx", svgNumber(cx))
                                   + attribute("fy", svgNumber(cy)) + attribute("gradientTransform", transform)
                                   + attribute("spreadMethod", QStringLiteral("pad"))
                                   + attribute("data-nilt-gradient-style", QStringLiteral("radial")) + u'>'
                                   + gradientStops(entries) + QStringLiteral("</radialGradient>");
        return std::pair{definition, reference};
    }
    const double a = g.angle * std::numbers::pi / 180;
    const double sn = std::sin(a);
    const double cs = std::cos(a);
    // Half the length of the image's extent along the gradient's direction. For 200 by 100 at
    // scale 1, centred, an angle of 0 gives 100, so x runs from -0.5 to 199.5; an angle of 90
    // gives 50, and y runs from -0.5 to 99.5.
    const double half = std::max(w * std::abs(cs) + h * std::abs(sn), 1.0) * g.scale * 0.5;
    const bool reflected = g.style == ImageEditorGradientFillStyle::reflected;
    const QString definition =
        QStringLiteral("<linearGradient") + attribute("id", id)
        + attribute("gradientUnits", QStringLiteral("userSpaceOnUse")) + attribute("x1", svgNumber(cx - cs * half))
        + attribute("y1", svgNumber(cy - sn * half)) + attribute("x2", svgNumber(cx + cs * half))
        + attribute("y2", svgNumber(cy + sn * half)) + attribute("gradientTransform", transform)
        + attribute("spreadMethod", QStringLiteral("pad"))
        + attribute("data-nilt-gradient-style", reflected ? QStringLiteral("reflected") : QStringLiteral("linear"))
        + u'>' + (reflected ? reflectedGradientStops(entries) : gradientStops(entries))
        + QStringLiteral("</linearGradient>");
    return std::pair{definition, reference};
}

// Writes the definitions the shape needs, then the element itself. A stroke outside the outline
// makes two elements, the fill and then the masked stroke; the other positions need one.
QString svgShapeElement(const ImageEditorShapeContent& content, const ImageEditorLayer& layer)
{
    const ImageEditorShapeContent s = content.sanitized(imageSize(layer));
    const std::optional<std::pair<QString, QString>> gradient = svgFillGradient(s, layer);
    const std::optional<QString> gradientReference = gradient ? std::optional(gradient->second) : std::nullopt;
    // A stroke that cannot be seen is treated as centred, which saves the clip or mask.
    const ImageEditorStrokePosition position =
        s.strokeOpacity > 0 ? drawnStrokePosition(s) : ImageEditorStrokePosition::center;
    const double oneSidedWidth = 2 * s.strokeWidth;
    // Half of a centred stroke falls on each side of the outline, so a one-sided stroke of width 5
    // is drawn at 10 and loses the unwanted half. For an outside stroke the first element carries
    // the fill alone.
    QString paint =
        paintAttributes(s, gradientReference,
                        {.fill = true,
                         .stroke = position != ImageEditorStrokePosition::outside,
                         .strokeWidth = position == ImageEditorStrokePosition::center ? s.strokeWidth : oneSidedWidth});
    QStringList markerDefinitions;
    QStringList markerAttributes;
    // Only open paths have ends to decorate. The two markers need separate ids, since both may
    // appear on the same path.
    if (s.kind == ImageEditorShapeKind::path && !s.isPathClosed) {
        if (s.strokeStartDecoration != ImageEditorStrokeDecoration::none) {
            const QString id = QStringLiteral("nilt-marker-start-") + compactID(layer.id);
            markerDefinitions.append(decorationMarker(id, s.strokeStartDecoration, s, true));
            markerAttributes.append(QStringLiteral("marker-start=\"url(#") + id + QStringLiteral(")\""));
        }
        if (s.strokeEndDecoration != ImageEditorStrokeDecoration::none) {
            const QString id = QStringLiteral("nilt-marker-end-") + compactID(layer.id);
            markerDefinitions.append(decorationMarker(id, s.strokeEndDecoration, s, false));
            markerAttributes.append(QStringLiteral("marker-end=\"url(#") + id + QStringLiteral(")\""));
        }
        if (!markerAttributes.isEmpty())
            paint += u' ' + markerAttributes.join(u' ');
    }
    const QString geometry = shapeGeometry(s, layer);
    QString element = geometry + u' ' + paint;
    QStringList definitions;
    if (gradient)
        definitions.append(gradient->first);
    // SVG strokes are centred: a stroke inside the outline is the doubled
    // stroke clipped to the outline; one outside is the doubled stroke masked
    // off the outline, drawn over the fill as the canvas draws it.
    const QString cutRule =
        s.kind == ImageEditorShapeKind::path ? QStringLiteral("evenodd") : QStringLiteral("nonzero");
    // The clip path repeats the geometry, so the outer half of the doubled stroke is cut away
    // while the fill inside the outline is untouched.
    if (position == ImageEditorStrokePosition::inside) {
        const QString id = QStringLiteral("nilt-stroke-clip-") + compactID(layer.id);
        definitions.append(QStringLiteral("<clipPath") + attribute("id", id) + u'>' + geometry
                           + attribute("clip-rule", cutRule) + QStringLiteral(" /></clipPath>"));
        element += attribute("clip-path", QStringLiteral("url(#") + id + u')')
                   + attribute("data-nilt-stroke-position", QStringLiteral("inside"));
    }
    element += QStringLiteral(" />");
    if (position == ImageEditorStrokePosition::outside) {
        const QString id = QStringLiteral("nilt-stroke-mask-") + compactID(layer.id);
        // The mask's region holds the widest miter the stroke can make.
        const double reach = oneSidedWidth * std::max(s.strokeMiterLimit, 2.0);
        const QRectF region = layer.frame.normalized().adjusted(-reach, -reach, reach, reach);
        const QString box = attribute("x", svgNumber(region.x())) + attribute("y", svgNumber(region.y()))
                            + attribute("width", svgNumber(region.width()))
                            + attribute("height", svgNumber(region.height()));
        // A mask shows what is white and hides what is black: the white rectangle keeps the whole
        // region and the black outline takes away the half of the stroke that lies inside.
        definitions.append(QStringLiteral("<mask") + attribute("id", id)
                           + attribute("maskUnits", QStringLiteral("userSpaceOnUse")) + box + QStringLiteral("><rect")
                           + box + attribute("fill", QStringLiteral("#FFFFFF")) + QStringLiteral(" />") + geometry
                           + attribute("fill", QStringLiteral("#000000")) + attribute("fill-rule", cutRule)
                           + QStringLiteral(" /></mask>"));
        element += u'\n' + geometry + u' '
                   + paintAttributes(s, std::nullopt, {.fill = false, .stroke = true, .strokeWidth = oneSidedWidth})
                   + attribute("mask", QStringLiteral("url(#") + id + u')')
                   + attribute("data-nilt-stroke-position", QStringLiteral("outside")) + QStringLiteral(" />");
    }
    if (!markerDefinitions.isEmpty())
        definitions.append(markerDefinitions.join(u'\n'));
    if (definitions.isEmpty())
        return element;
    return QStringLiteral("<defs>\n") + definitions.join(u'\n') + QStringLiteral("\n</defs>\n") + element;
}

// Writes the text as one tspan per line, placed in image units and carried to the frame by the
// transform. Layer opacity goes into fill-opacity here, and svgGroupElement adds none for a text
// layer.
QString svgTextElement(const ImageEditorTextContent& content, const ImageEditorLayer& layer)
{
    const auto [hex, alpha] = svgColor(content.color);
    const double w = atLeastOne(imageSize(layer).width());
    const double h = atLeastOne(imageSize(layer).height());
    const QRectF layout = content.layoutRect(QSizeF(w, h));
    // SVG's y names the baseline, not the top of the line, so the first line is moved down by the
    // font size.
    const double y = layout.top() + content.fontSize;
    QString decoration;
    if (content.isUnderlined && content.isStruckThrough)
        decoration = QStringLiteral("underline line-through");
    else if (content.isUnderlined)
        decoration = QStringLiteral("underline");
    else if (content.isStruckThrough)
        decoration = QStringLiteral("line-through");
    else
        decoration = QStringLiteral("none");
    // Lines advance by the height the text layout gives a line of the font
    // (leading included), as the canvas places them.
    const double lineHeight = AttributedString(QStringLiteral(" "), content.attributes()).size().height();
    // Paragraph spacing is added at every break, since textLines does not tell line breaks from
    // paragraph breaks. Line spacing 4, a line height of 24 and paragraph spacing 6 advance by 34.
    // The font size steps in when the measured height is not usable.
    const double advance = std::max(content.lineSpacing, 0.0)
                           + (std::isfinite(lineHeight) && lineHeight > 0 ? lineHeight : content.fontSize)
                           + std::max(content.paragraphSpacing, 0.0);
    const bool smallCaps = content.textCase == ImageEditorTextCase::smallCaps;
    // Small caps start from the text as typed, because smallCapsContent needs the original case to
    // choose the sizes.
    const QStringList lines = textLines(smallCaps ? content.text : content.casedText());
    QString spans;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The first-line indent may be negative, for a hanging indent, but the sum is held at 0 so
        // the line does not start left of the layout.
        const double indent =
            i == 0 ? std::max(content.leftIndent + content.firstLineIndent, 0.0) : std::max(content.leftIndent, 0.0);
        const double start = layout.left() + indent;
        const double end = layout.right() - std::max(content.rightIndent, 0.0);
        // With a layout from 0 to 200, a left indent of 20 and a right indent of 10, a centred
        // line gets x = (20 + 190) / 2 = 105. The indents move the centre too.
        double x = start;
        if (content.alignment == ImageEditorTextAlignment::center)
            x = (start + end) * 0.5;
        else if (content.alignment == ImageEditorTextAlignment::right)
            x = end;
        // dy counts from the line before, so each later line repeats the same advance and the
        // distances add up. The x is absolute, which brings each line back to its own start.
        const QString dy = i == 0 ? QStringLiteral("0") : svgNumber(advance);
        const QString text = smallCaps ? smallCapsContent(lines[i], content.fontSize) : svgTextEscaped(lines[i]);
        spans += QStringLiteral("<tspan") + attribute("x", svgNumber(x)) + attribute("dy", dy) + u'>' + text
                 + QStringLiteral("</tspan>");
    }
    return QStringLiteral("<text") + attribute("y", svgNumber(y))
           + attribute("text-anchor", textAnchor(content.alignment))
           + attribute("font-family", svgAttributeEscaped(content.fontFamilyName))
           + attribute("font-size", svgNumber(content.fontSize))
           + attribute("font-weight", content.isBold ? QStringLiteral("bold") : QStringLiteral("normal"))
           + attribute("font-style", content.isItalic ? QStringLiteral("italic") : QStringLiteral("normal"))
           + attribute("letter-spacing", svgNumber(content.characterSpacing)) + attribute("text-decoration", decoration)
           + attribute("fill", hex) + attribute("fill-opacity", svgNumber(alpha * layer.opacity))
           + attribute("transform", svgTextTransform(content, layer, w, h))
           + attribute("data-nilt-text-case", rawName(content.textCase))
           + attribute("data-nilt-vertical-alignment", rawName(content.verticalAlignment)) + u'>' + spans
           + QStringLiteral("</text>");
}

// Wraps finished content with the layer's id, name and kind. For text and shapes the layer passed
// in already has the pass-through opacity multiplied in; a group comes unchanged, so the factor is
// applied here.
QString svgGroupElement(const ImageEditorDocument& document, const QString& content, const ImageEditorLayer& layer)
{
    const QString id = uuidText(layer.id);
    QString kind = QStringLiteral("layer");
    if (layer.isTextLayer())
        kind = QStringLiteral("text");
    else if (layer.isShapeLayer())
        kind = QStringLiteral("shape");
    else if (layer.isGroup())
        kind = QStringLiteral("group");
    QString start = QStringLiteral("<g") + attribute("id", QStringLiteral("nilt-layer-") + id)
                    + attribute("data-nilt-layer-id", id) + attribute("data-name", svgAttributeEscaped(layer.name))
                    + attribute("data-nilt-layer-kind", kind);
    // A shape's fill, stroke and end marks fade together, as the layer does:
    // where the stroke lies over the fill it shows as the stroke, not as two
    // faded paints laid over each other.
    if (layer.isShapeLayer() && svgNumber(layer.opacity) != u"1")
        start += attribute("opacity", svgNumber(layer.opacity));
    if (layer.isGroup()) {
        start += attribute("data-nilt-blend-mode", rawName(layer.blendMode))
                 + attribute("data-nilt-opacity", svgNumber(layer.opacity));
        // A normal group fades as one picture, so it takes a real opacity: 0.5 inside a
        // pass-through group at 0.5 gives 0.25. Isolation keeps blending inside the group from
        // reaching what lies below it. A pass-through group records its opacity only as data,
        // since its contents already carry it; written twice, it would fade them twice.
        if (layer.blendMode == ImageEditorBlendMode::normal)
            start += attribute("opacity", svgNumber(layer.opacity * svgPassThroughOpacity(document, layer)))
                     + attribute("style", QStringLiteral("isolation:isolate"));
    }
    return start + QStringLiteral(">\n<title>") + svgTextEscaped(layer.name) + QStringLiteral("</title>\n") + content
           + QStringLiteral("\n</g>");
}

// Exports the part of the document inside rect. The layers argument only says which ids to write;
// their order and content come from the document. An area that is empty or not finite gives
// nothing, while a selection without any text or shape still gives a valid file.
std::optional<QByteArray> svgDocumentData(const ImageEditorDocument& document, const ImageEditorDocumentLayers& layers,
                                          const std::set<QUuid>& groupIDs, const QRectF& rect)
{
    // Normalizing first lets a rectangle dragged up or to the left pass the test for positive size
    // below.
    const QRectF r = rect.normalized();
    if (!std::isfinite(r.x()) || !std::isfinite(r.y()) || !std::isfinite(r.width()) || !std::isfinite(r.height())
        || !(r.width() > 0) || !(r.height() > 0))
        return std::nullopt;
    std::set<QUuid> layerIDs;
    for (const ImageEditorLayer& layer : layers)
        layerIDs.insert(layer.id);
    // The walk starts at layers without a group and with no groups visited.
    const QString body = layerElements(document, layerIDs, groupIDs, std::nullopt, {}).join(u'\n');
    // The viewBox starts at the rectangle's own corner, so elements keep their document
    // coordinates and need no shift. Its size equals width and height, which makes one document
    // unit one SVG unit.
    const QString root = QStringLiteral("<svg") + attribute("xmlns", QStringLiteral("http://www.w3.org/2000/svg"))
                         + attribute("width", svgNumber(r.width())) + attribute("height", svgNumber(r.height()))
                         + attribute("viewBox", svgNumber(r.x()) + u' ' + svgNumber(r.y()) + u' ' + svgNumber(r.width())
                                                    + u' ' + svgNumber(r.height()))
                         + u'>';
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + root + u'\n' + body
                         + QStringLiteral("\n</svg>");
    // The encoding has to match the one named in the XML declaration.
    return text.toUtf8();
}

} // namespace nilt::ImageEditorSVGWriter
