/*
 * Shows a tone curve over a grid and histogram and lets the user edit it through small child
 * widgets, one for each anchor and custom point. A handle turns a drag, key or accessibility
 * action into a changed copy of the graph's curve and passes it to edit(), which stores it,
 * realigns the handles and emits curveEdited. The handles keep no curve of their own: they look up
 * their value in the graph by anchor or point id. A finished gesture is then reported with
 * editingFinished. While isDragging_ is set, curves pushed in from outside are dropped.
 */
#include "ui/adjustments/ImageEditorCurvesGraph.h"

#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "platform/PainterRowBands.h"
#include "render/adjustments/ImageEditorCurvesMapping.h"
#include "ui/controls/AccessibleInterfaces.h"

#include <QAccessibleActionInterface>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <set>

namespace nilt {

namespace Geometry = ImageEditorCurvesGraphGeometry;

ImageEditorCurvesGraph::ImageEditorCurvesGraph(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("image-editor-curves-graph"));
    setAccessibleName(L10n::string(QStringLiteral("imageEditor.curves.graph")));
    setAccessibleDescription(L10n::string(QStringLiteral("imageEditor.curves.graphHint")));
    setFixedHeight(int(Geometry::graphHeight));
    setMinimumWidth(60);
    // Shadows, midtones, highlights: later handles lie above earlier ones.
    for (const ImageEditorCurvesAnchor anchor : allCases<ImageEditorCurvesAnchor>())
        anchorHandles_[anchor] = new ImageEditorCurvesGraphHandle(*this, anchor);
    // Needs the anchor handles to exist already, since it places them as well as any point
    // handles.
    syncHandles();
}

// Emits no signal, so an owner can answer curveEdited by setting the curve again without starting
// a loop.
void ImageEditorCurvesGraph::setCurve(const ImageEditorCurvesGraphCurve& curve)
{
    if (isDragging_ || curve == curve_)
        return;
    curve_ = curve;
    syncHandles();
}

void ImageEditorCurvesGraph::setChannel(ImageEditorLevelsChannel channel)
{
    if (channel == channel_)
        return;
    channel_ = channel;
    update();
    // The handles draw their ring in channelColor(), so they have to be repainted along with the
    // graph.
    for (const auto& [anchor, handle] : anchorHandles_)
        handle->update();
    for (const auto& [id, handle] : pointHandles_)
        handle->update();
}

void ImageEditorCurvesGraph::setHistogram(const ImageEditorHistogramSummary& summary,
                                          ImageEditorHistogramChannel channel)
{
    histogram_ = summary;
    histogramChannel_ = channel;
    update();
}

QRectF ImageEditorCurvesGraph::plotRect() const { return Geometry::plotRect(QSizeF(size())); }

QSize ImageEditorCurvesGraph::sizeHint() const { return QSize(240, int(Geometry::graphHeight)); }

QColor ImageEditorCurvesGraph::channelColor() const
{
    switch (channel_) {
    case ImageEditorLevelsChannel::red:
        return QColor(255, 59, 48);
    case ImageEditorLevelsChannel::green:
        return QColor(52, 199, 89);
    case ImageEditorLevelsChannel::blue:
        return QColor(0, 122, 255);
    // The combined channel has no colour of its own and falls through to white.
    case ImageEditorLevelsChannel::rgb:
        break;
    }
    return Qt::white;
}

void ImageEditorCurvesGraph::edit(const ImageEditorCurvesGraphCurve& curve)
{
    if (curve == curve_)
        return;
    // Store first, then sync, then emit: the handles read their position and text from curve_, and
    // listeners should find both curve and handles up to date.
    curve_ = curve;
    syncHandles();
    emit curveEdited();
}

