/*
 * Turns mouse input on a gradient strip into edits of the selected shape's colour stops, and
 * redraws the controls from the result. Handles and the band map the pointer to the track's
 * coordinates and call the track, which runs the matching gesture inside the view's updateState()
 * and then emits edited(). The editor answers that signal with refresh(), which reads the stops
 * and selection afresh and passes them back through setStops(). Nothing here edits its own copy of
 * the stops: the track's list is only what was last shown. setStops() emits nothing, so the round
 * trip ends there.
 */
#include "ui/inspector/ImageEditorShapeGradientStopsEditor.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/styles/ImageEditorGradientOverlayStopDraftEditing.h"
#include "platform/L10n.h"
#include "ui/controls/ImageEditorColorWell.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/inspector/ImageEditorInspectorControls.h"
#include "ui/inspector/ImageEditorInspectorValueStepper.h"
#include "ui/inspector/sections/ImageEditorGradientStopEditorParts.h"
#include "ui/workspace/ImageEditorView.h"
#include "vector/ImageEditorShapeStyleEditing.h"
#include "workspace/ImageEditorTheme.h"
#include "workspace/sections/ImageEditorShapeGradientStopTrackGestures.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

namespace Geometry = ImageEditorGradientStopTrackGeometry;
namespace Gestures = ImageEditorShapeGradientStopTrackGestures;

// Rows of the strip, from the top: the band covers y 0 to 14, a diamond widget centred on 23
// covers 16 to 30, and a stop widget centred on 36 covers 26 to 46, which is exactly trackHeight.
// Diamonds and stops overlap between 26 and 30, so their stacking order decides which one gets a
// press there. Change these together with the handle sizes and trackHeight.
constexpr double bandHeight = 14;
constexpr double midpointY = 23;
constexpr double stopY = 36;
// The handle widgets leave room around their shapes for the outline.
constexpr QSize stopHandleSize{16, 20};
// The diamond is an 8 by 8 square turned by 45 degrees, so it is about 11.3 wide and still fits in
// 14 with its outline.
constexpr QSize midpointHandleSize{14, 14};

// Rounds to the nearest whole percent, halves away from zero: 0.256 gives 26 and 0.125 gives 13.
// The result is qint64 because it goes straight into L10n::format as a whole number.
qint64 percent(double fraction) { return qint64(std::round(fraction * 100)); }

QColor stopColor(const ImageEditorGradientColorStop& stop) { return stop.color().toQColor(); }

} // namespace

// One stop handle or midpoint diamond of the track: a click selects, a drag
// of at least one point moves and takes priority over the click.
class ImageEditorShapeGradientTrackHandle : public QWidget {
public:
    enum class Kind { stop, midpoint };

    // The track becomes the Qt parent, so it deletes the handle and the reference kept here stays
    // valid. The index is a fixed slot, not a particular stop: after an insertion or removal the
    // same handle shows whichever stop now has that index.
    ImageEditorShapeGradientTrackHandle(Kind kind, int index, ImageEditorShapeGradientStopTrack& track)
        : QWidget(&track),
          kind_(kind),
          index_(index),
          track_(track)
    {
        const bool isStop = kind == Kind::stop;
        // Object names count from 0, while the accessible names set in present() count from 1.
        setObjectName((isStop ? QStringLiteral("image-editor-shape-gradient-stop-")
                              : QStringLiteral("image-editor-shape-gradient-track-midpoint-"))
                      + QString::number(index));
        setToolTip(L10n::string(isStop ? QStringLiteral("imageEditor.help.shapeGradientStopHandle")
                                       : QStringLiteral("imageEditor.help.shapeGradientMidpointHandle")));
        setFixedSize(isStop ? stopHandleSize : midpointHandleSize);
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
    }

