#include "platform/ClearLayerPainting.h"

#include "platform/PainterRowBands.h"

#include <QBrush>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace nilt {
namespace {

// Qt's own rounding of a premultiplied pixel's channels times a / 255.
inline QRgb byteMultiplied(QRgb x, uint a)
{
    quint64 t = ((quint64(x) << 24) | x) & 0x00ff00ff00ff00ffULL;
    t *= a;
    t = (t + ((t >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
    t &= 0x00ff00ff00ff00ffULL;
    return QRgb(t | (t >> 24));
}

// Qt's x × a / 255 + y × b / 255 of each channel, as it lays an opaque
// texture's run of partial cover.
inline QRgb interpolated(QRgb x, uint a, QRgb y, uint b)
{
    const auto spread = [](QRgb p) { return ((quint64(p) << 24) | p) & 0x00ff00ff00ff00ffULL; };
    quint64 t = spread(x) * a + spread(y) * b;
    t = (t + ((t >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
    t &= 0x00ff00ff00ff00ffULL;
    return QRgb(t | (t >> 24));
}

// Bands of 128 rows: each is one more pass of the draw over its shape, and
// the blits are banded again where a clip makes them spans.
constexpr int clearBandRows = 128;
// A draw of no more pixels than this cannot make more spans than Qt keeps.
constexpr qint64 mostPixelsDrawnStraight = 95;
// Past this many device pixels (a 4K screen twice over) the areas are not
// those of anything the window shows.
constexpr qint64 mostPixelsThroughBands = qint64(8000) * 4000;

// A row's pixels ORed together a row at a time: most of an outline's band
// is clear, and each part is read whole.
bool bandPartIsClear(const QImage& band, const QRect& part)
{
    for (int y = part.top(); y <= part.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(band.constScanLine(y)) + part.left();
        QRgb any = 0;
        for (int x = 0; x < part.width(); ++x)
            any |= row[x];
        if (any != 0)
            return false;
    }
    return true;
}

void clearBandPart(QImage& band, const QRect& part)
{
    for (int y = part.top(); y <= part.bottom(); ++y)
        std::memset(reinterpret_cast<QRgb*>(band.scanLine(y)) + part.left(), 0,
                    std::size_t(part.width()) * sizeof(QRgb));
}

qint64 pixelsOf(const QRegion& region)
{
    qint64 pixels = 0;
    for (const QRect& rect : region)
        pixels += qint64(rect.width()) * rect.height();
    return pixels;
}

} // namespace

std::vector<QRectF> outlineAreas(const QRectF& rect, double reach)
{
    const QRectF outer = rect.normalized().adjusted(-reach, -reach, reach, reach);
    if (outer.height() <= 4 * reach || outer.width() <= 4 * reach)
        return {outer};
    const double side = 2 * reach;
    return {
        QRectF(outer.left(), outer.top(), outer.width(), side),
        QRectF(outer.left(), outer.bottom() - side, outer.width(), side),
        QRectF(outer.left(), outer.top() + side, side, outer.height() - 2 * side),
        QRectF(outer.right() - side, outer.top() + side, side, outer.height() - 2 * side),
    };
}

namespace {

// The device pixels of `areas` under `painter`'s clip; nullopt where the
// draw is to be drawn straight.
std::optional<QRegion> clearBandsRegion(QPainter& painter, const std::vector<QRectF>& areas)
{
    const QTransform toDevice = painter.deviceTransform();
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !toDevice.isInvertible()
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return std::nullopt;
    // Nothing past the painter's window (a widget's rect) shows.
    const QTransform viewToDevice = painter.worldTransform().inverted() * toDevice;
    QRectF bounds = viewToDevice.mapRect(QRectF(painter.window()));
    if (painter.hasClipping())
        bounds &= toDevice.mapRect(painter.clipBoundingRect());
    QRegion region;
    for (const QRectF& area : areas) {
        const QRectF device = toDevice.mapRect(area).intersected(bounds);
        if (device.isEmpty() || !std::isfinite(device.width()) || !std::isfinite(device.height()))
            continue;
        if (device.width() * device.height() > double(mostPixelsThroughBands))
            return std::nullopt;
        region += device.toAlignedRect();
    }
    const qint64 pixels = pixelsOf(region);
    if (pixels > 0 && (pixels <= mostPixelsDrawnStraight || pixels > mostPixelsThroughBands))
        return std::nullopt;
    return region;
}

// A clear band image of at least `width` columns, kept clear between uses
// by each thread; a draw that itself draws through clear bands is given a
// band of its own.
class ClearBand {
public:
    explicit ClearBand(int width)
    {
        thread_local QImage kept;
        thread_local bool inUse = false;
        if (inUse) {
            own_ = clearImage(width);
            image_ = &own_;
            return;
        }
        if (kept.width() < width)
            kept = clearImage(std::max(width, kept.width()));
        image_ = &kept;
        held_ = &inUse;
        inUse = true;
    }
    ~ClearBand()
    {
        if (held_)
            *held_ = false;
    }
    ClearBand(const ClearBand&) = delete;
    ClearBand& operator=(const ClearBand&) = delete;

    QImage& image() { return *image_; }

private:
    static QImage clearImage(int width)
    {
        QImage image(width, clearBandRows, QImage::Format_ARGB32_Premultiplied);
        image.fill(0);
        return image;
    }

    QImage own_;
    QImage* image_ = nullptr;
    bool* held_ = nullptr;
};

// Runs `draw` on a painter over each clear band of `region` (device pixels),
// told the band's top left device pixel, and lays the band over `painter`.
// The draw is clipped to the region's part of the band, and only that part
// is read, laid over and cleared again, so an outline's band costs its
// strips, not the box round it. Where memory is refused for the band,
// `straight` draws on `painter` itself, clipped to the region, as a
// worker's draw goes (Qt may hand its pool pieces then): reading a band that
// is not there ended the program.
void drawClearBands(QPainter& painter, const QRegion& region,
                    const std::function<void(QPainter&, QPoint bandOrigin)>& draw,
                    const std::function<void()>& straight)
{
    const QRect bounds = region.boundingRect();
    if (bounds.isEmpty())
        return;
    const QTransform deviceAsWorld = painter.deviceTransform().inverted() * painter.worldTransform();
    ClearBand clearBand(bounds.width());
    QImage& band = clearBand.image();
    if (band.isNull()) {
        painter.save();
        const QTransform world = painter.worldTransform();
        painter.setWorldTransform(deviceAsWorld);
        painter.setClipRegion(region, Qt::IntersectClip);
        painter.setWorldTransform(world);
        straight();
        painter.restore();
        return;
    }
    std::vector<QRect> laid;
    for (int top = bounds.top(); top <= bounds.bottom(); top += clearBandRows) {
        const int rows = std::min(clearBandRows, bounds.bottom() + 1 - top);
        const QRegion part = region & QRect(bounds.left(), top, bounds.width(), rows);
        if (part.isEmpty())
            continue;
        {
            QPainter bandPainter(&band);
            bandPainter.setRenderHints(painter.renderHints());
            bandPainter.setPen(painter.pen());
            bandPainter.setBrush(painter.brush());
            bandPainter.setFont(painter.font());
            // The band holds the shape faded as a straight draw fades it,
            // and is laid over whole.
            bandPainter.setOpacity(painter.opacity());
            bandPainter.setCompositionMode(QPainter::CompositionMode_Source);
            // Qt cuts the draw's runs at the clip; their cover stays theirs.
            bandPainter.setClipRegion(part.translated(-bounds.left(), -top));
            draw(bandPainter, QPoint(bounds.left(), top));
        }
        laid.clear();
        for (const QRect& rect : part)
            if (!bandPartIsClear(band, rect.translated(-bounds.left(), -top)))
                laid.push_back(rect);
        if (laid.empty())
            continue;
        painter.save();
        painter.setOpacity(1);
        painter.setWorldTransform(deviceAsWorld);
        paintInRowBands(painter, QRectF(bounds.left(), top, bounds.width(), rows), 1, [&] {
            for (const QRect& rect : laid)
                painter.drawImage(QRectF(rect), band, QRectF(rect.translated(-bounds.left(), -top)));
        });
        painter.restore();
        // The draw wrote within the part alone: the band is clear again.
        for (const QRect& rect : laid)
            clearBandPart(band, rect.translated(-bounds.left(), -top));
    }
}

// Cells of this many device pixels a side mark what a stroke reaches.
constexpr int reachCellSide = 16;
// Segments are measured in pieces of at most this many device pixels, so a
// slanted one marks the cells along it rather than its whole box.
constexpr double reachPieceLength = 16;
// Past the polygons a flattened curve stands for, and Qt's own rounding.
constexpr double reachMargin = 2.5;

// The cells of `bounds` (device pixels) within reach of `polygons` (device
// coordinates), as a region: `along` either side of a segment, `atJoin`
// round a vertex where the polygon turns sharply, `atEnd` round an open
// polygon's ends.
class ReachedCells {
public:
    explicit ReachedCells(const QRect& bounds)
        : bounds_(bounds),
          columns_((bounds.width() + reachCellSide - 1) / reachCellSide),
          rows_((bounds.height() + reachCellSide - 1) / reachCellSide),
          marked_(std::size_t(columns_) * std::size_t(rows_), 0)
    {}

    void mark(const QRectF& rect)
    {
        const double left = std::floor((rect.left() - bounds_.left()) / reachCellSide);
        const double right = std::floor((rect.right() - bounds_.left()) / reachCellSide);
        const double top = std::floor((rect.top() - bounds_.top()) / reachCellSide);
        const double bottom = std::floor((rect.bottom() - bounds_.top()) / reachCellSide);
        if (!(right >= 0 && bottom >= 0 && left < columns_ && top < rows_))
            return;
        const int c0 = int(std::max(0.0, left));
        const int c1 = int(std::min(double(columns_ - 1), right));
        const int r0 = int(std::max(0.0, top));
        const int r1 = int(std::min(double(rows_ - 1), bottom));
        for (int r = r0; r <= r1; ++r)
            std::fill_n(marked_.begin() + std::ptrdiff_t(r) * columns_ + c0, c1 - c0 + 1, char(1));
    }

    void markAround(QPointF point, double reach)
    {
        mark(QRectF(point.x() - reach, point.y() - reach, 2 * reach, 2 * reach));
    }

    void markAlong(QPointF from, QPointF to, double reach)
    {
        const double length = std::hypot(to.x() - from.x(), to.y() - from.y());
        const int pieces = std::max(1, int(std::ceil(std::min(length, 1e6) / reachPieceLength)));
        for (int i = 0; i < pieces; ++i) {
            const QPointF a = from + (to - from) * (double(i) / pieces);
            const QPointF b = from + (to - from) * (double(i + 1) / pieces);
            mark(QRectF(a, b).normalized().adjusted(-reach, -reach, reach, reach));
        }
    }

    // Rows of cells, each row's runs of marked cells side by side: the
    // banded form QRegion keeps.
    QRegion region() const
    {
        std::vector<QRect> rects;
        for (int r = 0; r < rows_; ++r) {
            const char* row = marked_.data() + std::ptrdiff_t(r) * columns_;
            for (int c = 0; c < columns_;) {
                if (!row[c]) {
                    ++c;
                    continue;
                }
                const int from = c;
                while (c < columns_ && row[c])
                    ++c;
                rects.push_back(QRect(bounds_.left() + from * reachCellSide, bounds_.top() + r * reachCellSide,
                                      (c - from) * reachCellSide, reachCellSide)
                                & bounds_);
            }
        }
        QRegion region;
        if (!rects.empty())
            region.setRects(rects.data(), int(rects.size()));
        return region;
    }

private:
    QRect bounds_;
    int columns_;
    int rows_;
    std::vector<char> marked_;
};

// What a stroke of `devicePath` with `pen` (its width in device pixels) may
// cover within `bounds`: half the width (a square cap's corner) along the
// path, a join's miter where it turns, each with room for antialiasing.
QRegion strokeReach(const QPainterPath& devicePath, const QPen& pen, double deviceWidth, const QRect& bounds)
{
    const double half = std::max(0.5, deviceWidth / 2);
    const double capped = pen.capStyle() == Qt::SquareCap ? half * std::sqrt(2.0) : half;
    const bool mitred = pen.joinStyle() == Qt::MiterJoin || pen.joinStyle() == Qt::SvgMiterJoin;
    const double mitre = mitred ? half * std::max(1.0, pen.miterLimit()) : capped;
    ReachedCells cells(bounds);
    for (const QPolygonF& polygon : devicePath.toSubpathPolygons()) {
        const int count = int(polygon.size());
        if (count == 0)
            continue;
        const bool closed = count > 2 && polygon.front() == polygon.back();
        for (int i = 0; i + 1 < count; ++i)
            cells.markAlong(polygon[i], polygon[i + 1], capped + reachMargin);
        const auto direction = [](QPointF a, QPointF b) {
            const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
            return length > 0 ? (b - a) / length : QPointF();
        };
        for (int i = 0; i < count; ++i) {
            const QPointF at = polygon[i];
            const bool end = !closed && (i == 0 || i == count - 1);
            if (end) {
                cells.markAround(at, capped + reachMargin);
                continue;
            }
            // A closed polygon's first point joins its last segment.
            const QPointF before = i > 0 ? polygon[i - 1] : polygon[count - 2];
            const QPointF after = i + 1 < count ? polygon[i + 1] : polygon[1];
            const QPointF in = direction(before, at);
            const QPointF out = direction(at, after);
            // A miter's length past the point is half the width over the
            // cosine of half the turn; where a polygon stands for a curve
            // that turns sharply within a segment, the limit is taken.
            const double cosine = in.x() * out.x() + in.y() * out.y();
            const double halfTurnCosine = std::sqrt(std::max(0.0, (1 + cosine) / 2));
            const double reach = cosine < 0.7 ? mitre : std::min(mitre, std::max(capped, half / halfTurnCosine));
            cells.markAround(at, reach + reachMargin);
        }
    }
    return cells.region();
}

// A path to fill (device coordinates) taken apart into its segments, so a
// band can fill only those that reach its rows: Qt flattens every curve of
// a path it fills, wherever it lies, and a large outline's arcs cost a band
// more than its pixels. A segment away from the band's rows adds nothing
// to their cover; a run of such segments lies wholly above or below them,
// so a straight line between its ends, on the same side, stands for it.
struct PathSegment {
    QPointF from;
    QPointF c1; // a curve's controls
    QPointF c2;
    QPointF to;
    bool isCurve = false;
    double top = 0;
    double bottom = 0;
};
struct PathSegments {
    std::vector<std::vector<PathSegment>> subpaths;
    Qt::FillRule rule = Qt::WindingFill;
};

PathSegments pathSegments(const QPainterPath& path)
{
    PathSegments result;
    result.rule = path.fillRule();
    QPointF start;
    QPointF at;
    const auto add = [&](PathSegment segment) {
        const auto [low, high] = segment.isCurve
                                     ? std::minmax({segment.from.y(), segment.c1.y(), segment.c2.y(), segment.to.y()})
                                     : std::minmax({segment.from.y(), segment.to.y()});
        segment.top = low;
        segment.bottom = high;
        result.subpaths.back().push_back(segment);
        at = segment.to;
    };
    // A fill closes each subpath with a line back to its start.
    const auto close = [&] {
        if (!result.subpaths.empty() && !result.subpaths.back().empty() && at != start)
            add({at, {}, {}, start});
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            close();
            result.subpaths.emplace_back();
            start = at = QPointF(e.x, e.y);
            break;
        case QPainterPath::LineToElement:
            add({at, {}, {}, QPointF(e.x, e.y)});
            break;
        case QPainterPath::CurveToElement:
            add({at, QPointF(e.x, e.y), QPointF(path.elementAt(i + 1).x, path.elementAt(i + 1).y),
                 QPointF(path.elementAt(i + 2).x, path.elementAt(i + 2).y), true});
            i += 2;
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    close();
    return result;
}

// The segments of `segments` that reach device rows `top` to `bottom` (a
// pixel's antialiasing past them counted), joined by straight lines.
QPainterPath segmentsReaching(const PathSegments& segments, double top, double bottom)
{
    top -= 2;
    bottom += 2;
    QPainterPath path;
    path.setFillRule(segments.rule);
    for (const std::vector<PathSegment>& subpath : segments.subpaths) {
        bool started = false;
        QPointF at;
        for (const PathSegment& segment : subpath) {
            if (segment.bottom < top || segment.top > bottom)
                continue;
            if (!started) {
                path.moveTo(segment.from);
                started = true;
            } else if (at != segment.from) {
                path.lineTo(segment.from);
            }
            if (segment.isCurve)
                path.cubicTo(segment.c1, segment.c2, segment.to);
            else
                path.lineTo(segment.to);
            at = segment.to;
        }
    }
    return path;
}

// The device pixels of `bounds` that `devicePath` covers whole, as fillPath
// fills it: in each slab of rows, the runs between the path's edges (and a
// margin past them) that lie inside it.
constexpr int interiorSlabRows = 8;
constexpr double interiorMargin = 1.5;

QRegion wholeCover(const QPainterPath& devicePath, const QRect& bounds)
{
    struct Edge {
        QPointF a, b;
    };
    std::vector<Edge> edges;
    for (const QPolygonF& polygon : devicePath.toSubpathPolygons()) {
        const int count = int(polygon.size());
        for (int i = 0; i < count; ++i) {
            const QPointF a = polygon[i];
            const QPointF b = polygon[(i + 1) % count]; // each subpath closed, as a fill closes it
            if (a != b)
                edges.push_back({a, b});
        }
    }
    const bool winding = devicePath.fillRule() == Qt::WindingFill;
    const auto inside = [&](QPointF p) {
        int crossings = 0;
        for (const Edge& e : edges) {
            const bool up = e.a.y() <= p.y() && e.b.y() > p.y();
            const bool down = e.b.y() <= p.y() && e.a.y() > p.y();
            if (!up && !down)
                continue;
            const double x = e.a.x() + (p.y() - e.a.y()) * (e.b.x() - e.a.x()) / (e.b.y() - e.a.y());
            if (x > p.x())
                crossings += winding ? (up ? 1 : -1) : 1;
        }
        return winding ? crossings != 0 : (crossings % 2) != 0;
    };
    std::vector<QRect> rects;
    std::vector<std::pair<double, double>> spans;
    for (int top = bounds.top(); top <= bounds.bottom(); top += interiorSlabRows) {
        const int rows = std::min(interiorSlabRows, bounds.bottom() + 1 - top);
        const double low = top - interiorMargin;
        const double high = top + rows + interiorMargin;
        spans.clear();
        for (const Edge& e : edges) {
            const double y0 = std::min(e.a.y(), e.b.y());
            const double y1 = std::max(e.a.y(), e.b.y());
            if (y1 < low || y0 > high)
                continue;
            // The edge's part within the slab's rows.
            double x0 = e.a.x();
            double x1 = e.b.x();
            if (y1 > y0) {
                const auto xAt = [&](double y) {
                    return e.a.x() + (y - e.a.y()) * (e.b.x() - e.a.x()) / (e.b.y() - e.a.y());
                };
                x0 = xAt(std::clamp(low, y0, y1));
                x1 = xAt(std::clamp(high, y0, y1));
            }
            spans.emplace_back(std::min(x0, x1) - interiorMargin, std::max(x0, x1) + interiorMargin);
        }
        std::sort(spans.begin(), spans.end());
        double from = bounds.left();
        const auto gapTo = [&](double to) {
            const int left = int(std::ceil(from));
            const int right = int(std::floor(to)); // past the last whole pixel
            if (right > left && inside(QPointF((from + to) / 2, top + rows / 2.0)))
                rects.push_back(QRect(left, top, right - left, rows));
        };
        for (const auto& [start, end] : spans) {
            if (start > from)
                gapTo(start);
            from = std::max(from, end);
        }
        if (from < bounds.right() + 1)
            gapTo(bounds.right() + 1);
    }
    QRegion region;
    if (!rects.empty())
        region.setRects(rects.data(), int(rects.size()));
    return region & bounds;
}

} // namespace

void drawOverThroughClearBands(QPainter& painter, const std::vector<QRectF>& areas,
                               const std::function<void(QPainter&)>& draw)
{
    const std::optional<QRegion> region = clearBandsRegion(painter, areas);
    if (!region) {
        draw(painter);
        return;
    }
    const QTransform toDevice = painter.deviceTransform();
    drawClearBands(
        painter, *region,
        [&](QPainter& band, QPoint origin) {
            band.setWorldTransform(toDevice * QTransform::fromTranslate(-origin.x(), -origin.y()));
            draw(band);
        },
        [&] { draw(painter); });
}

void strokeOverThroughClearBands(QPainter& painter, const QPainterPath& path, const QPen& pen)
{
    const QTransform toDevice = painter.deviceTransform();
    const double scale = std::sqrt(std::abs(toDevice.determinant()));
    const double reach = (pen.isCosmetic() ? std::max(1.0, pen.widthF()) : std::max(1.0, pen.widthF() * scale))
                             * std::max(1.0, pen.miterLimit() / 2)
                         + 2;
    const QRectF bounds = path.controlPointRect();
    std::vector<QRectF> areas{
        toDevice.inverted().mapRect(toDevice.mapRect(bounds).adjusted(-reach, -reach, reach, reach))};
    const std::optional<QRegion> region = clearBandsRegion(painter, areas);
    const bool thin = pen.isCosmetic() || pen.widthF() * scale <= 1;
    const bool upright = toDevice.type() <= QTransform::TxScale && toDevice.m11() > 0 && toDevice.m22() > 0
                         && std::abs(toDevice.m11() - toDevice.m22()) < 1e-9;
    if (!region) {
        painter.strokePath(path, pen);
        return;
    }
    const bool dashed = pen.style() != Qt::SolidLine;
    if (!dashed || thin || !upright) {
        // Under a turn or a flip the dashes would not be Qt's.
        if (dashed && !thin) {
            painter.strokePath(path, pen);
            return;
        }
        // The pen's widest in device pixels, past any stretch of the
        // painter's.
        const double stretch =
            std::hypot(std::hypot(toDevice.m11(), toDevice.m12()), std::hypot(toDevice.m21(), toDevice.m22()));
        const double deviceWidth = std::max(1.0, pen.isCosmetic() ? pen.widthF() : pen.widthF() * stretch);
        const QRegion reached = strokeReach(toDevice.map(path), pen, deviceWidth, region->boundingRect()) & *region;
        drawClearBands(
            painter, reached,
            [&](QPainter& band, QPoint origin) {
                band.setWorldTransform(toDevice * QTransform::fromTranslate(-origin.x(), -origin.y()));
                band.strokePath(path, pen);
            },
            [&] { painter.strokePath(path, pen); });
        return;
    }
    // Dashed, stroked once in the device's own pixels, and each band fills
    // the dashes that reach it: Qt's dashes of a curve over a band would be
    // laid from where the band's edge cuts it, not from the path's start.
    QPen devicePen = pen;
    devicePen.setWidthF(pen.widthF() * scale);
    QPainterPathStroker stroker(devicePen);
    const QPainterPath devicePath = toDevice.map(path);
    const PathSegments outline = pathSegments(stroker.createStroke(devicePath));
    const QRegion reached = strokeReach(devicePath, devicePen, devicePen.widthF(), region->boundingRect()) & *region;
    const QBrush brush = pen.brush();
    drawClearBands(
        painter, reached,
        [&](QPainter& band, QPoint origin) {
            band.setWorldTransform(QTransform::fromTranslate(-origin.x(), -origin.y()));
            band.fillPath(segmentsReaching(outline, origin.y(), origin.y() + clearBandRows), brush);
        },
        [&] { painter.strokePath(path, pen); });
}

void fillOverThroughClearBands(QPainter& painter, const QPainterPath& path, const QColor& color)
{
    const QTransform toDevice = painter.deviceTransform();
    const QRectF bounds = path.controlPointRect();
    const std::vector<QRectF> areas{toDevice.inverted().mapRect(toDevice.mapRect(bounds).adjusted(-2, -2, 2, 2))};
    const std::optional<QRegion> region = clearBandsRegion(painter, areas);
    if (!region || region->isEmpty()) {
        painter.fillPath(path, color);
        return;
    }
    const QPainterPath devicePath = toDevice.map(path);
    const QRegion inside = wholeCover(devicePath, region->boundingRect()) & *region;
    // Whole pixels take the colour as the fill's runs of full cover do, in
    // row bands of plain rects.
    painter.save();
    painter.setWorldTransform(painter.deviceTransform().inverted() * painter.worldTransform());
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const QRect& rect : inside)
        paintInRowBands(painter, QRectF(rect), 1, [&] { painter.fillRect(rect, color); });
    painter.restore();
    drawClearBands(
        painter, *region - inside,
        [&](QPainter& band, QPoint origin) {
            band.setWorldTransform(toDevice * QTransform::fromTranslate(-origin.x(), -origin.y()));
            band.fillPath(path, color);
        },
        [&] { painter.fillPath(path, color); });
}

void layOverInPlace(QImage& target, const QImage& source)
{
    Q_ASSERT(target.size() == source.size() && target.depth() == 32 && source.depth() == 32);
    for (int y = 0; y < target.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = 0; x < target.width(); ++x) {
            const QRgb s = from[x];
            if (s == 0)
                continue;
            const uint alpha = qAlpha(s);
            to[x] = alpha == 255 ? s : s + byteMultiplied(to[x], 255 - alpha);
        }
    }
}

void fillOverThroughCover(QImage& target, const QTransform& transform, const QPainterPath& path, const QBrush& brush)
{
    Q_ASSERT(target.format() == QImage::Format_ARGB32_Premultiplied);
    const QSize size = target.size();
    QImage cover(size, QImage::Format_ARGB32_Premultiplied);
    cover.fill(Qt::transparent);
    {
        QPainter painter(&cover);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setTransform(transform);
        painter.fillPath(path, Qt::white);
    }
    // The pixels the cover may reach, an antialiased pixel each side.
    const QRect reach =
        transform.mapRect(path.controlPointRect()).toAlignedRect().adjusted(-1, -1, 1, 1) & QRect(QPoint(0, 0), size);
    if (reach.isEmpty())
        return;
    // The brush under the fill's own matrix (the brush's times the
    // painter's), so each pixel fetches what the straight fill fetches.
    QImage fill(size, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&fill);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        QBrush placed = brush;
        placed.setTransform(brush.transform() * transform);
        paintInRowBands(painter, QRectF(reach), 1, [&] { painter.fillRect(reach, placed); });
    }
    const bool opaque = brush.isOpaque();
    for (int y = reach.top(); y <= reach.bottom(); ++y) {
        const auto* covered = reinterpret_cast<const QRgb*>(cover.constScanLine(y));
        const auto* from = reinterpret_cast<const QRgb*>(fill.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = reach.left(); x <= reach.right(); ++x) {
            const uint coverage = qAlpha(covered[x]);
            if (coverage == 0)
                continue;
            if (opaque) {
                // Qt lays an opaque brush in the Source composition.
                to[x] = coverage == 255 ? from[x] : interpolated(from[x], coverage, to[x], 255 - coverage);
                continue;
            }
            const QRgb s = coverage == 255 ? from[x] : byteMultiplied(from[x], coverage);
            const uint alpha = qAlpha(s);
            if (alpha == 255)
                to[x] = s;
            else if (s != 0)
                to[x] = s + byteMultiplied(to[x], 255 - alpha);
        }
    }
}

void drawOverThroughClearLayer(QImage& target, QImage& layer, const QTransform& transform,
                               const std::function<void(QPainter&)>& draw)
{
    if (layer.size() != target.size() || layer.format() != target.format())
        layer = QImage(target.size(), target.format());
    // Memory refused for the layer: drawn straight, the same pixels.
    if (layer.isNull()) {
        QPainter painter(&target);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(transform);
        draw(painter);
        return;
    }
    // Cleared by hand: a fill through a painter would be one more large call.
    for (int y = 0; y < layer.height(); ++y)
        std::memset(layer.scanLine(y), 0, std::size_t(layer.bytesPerLine()));
    layer.setDevicePixelRatio(target.devicePixelRatio());
    {
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setTransform(transform);
        draw(painter);
    }
    layOverInPlace(target, layer);
}

} // namespace nilt