// Matches the point handles to the curve by id. A point that keeps its id keeps its widget, so a
// handle being dragged survives the syncs its own edits cause.
void ImageEditorCurvesGraph::syncHandles()
{
    std::set<QUuid> kept;
    for (const ImageEditorCurveControlPoint& point : curve_.points) {
        kept.insert(point.id);
        // Indexing inserts a null pointer for an unknown id, which the next test takes as the sign
        // of a new point.
        auto& handle = pointHandles_[point.id];
        if (!handle) {
            handle = new ImageEditorCurvesGraphHandle(*this, point.id);
            // A child added to a parent that is already visible stays hidden until it is shown
            // explicitly.
            handle->show();
        }
    }
    for (auto it = pointHandles_.begin(); it != pointHandles_.end();) {
        if (kept.contains(it->first)) {
            ++it;
            continue;
        }
        // The handle may be the one whose double click removed it.
        it->second->hide();
        // Deletion waits for the event loop, because remove() on this very handle may still be
        // running further up the call stack. Hiding it and erasing its map entry take it out of
        // use at once.
        it->second->deleteLater();
        it = pointHandles_.erase(it);
    }
    // Custom points above the anchors, in list order.
    for (const ImageEditorCurveControlPoint& point : curve_.points)
        pointHandles_[point.id]->raise();
    for (const auto& [anchor, handle] : anchorHandles_)
        handle->place();
    for (const auto& [id, handle] : pointHandles_)
        handle->place();
    update();
}

// Paints from back to front: backdrop, grid, histogram bars, curve. Changing the order would let
// the bars or grid cover the line.
void ImageEditorCurvesGraph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 5, 5);
    painter.setClipPath(clip);

    const QRectF plot = plotRect();
    QPainterPath grid;
    // The same fractions serve both directions, giving five upright and five level lines with the
    // outer ones on the plot's edges.
    for (const double f : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        const double x = plot.left() + plot.width() * f;
        const double y = plot.top() + plot.height() * f;
        grid.moveTo(x, plot.top());
        grid.lineTo(x, plot.bottom());
        grid.moveTo(plot.left(), y);
        grid.lineTo(plot.right(), y);
    }
    // This pen is not used to stroke anything; it only holds the width and colour for the outline
    // filled below.
    const QPen gridPen(QColor(255, 255, 255, qRound(0.14 * 255)), 0.5);
    const QColor color = channelColor();
    const std::vector<QRectF> bars = Geometry::histogramBars(plot, histogram_, histogramChannel_);
    QColor barColor = color;
    barColor.setAlphaF(0.24f);
    const std::vector<QPointF> vertices = Geometry::curvePolyline(plot, curve_);
    QPainterPath line;
    // Relies on the polyline having at least one vertex.
    line.moveTo(vertices.front());
    for (std::size_t i = 1; i < vertices.size(); ++i)
        line.lineTo(vertices[i]);

    // In passes, each pixel taking the draws in the order of one paint. The
    // grid's hairlines are filled as the outline a stroke of them covers:
    // Qt strokes a line thinner than a pixel a span a pixel, hundreds in one
    // row of a horizontal line, which no band of rows keeps off its pool.
    const QRectF whole(rect());
    paintRoundedInRowBands(painter, whole, 5, 3, [&](const RoundedRowBand&) {
        painter.fillRect(rect(), QColor(0, 0, 0, qRound(0.18 * 255)));
    });
    QPainterPathStroker gridStroker;
    gridStroker.setWidth(gridPen.widthF());
    const QPainterPath gridOutline = gridStroker.createStroke(grid);
    // Five upright lines of three spans a row, and a level line's own.
    constexpr int gridSpansPerRow = 18;
    // The budget of 18 is 5 × 3 = 15 spans for the upright lines plus 3 for a level line crossing
    // the same row.
    paintInRowBands(painter, whole, gridSpansPerRow, [&] { painter.fillPath(gridOutline, gridPen.color()); });
    // The bars are one fill, each bar three spans of a row (its edges and
    // what lies between): drawn in columns of a few bars, each filling the
    // bars that touch it.
    paintInColumns(painter, whole, 24, 30, [&](const QRectF& columns) {
        QPainterPath touching;
        // The margin of 2 keeps bars whose softened edge may reach into the column. For a column
        // starting at x = 100, a bar ending at 98.5 is included and one ending at 97 is left out.
        for (const QRectF& bar : bars)
            if (bar.right() > columns.left() - 2 && bar.left() < columns.right() + 2)
                touching.addRect(bar);
        painter.fillPath(touching, barColor);
    });
    paintRoundedInRowBands(painter, whole, 5, 12,
                           [&](const RoundedRowBand&) { painter.strokePath(line, QPen(color, 2)); });
}