    // Shows the handle for the given stop, with its centre at x in the track's coordinates. A
    // midpoint handle gets the stop whose midpoint value it stands for. It leaves the press and
    // drag flags alone, so a refresh in the middle of a drag does not interrupt it.
    void present(const ImageEditorGradientColorStop& stop, bool selected, double x)
    {
        stop_ = stop;
        selected_ = selected;
        const double y = kind_ == Kind::stop ? stopY : midpointY;
        // move() takes the top left corner, so half the size is taken off. A stop handle at x 100
        // is 16 by 20 and lands at 92, 26.
        move(int(std::lround(x - width() / 2.0)), int(std::lround(y - height() / 2.0)));
        setAccessibleName(
            kind_ == Kind::stop
                ? L10n::format(QStringLiteral("imageEditor.properties.shapeGradientStopAccessibility"),
                               qint64(index_ + 1), percent(stop.position), percent(stop.alpha))
                : L10n::format(QStringLiteral("imageEditor.properties.shapeGradientMidpointAccessibility"),
                               qint64(index_ + 1), percent(stop.midpoint)));
        // Undoes the hide() from the track's constructor or from a time when the list was shorter.
        setVisible(true);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor accent = ImageEditorTheme::qColor(ImageEditorTheme::accent());
        const QPointF centre = QRectF(rect()).center();
        if (kind_ == Kind::stop) {
            // The 12 by 16 shape is centred in the 16 by 20 widget, which leaves 2 on each side.
            paintGradientStopHandle(painter, QRectF(centre.x() - 6, centre.y() - 8, 12, 16), stopColor(stop_),
                                    selected_);
            return;
        }
        // With the origin moved to the centre before the turn, the square rotates about its own
        // middle. In the other order the offset to the centre would be rotated as well.
        painter.translate(centre);
        painter.rotate(45);
        painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.62f));
        painter.setPen(QPen(selected_ ? accent : QColor::fromRgbF(1, 1, 1, 0.88f), 0.75));
        painter.drawRect(QRectF(-4, -4, 8, 8));
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // A press only records where it began. Whether it is a click or a drag is settled by the
        // later moves and the release, so nothing is selected yet.
        if (event->button() != Qt::LeftButton)
            return;
        pressedAt_ = trackPoint(event);
        isPressed_ = true;
        isDragging_ = false;
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!isPressed_)
            return;
        const QPointF point = trackPoint(event);
        // The threshold holds only until the drag has begun. A move of 0.6 by 0.6 is about 0.85
        // and still counts as a click, while 1 by 0 starts the drag. From then on every move is
        // reported, even one back to the starting point.
        if (!isDragging_ && std::hypot(point.x() - pressedAt_.x(), point.y() - pressedAt_.y()) < 1)
            return;
        isDragging_ = true;
        if (kind_ == Kind::stop)
            track_.stopDragChanged(index_, point.x());
        else
            track_.midpointDragChanged(index_, point.x());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (!isPressed_ || event->button() != Qt::LeftButton)
            return;
        // Both flags are cleared before the track is called, because its edited() signal leads to
        // refresh() and present() on this same handle before the call returns.
        isPressed_ = false;
        if (!isDragging_) {
            track_.handleClicked(index_);
            return;
        }
        isDragging_ = false;
        // The final position comes from the release itself, so the drag ends where the button went
        // up and not at the last reported move.
        const double x = trackPoint(event).x();
        if (kind_ == Kind::stop)
            track_.stopDragEnded(index_, x);
        else
            track_.midpointDragEnded(index_, x);
    }
    // The second press of a double click is one more press of the handle.
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }

private:
    // The handle moves under the pointer as it is dragged; the track's
    // coordinates stay put.
    QPointF trackPoint(const QMouseEvent* event) const { return track_.mapFromGlobal(event->globalPosition()); }

    Kind kind_;
    // Counts from 0 and does not change during the handle's life.
    int index_;
    ImageEditorShapeGradientStopTrack& track_;
    // A copy, so painting does not depend on the track's list, which is replaced on each refresh.
    ImageEditorGradientColorStop stop_;
    bool selected_ = false;
    bool isPressed_ = false;
    bool isDragging_ = false;
    // In the track's coordinates, and meaningful only while isPressed_ is set.
    QPointF pressedAt_;
};

namespace {

// The band's hit area: a double click inserts a stop there.
class ShapeGradientBand : public QWidget {
public:
    explicit ShapeGradientBand(ImageEditorShapeGradientStopTrack& track) : QWidget(&track), track_(track)
    {
        setObjectName(QStringLiteral("image-editor-shape-gradient-track"));
        setToolTip(L10n::string(QStringLiteral("imageEditor.help.shapeGradientAxis")));
        setAccessibleName(L10n::string(QStringLiteral("imageEditor.action.shapeGradientStopAdd")));
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        // Mapped to the track rather than used as it is: the band begins at the inset, so its own
        // x would be short by that amount.
        track_.bandDoubleClicked(track_.mapFromGlobal(event->globalPosition()).x());
    }

private:
    ImageEditorShapeGradientStopTrack& track_;
};

} // namespace

// Track ----------------------------------------------------------------------

ImageEditorShapeGradientStopTrack::ImageEditorShapeGradientStopTrack(ImageEditorView& view, QWidget* parent)
    : QWidget(parent),
      view_(view),
      band_(new ShapeGradientBand(*this))
{
    setObjectName(QStringLiteral("image-editor-shape-gradient-stops"));
    setFixedHeight(trackHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    // Later siblings lie on top in Qt. The band was already made in the initialiser list, so it is
    // under all the handles and gets only the double clicks that miss them. Each handle is hidden
    // explicitly, so showing the track does not show it; placeHandles() brings out those that are
    // needed.
    for (int i = 0; i < int(midpoints_.size()); ++i) {
        midpoints_[std::size_t(i)] =
            new ImageEditorShapeGradientTrackHandle(ImageEditorShapeGradientTrackHandle::Kind::midpoint, i, *this);
        midpoints_[std::size_t(i)]->hide();
    }
    // Made after the diamonds, so the stops lie above them.
    for (int i = 0; i < int(stopHandles_.size()); ++i) {
        stopHandles_[std::size_t(i)] =
            new ImageEditorShapeGradientTrackHandle(ImageEditorShapeGradientTrackHandle::Kind::stop, i, *this);
        stopHandles_[std::size_t(i)]->hide();
    }
}

// Replaces the shown list and selection, then places the handles and repaints the band. It does
// not emit edited(), since refresh() calls it in answer to that signal and would otherwise run
// again without end.
void ImageEditorShapeGradientStopTrack::setStops(const std::vector<ImageEditorGradientColorStop>& stops, int selected)
{
    stops_ = stops;
    selected_ = selected;
    placeHandles();
    update();
}

void ImageEditorShapeGradientStopTrack::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Handle positions are worked out from the width, so they must be set again whenever it
    // changes.
    placeHandles();
}

// Fits the band and the fixed pool of handles to the current stops and width. Handles beyond the
// list are hidden, and it may run at any time, including in the middle of a drag.
void ImageEditorShapeGradientStopTrack::placeHandles()
{
    const double w = width();
    // The width is held at 0 or more, since a track narrower than both insets would give the band
    // a negative one.
    band_->setGeometry(QRectF(Geometry::inset, 0, std::max(0.0, w - 2 * Geometry::inset), bandHeight).toRect());
    // With the list full, the band lets the mouse through, so a double click there cannot ask for
    // one more stop.
    band_->setAttribute(Qt::WA_TransparentForMouseEvents,
                        int(stops_.size()) >= ImageEditorGradientColorStop::maximumCount);
    const int count = int(stops_.size());
    for (int i = 0; i < int(midpoints_.size()); ++i) {
        // Diamond i shows the midpoint stored in stop i and lights up when that stop is selected.
        // stops_[i] is read without a bounds check, so midpointLocation() must give no location
        // for an index past the list.
        const std::optional<double> location = Geometry::midpointLocation(i, stops_);
        if (location)
            midpoints_[std::size_t(i)]->present(stops_[std::size_t(i)], i == selected_,
                                                Geometry::handleX(*location, w));
        else
            midpoints_[std::size_t(i)]->hide();
    }
    // With three stops, handles 0 to 2 are shown and the rest are hidden.
    for (int i = 0; i < int(stopHandles_.size()); ++i) {
        if (i < count)
            stopHandles_[std::size_t(i)]->present(stops_[std::size_t(i)], i == selected_,
                                                  Geometry::handleX(stops_[std::size_t(i)].position, w));
        else
            stopHandles_[std::size_t(i)]->hide();
    }
}

void ImageEditorShapeGradientStopTrack::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The same rectangle as the band widget's in placeHandles(), only not rounded. The two must
    // agree, or double clicks would miss the painted strip.
    const QRectF band(Geometry::inset, 0, std::max(0.0, width() - 2 * Geometry::inset), bandHeight);
    paintGradientStopBand(painter, band, stops_, ImageEditorGradientStopBandBackdrop::checkerboard);
}

void ImageEditorShapeGradientStopTrack::handleClicked(int index)
{
    // Serves both kinds of handle: a click on diamond i selects stop i, whose midpoint it shows.
    view_.updateState([&](ImageEditorViewState& state) { Gestures::select(state, index); });
    emit edited();
}