void ImageEditorCurvesGraph::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Handle positions are derived from plotRect(), which follows the widget's size, so a resize
    // has to place them again.
    syncHandles();
}

void ImageEditorCurvesGraph::mousePressEvent(QMouseEvent* event)
{
    // A press with another button clears the start, which cancels a click still in progress.
    clickStart_ = event->button() == Qt::LeftButton ? std::optional(event->position()) : std::nullopt;
}

void ImageEditorCurvesGraph::mouseReleaseEvent(QMouseEvent* event)
{
    // Taken and cleared in one go, so that no release, whatever its button, leaves an old start
    // behind for the next one.
    const std::optional<QPointF> start = std::exchange(clickStart_, std::nullopt);
    if (!start || event->button() != Qt::LeftButton)
        return;
    // Receives the press position and how far the pointer travelled from it. No result means the
    // gesture adds nothing, and neither signal is sent.
    const auto points = Geometry::clickedPoints(plotRect(), curve_, *start, event->position() - *start);
    if (!points)
        return;
    ImageEditorCurvesGraphCurve edited = curve_;
    edited.points = *points;
    edit(edited);
    emit editingFinished();
}

// --- handles --------------------------------------------------------------
namespace {

// A handle reads as an adjustable value; a custom point adds its removal.
class CurvesHandleAccessible : public QAccessibleWidget {
public:
    explicit CurvesHandleAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Slider) {}

    QString text(QAccessible::Text t) const override
    {
        // Only the value comes from the handle; name, description and the rest are what the widget
        // itself has set.
        return t == QAccessible::Value ? handle()->valueText() : QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override
    {
        QStringList names{increaseAction(), decreaseAction()};
        if (handle()->isCustomPoint())
            names << removeAction();
        return names;
    }
    void doAction(const QString& name) override
    {
        // Actions arrive by their localised name, so the comparison uses the same functions that
        // produced the list. Removal checks the kind of handle again, as the name alone does not
        // prove it was offered.
        if (name == increaseAction())
            handle()->increment();
        else if (name == decreaseAction())
            handle()->decrement();
        else if (name == removeAction() && handle()->isCustomPoint())
            handle()->remove();
    }

private:
    static QString removeAction() { return L10n::string(QStringLiteral("imageEditor.curves.removePoint")); }
    ImageEditorCurvesGraphHandle* handle() const { return static_cast<ImageEditorCurvesGraphHandle*>(widget()); }
};

QString uuidText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

} // namespace

ImageEditorCurvesGraphHandle::ImageEditorCurvesGraphHandle(ImageEditorCurvesGraph& graph,
                                                           ImageEditorCurvesGraphTarget target)
    : QWidget(&graph),
      graph_(graph),
      target_(std::move(target))
{
    installAccessibleInterface<ImageEditorCurvesGraphHandle, CurvesHandleAccessible>();
    const int side = int(Geometry::hitAreaDiameter);
    setFixedSize(side, side);
    // Tab reaches the handle, but a mouse click does not move the keyboard focus to it.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    if (const auto* anchor = std::get_if<ImageEditorCurvesAnchor>(&target_)) {
        const QString name = toString(*anchor);
        setObjectName(QStringLiteral("image-editor-curves-anchor-") + name);
        setAccessibleName(L10n::string(QStringLiteral("imageEditor.curves.") + name));
    } else if (const auto* id = std::get_if<QUuid>(&target_)) {
        setObjectName(QStringLiteral("image-editor-curves-custom-point-") + uuidText(*id));
        setAccessibleName(L10n::string(QStringLiteral("imageEditor.curves.customPoint")));
        setAccessibleDescription(L10n::string(QStringLiteral("imageEditor.curves.customPointHint")));
    }
}