void ImageEditorShapeGradientStopTrack::stopDragChanged(int index, double x)
{
    // The number of stops last shown, taken before the state update begins. The width goes along
    // so that the gesture can turn x into a place on the gradient.
    const int count = int(stops_.size());
    view_.updateState([&](ImageEditorViewState& state) {
        Gestures::stopDragChanged(state, view_.viewModel(), index, count, x, width());
    });
    emit edited();
}

void ImageEditorShapeGradientStopTrack::stopDragEnded(int index, double x)
{
    view_.updateState(
        [&](ImageEditorViewState& state) { Gestures::stopDragEnded(state, view_.viewModel(), index, x, width()); });
    emit edited();
}

void ImageEditorShapeGradientStopTrack::midpointDragChanged(int index, double x)
{
    view_.updateState([&](ImageEditorViewState& state) {
        Gestures::midpointDragChanged(state, view_.viewModel(), index, x, width());
    });
    emit edited();
}

void ImageEditorShapeGradientStopTrack::midpointDragEnded(int index, double x)
{
    view_.updateState(
        [&](ImageEditorViewState& state) { Gestures::midpointDragEnded(state, view_.viewModel(), index, x, width()); });
    emit edited();
}

void ImageEditorShapeGradientStopTrack::bandDoubleClicked(double x)
{
    // The result is dropped because edited() is emitted either way: refresh() reads the real list
    // again, which is harmless if nothing was inserted.
    view_.updateState(
        [&](ImageEditorViewState& state) { (void)Gestures::bandDoubleClicked(state, view_.viewModel(), x, width()); });
    emit edited();
}

// Editor ---------------------------------------------------------------------

ImageEditorShapeGradientStopsEditor::ImageEditorShapeGradientStopsEditor(ImageEditorView& view, QWidget* parent)
    : QWidget(parent),
      view_(view)
{
    setObjectName(QStringLiteral("image-editor-shape-gradient-stops-editor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    track_ = new ImageEditorShapeGradientStopTrack(view_, this);
    // Closes the loop: after each gesture the editor reads the stops again, so the handle under
    // the pointer moves to the position the model accepted.
    connect(track_, &ImageEditorShapeGradientStopTrack::edited, this, &ImageEditorShapeGradientStopsEditor::refresh);
    column->addWidget(track_);

    const auto makeButton = [this](const QString& symbol, const QString& identifier, const QString& tipKey) {
        auto* button = new QToolButton(this);
        button->setIcon(niltSymbolIcon(symbol, ImageEditorTheme::qColor(ImageEditorTheme::secondaryText())));
        button->setIconSize(QSize(12, 12));
        button->setObjectName(identifier);
        button->setToolTip(L10n::string(tipKey));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    auto* countRow = new QHBoxLayout;
    countRow->setSpacing(6);
    count_ = makeInspectorCaption(this);
    countRow->addWidget(count_, 1);
    add_ = makeButton(QStringLiteral("plus"), QStringLiteral("image-editor-shape-gradient-stop-add"),
                      QStringLiteral("imageEditor.action.shapeGradientStopAdd"));
    remove_ = makeButton(QStringLiteral("minus"), QStringLiteral("image-editor-shape-gradient-stop-remove"),
                         QStringLiteral("imageEditor.action.shapeGradientStopRemove"));
    countRow->addWidget(add_);
    countRow->addWidget(remove_);
    column->addLayout(countRow);
    // The buttons do not go through the track and raise no edited(), so each handler calls
    // refresh() itself.
    connect(add_, &QToolButton::clicked, this, [this] {
        view_.updateState([&](ImageEditorViewState& state) { (void)Gestures::addStop(state, view_.viewModel()); });
        refresh();
    });
    connect(remove_, &QToolButton::clicked, this, [this] {
        view_.updateState(
            [&](ImageEditorViewState& state) { (void)Gestures::removeSelectedStop(state, view_.viewModel()); });
        refresh();
    });

    auto* colorRow = new QHBoxLayout;
    colorRow->setSpacing(8);
    stopLabel_ = makeInspectorCaption(this);
    colorRow->addWidget(stopLabel_, 1);
    well_ = new ImageEditorColorWellControl(this);
    well_->setObjectName(QStringLiteral("image-editor-shape-gradient-stop-color"));
    well_->setFixedWidth(32);
    well_->setFocusPolicy(Qt::NoFocus);
    colorRow->addWidget(well_);
    column->addLayout(colorRow);

    // The index is read when the edit happens: the selection may have moved
    // since the editor was last drawn.
    const auto selected = [this] {
        return Gestures::selectedIndex(view_.state(), int(selectedShapeGradientColorStops(view_.viewModel()).size()));
    };
    // The selected lambda is copied into this and the stepper handlers. It holds only this
    // editor's pointer and looks up the index on each call, so an edit goes to the stop selected
    // at that moment.
    well_->onColorChange = [this, selected](const RGBAColor& color) {
        setShapeGradientStopColor(view_.viewModel(), selected(), color);
    };
    // The values are fractions from 0 to 1 with a step of 0.01, so one step is one percent in the
    // title. The formatter keeps the bare key pointer after this call returns, so the key must be
    // a string literal or live as long as the stepper.
    const auto makeStepper = [&](const char* key, const char* identifier) {
        auto* stepper = new ImageEditorInspectorValueStepper(QString(), 0, 1, 0.01, false, this);
        stepper->setObjectName(QLatin1String(identifier));
        stepper->setTitleFormatter([key](double value) { return L10n::format(QLatin1String(key), percent(value)); });
        column->addWidget(stepper);
        return stepper;
    };
    opacity_ =
        makeStepper("imageEditor.properties.shapeGradientStopOpacity", "image-editor-shape-gradient-stop-opacity");
    position_ =
        makeStepper("imageEditor.properties.shapeGradientStopPosition", "image-editor-shape-gradient-stop-position");
    midpoint_ =
        makeStepper("imageEditor.properties.shapeGradientStopMidpoint", "image-editor-shape-gradient-stop-midpoint");
    connect(opacity_, &ImageEditorInspectorValueStepper::stepRequested, this,
            [this, selected](double value) { setShapeGradientStopOpacity(view_.viewModel(), selected(), value); });
    connect(position_, &ImageEditorInspectorValueStepper::stepRequested, this,
            [this, selected](double value) { setShapeGradientStopPosition(view_.viewModel(), selected(), value); });
    connect(midpoint_, &ImageEditorInspectorValueStepper::stepRequested, this,
            [this, selected](double value) { setShapeGradientStopMidpoint(view_.viewModel(), selected(), value); });
    refresh();
}

// Reads the stops and the shared selection from the view and fills in every control. It must be
// called after any change made elsewhere, as the editor does not watch the model itself.
void ImageEditorShapeGradientStopsEditor::refresh()
{
    const std::vector<ImageEditorGradientColorStop> stops = selectedShapeGradientColorStops(view_.viewModel());
    const int count = int(stops.size());
    // Without stops there is nothing to index below. The controls keep their previous values.
    if (count == 0)
        return;
    // The index is used unchecked on the next line, so it must lie between 0 and count - 1.
    const int selected = Gestures::selectedIndex(view_.state(), count);
    const ImageEditorGradientColorStop& stop = stops[std::size_t(selected)];
    // With three stops, 0 and 2 are ends and only stop 1 can have its position stepped. A single
    // stop counts as an end too.
    const bool isEnd = selected == 0 || selected == count - 1;
    track_->setStops(stops, selected);
    count_->setText(L10n::format(QStringLiteral("imageEditor.properties.shapeGradientStopCount"), qint64(count)));
    add_->setEnabled(count < ImageEditorGradientColorStop::maximumCount);
    remove_->setEnabled(Gestures::canRemove(selected, count));
    stopLabel_->setText(
        L10n::format(QStringLiteral("imageEditor.properties.shapeGradientStopColor"), qint64(selected + 1)));
    // While the colour panel is editing, the well holds the user's running choice, so it is not
    // overwritten. An equal colour is not set again.
    if (!well_->isColorPanelEditing() && !(well_->color() == stop.color()))
        well_->setColor(stop.color());
    opacity_->setShownValue(stop.alpha);
    position_->setShownValue(stop.position);
    position_->setEnabled(!isEnd);
    midpoint_->setShownValue(stop.midpoint);
    // A midpoint lies between a stop and the next one, so the last stop has none to show: of three
    // stops, only 0 and 1 have this row.
    midpoint_->setVisible(selected != count - 1);
}

} // namespace nilt