QPointF ImageEditorCurvesGraphHandle::centerInGraph() const
{
    const QRectF plot = graph_.plotRect();
    const ImageEditorCurvesGraphCurve& curve = graph_.curve();
    if (const auto* anchor = std::get_if<ImageEditorCurvesAnchor>(&target_))
        return Geometry::anchorPosition(plot, *anchor, curve);
    const QUuid& id = std::get<QUuid>(target_);
    const auto point = std::ranges::find(curve.points, id, &ImageEditorCurveControlPoint::id);
    // An id that is no longer in the curve gives the graph's origin instead of dereferencing the
    // end iterator.
    return point == curve.points.end() ? QPointF() : Geometry::position(plot, point->input, point->output);
}

void ImageEditorCurvesGraphHandle::place()
{
    const QPointF center = centerInGraph();
    const double half = Geometry::hitAreaDiameter / 2;
    // Widgets sit on whole pixels, so the corner is rounded. With the 24-point hit area, a centre
    // at (100.4, 50.6) gives 88.4 and 38.6, which puts the corner at (88, 39).
    move(int(std::round(center.x() - half)), int(std::round(center.y() - half)));
    updateTexts();
    update();
}

QString ImageEditorCurvesGraphHandle::valueText() const
{
    const ImageEditorCurvesGraphCurve& curve = graph_.curve();
    if (const auto* anchor = std::get_if<ImageEditorCurvesAnchor>(&target_))
        return QString::number(Geometry::anchorPercent(*anchor, curve));
    const QUuid& id = std::get<QUuid>(target_);
    const auto point = std::ranges::find(curve.points, id, &ImageEditorCurveControlPoint::id);
    if (point == curve.points.end())
        return {};
    // Input and output are shown as whole percentages: a point at 0.253 and 0.5 reads as 25 and
    // 50. A point missing from the curve has empty text.
    return L10n::format(QStringLiteral("imageEditor.curves.customPointValue"), qint64(std::round(point->input * 100)),
                        qint64(std::round(point->output * 100)));
}

void ImageEditorCurvesGraphHandle::updateTexts()
{
    // Qt reads the value through the accessible interface; the tool tip
    // shows the same to a sighted user.
    setToolTip(accessibleName() + QStringLiteral(": ") + valueText());
}

void ImageEditorCurvesGraphHandle::remove()
{
    const auto* id = std::get_if<QUuid>(&target_);
    if (!id)
        return;
    ImageEditorCurvesGraphCurve curve = graph_.curve();
    curve.points = ImageEditorCurvesMapping::removingPoint(curve.points, *id);
    // This call drops the handle from the graph and schedules its deletion. The object lives on
    // until control returns to the event loop, so graph_ can still be used for the signal.
    graph_.edit(curve);
    emit graph_.editingFinished();
}

// Each step is a complete edit of its own and sends both signals. It works on a copy, and if
// stepping leaves that copy equal to the graph's curve, nothing is sent.
void ImageEditorCurvesGraphHandle::step(int direction)
{
    ImageEditorCurvesGraphCurve curve = graph_.curve();
    if (const auto* anchor = std::get_if<ImageEditorCurvesAnchor>(&target_)) {
        // Points into the local copy, so the graph's own curve stays untouched until edit().
        double* value = *anchor == ImageEditorCurvesAnchor::shadows    ? &curve.shadows
                        : *anchor == ImageEditorCurvesAnchor::midtones ? &curve.midtones
                                                                       : &curve.highlights;
        *value = Geometry::steppedAnchorValue(*value, direction);
    } else {
        curve.points = Geometry::steppedPointOutput(curve.points, std::get<QUuid>(target_), direction);
    }
    if (curve == graph_.curve())
        return;
    graph_.edit(curve);
    emit graph_.editingFinished();
}

void ImageEditorCurvesGraphHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = Geometry::handleDiameter / 2;
    const QPointF center(width() / 2.0, height() / 2.0);
    painter.setPen(QPen(graph_.channelColor(), 2));
    painter.setBrush(QColor::fromRgbF(0.23f, 0.23f, 0.23f));
    // The circle is smaller than the widget: radius 6.5 plus half the 2-wide pen reaches 7.5 of
    // the 12 points from centre to edge. The rest is transparent but still takes the mouse.
    painter.drawEllipse(center, radius, radius);
}

void ImageEditorCurvesGraphHandle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Kept in screen coordinates because the handle moves under the pointer during the drag, which
    // would shift local coordinates with it.
    pressPosition_ = event->globalPosition();
    didChange_ = false;
    const ImageEditorCurvesGraphCurve& curve = graph_.curve();
    if (const auto* anchor = std::get_if<ImageEditorCurvesAnchor>(&target_)) {
        originValue_ = *anchor == ImageEditorCurvesAnchor::shadows    ? curve.shadows
                       : *anchor == ImageEditorCurvesAnchor::midtones ? curve.midtones
                                                                      : curve.highlights;
    } else {
        const auto point = std::ranges::find(curve.points, std::get<QUuid>(target_), &ImageEditorCurveControlPoint::id);
        if (point == curve.points.end()) {
            // With no press position, the moves and the release that follow are ignored.
            pressPosition_.reset();
            return;
        }
        originPoint_ = QPointF(point->input, point->output);
    }
    // Set last, once the target has been found, so that a failed press does not leave setCurve()
    // blocked.
    graph_.isDragging_ = true;
}

void ImageEditorCurvesGraphHandle::mouseMoveEvent(QMouseEvent* event)
{
    if (pressPosition_)
        dragTo(event->globalPosition());
}

// Requires pressPosition_ to be set; both callers check it. The new value is worked out from the
// value at the press and the whole distance since then, not from the last move. After a press at y
// = 300, a pointer at 280 means -20 from the original value however many moves came between, so
// rounding and limits do not add up.
void ImageEditorCurvesGraphHandle::dragTo(QPointF globalPosition)
{
    const QPointF translation = globalPosition - *pressPosition_;
    const QRectF plot = graph_.plotRect();
    ImageEditorCurvesGraphCurve curve = graph_.curve();
    if (const auto* anchor = std::get_if<ImageEditorCurvesAnchor>(&target_)) {
        const double value = Geometry::draggedAnchorValue(plot, *anchor, originValue_, translation.y());
        (*anchor == ImageEditorCurvesAnchor::shadows    ? curve.shadows
         : *anchor == ImageEditorCurvesAnchor::midtones ? curve.midtones
                                                        : curve.highlights) = value;
    } else {
        curve.points = Geometry::draggedPoints(plot, curve.points, std::get<QUuid>(target_), originPoint_, translation);
    }
    if (curve == graph_.curve())
        return;
    // Remembers that some move altered the curve. It stays set even if the pointer later returns
    // to where it started.
    didChange_ = true;
    graph_.edit(curve);
}

void ImageEditorCurvesGraphHandle::mouseReleaseEvent(QMouseEvent* event)
{
    if (!pressPosition_ || event->button() != Qt::LeftButton)
        return;
    // Applies the release position too, in case the pointer travelled after the last move event.
    dragTo(event->globalPosition());
    pressPosition_.reset();
    // Cleared before the signal, so that a listener calling setCurve() from editingFinished is not
    // ignored.
    graph_.isDragging_ = false;
    if (std::exchange(didChange_, false))
        emit graph_.editingFinished();
}

// Qt sends this in place of the second press, and the base version, which would forward to
// mousePressEvent, is not called. No drag therefore starts on a handle that is about to go.
void ImageEditorCurvesGraphHandle::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isCustomPoint())
        remove();
}

void ImageEditorCurvesGraphHandle::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        increment();
        return;
    case Qt::Key_Down:
        decrement();
        return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        // On an anchor these keys fall through to the base class, which ignores the event and so
        // lets the parent widget have it.
        if (isCustomPoint()) {
            remove();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

} // namespace nilt
