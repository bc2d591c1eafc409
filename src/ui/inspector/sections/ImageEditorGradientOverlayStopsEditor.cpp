/*
 * Edits the gradient overlay stops of the selected layer on a private draft, so the document
 * changes only through Apply. `reloadDraft` stores the layer's stops and the selection as a
 * baseline and resets the draft to them. The track, buttons, colour well and steppers change the
 * draft and end in `redraw`, the track by way of its `draftEdited` signal. `refresh` answers
 * changes from outside: it drops the draft when the selection or the applied stops differ from the
 * baseline, and otherwise keeps the unfinished edit.
 */
#include "ui/inspector/sections/ImageEditorGradientOverlayStopsEditor.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "styles/ImageEditorLayerStyleSetters.h"
#include "styles/ImageEditorLayerStyleTargets.h"
#include "styles/ImageEditorLayerStyleValueReaders.h"
#include "ui/controls/ImageEditorColorWell.h"
#include "ui/controls/ImageEditorGlyphButton.h"
#include "ui/inspector/sections/ImageEditorGradientStopEditorParts.h"
#include "workspace/ImageEditorTheme.h"
#include "workspace/sections/ImageEditorStyleRowRules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace nilt {

namespace {

namespace Geometry = ImageEditorGradientStopTrackGeometry;

constexpr double overlayStripTop = 2;
constexpr double overlayStripHeight = 14;
// Midpoint marks have a hit area from 18 to 28 down the track and stop handles one from 22 to 38.
// The two overlap between 22 and 28, so painting and hit testing must agree on which lies on top.
constexpr double midpointY = 23;
constexpr double overlayStopY = 30;

QRectF overlayStopRect(double x) { return {x - 6, overlayStopY - 8, 12, 16}; }
// The hit box of a midpoint, 10 pixels square and upright. The mark itself is a turned square
// whose corners reach about 5.7 pixels from the centre, slightly past this box.
QRectF midpointRect(double x) { return {x - 5, midpointY - 5, 10, 10}; }

// Turns a stored fraction into the whole number shown in the labels, so 0.35 becomes 35. The draft
// keeps its full precision; only the text is rounded.
int percent(double fraction) { return ImageEditorStyleRowRules::roundedDisplayInteger(fraction * 100); }

QLabel* overlaySmallLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(
        QStringLiteral("color: %1;").arg(ImageEditorTheme::qColor(ImageEditorTheme::mutedText()).name(QColor::HexRgb)));
    return label;
}

// The selected layer's stops as the draft holds them (normalised): its
// own list, or its start and end colours; black to white without a layer.
ImageEditorGradientStops appliedStops(const ImageEditorViewModel& viewModel)
{
    namespace Draft = ImageEditorGradientOverlayStopDraftEditing;
    const std::optional<ImageEditorLayer> layer = viewModel.document.get().selectedLayer();
    if (!layer)
        return Draft::normalized({});
    // Refers into the local `layer`, which lives to the end of the function; the stops are
    // returned by value, so nothing points into it afterwards.
    const ImageEditorLayerStyle& style = layer->style;
    // A list with fewer than two stops cannot describe a gradient and is treated like a missing
    // one: the start colour at 0 and the end colour at 1 take its place.
    if (style.gradientOverlayColorStops && style.gradientOverlayColorStops->size() >= 2)
        return Draft::normalized(*style.gradientOverlayColorStops);
    return Draft::normalized({ImageEditorGradientColorStop::fromColor(0, style.gradientOverlayStartColor),
                              ImageEditorGradientColorStop::fromColor(1, style.gradientOverlayEndColor)});
}

} // namespace

// Track -----------------------------------------------------------------------

ImageEditorGradientOverlayStopTrack::ImageEditorGradientOverlayStopTrack(ImageEditorGradientOverlayStopsDraft& draft,
                                                                         QWidget* parent)
    : QWidget(parent),
      draft_(draft)
{
    setObjectName(QStringLiteral("image-editor-layer-style-gradient-overlay-track"));
    setToolTip(L10n::string(QStringLiteral("imageEditor.help.shapeGradientAxis")));
    setFixedHeight(46);
    setFocusPolicy(Qt::NoFocus);
}

void ImageEditorGradientOverlayStopTrack::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const QRectF strip(Geometry::inset, overlayStripTop, std::max(0.0, w - 2 * Geometry::inset), overlayStripHeight);
    const ImageEditorGradientStops stops = draft_.stops();
    paintGradientStopBand(painter, strip, stops, ImageEditorGradientStopBandBackdrop::checkerboard);

    const QColor accent = ImageEditorTheme::qColor(ImageEditorTheme::accent());
    const int selected = draft_.selectedIndex();
    // One mark for each pair of neighbours, so three stops give at most two marks. `i` is the left
    // stop of the pair, and a pair without a midpoint location is skipped.
    for (int i = 0; i + 1 < int(stops.size()); ++i) {
        const std::optional<double> location = Geometry::midpointLocation(i, stops);
        if (!location)
            continue;
        const double x = Geometry::handleX(*location, w);
        // Saving and restoring the painter around each mark keeps the shift and the rotation from
        // adding up over the loop and from moving the stop handles drawn later.
        painter.save();
        painter.translate(x, midpointY);
        painter.rotate(45);
        painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.62f), 0.75));
        // The mark is accented when its left stop is selected, since that stop owns the midpoint.
        painter.setBrush(i == selected ? accent : QColor::fromRgbF(1, 1, 1, 0.88f));
        painter.drawRect(QRectF(-4, -4, 8, 8));
        painter.restore();
    }
    for (int i = 0; i < int(stops.size()); ++i) {
        const ImageEditorGradientColorStop& stop = stops[std::size_t(i)];
        paintGradientStopHandle(painter, overlayStopRect(Geometry::handleX(stop.position, w)), stop.color().toQColor(),
                                i == selected);
    }
}

void ImageEditorGradientOverlayStopTrack::mousePressEvent(QMouseEvent* event)
{
    const QPointF point = event->position();
    const ImageEditorGradientStops stops = draft_.stops();
    // Cleared before the hit tests, so a press on empty track cannot go on dragging what an
    // earlier press had grabbed.
    grab_ = Grab::none;
    // Stops are drawn above the midpoints, so they take the press first.
    for (int i = int(stops.size()) - 1; i >= 0; --i) {
        if (overlayStopRect(Geometry::handleX(stops[std::size_t(i)].position, width())).contains(point)) {
            grab_ = Grab::stop;
            grabIndex_ = i;
            draft_.selectedStopIndex = i;
            // A press changes only the selection, yet the signal is needed: the editor must redraw
            // its labels, colour well and enabled states for the newly selected stop.
            emit draftEdited();
            return;
        }
    }
    // Reached only when no stop handle took the press. Grabbing the mark between stops 1 and 2
    // selects stop 1, whose midpoint value the drag then changes.
    for (int i = 0; i + 1 < int(stops.size()); ++i) {
        const std::optional<double> location = Geometry::midpointLocation(i, stops);
        if (location && midpointRect(Geometry::handleX(*location, width())).contains(point)) {
            grab_ = Grab::midpoint;
            grabIndex_ = i;
            draft_.selectedStopIndex = i;
            emit draftEdited();
            return;
        }
    }
}

// Passes the raw x and the track's width to the draft, which turns them into a position. Without a
// grab it returns before the signal, so idle moves cause no redraw.
void ImageEditorGradientOverlayStopTrack::mouseMoveEvent(QMouseEvent* event)
{
    if (grab_ == Grab::stop)
        draft_.dragStop(grabIndex_, event->position().x(), width());
    else if (grab_ == Grab::midpoint)
        draft_.dragMidpoint(grabIndex_, event->position().x(), width());
    else
        return;
    emit draftEdited();
}

void ImageEditorGradientOverlayStopTrack::mouseReleaseEvent(QMouseEvent*) { grab_ = Grab::none; }

void ImageEditorGradientOverlayStopTrack::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPointF point = event->position();
    const QRectF strip(Geometry::inset, overlayStripTop, width() - 2 * Geometry::inset, overlayStripHeight);
    // Only the colour strip, 2 to 16 down the track, accepts a new stop. A double click on a
    // handle or a midpoint mark lies below it and adds nothing, nor does one while the draft is
    // full.
    if (!strip.contains(point) || !draft_.canAdd())
        return;
    draft_.insertStop(Geometry::locationForX(point.x(), width()));
    emit draftEdited();
}

// Editor ----------------------------------------------------------------------

ImageEditorGradientOverlayStopsEditor::ImageEditorGradientOverlayStopsEditor(ImageEditorViewModel& viewModel,
                                                                             QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel)
{
    setObjectName(QStringLiteral("image-editor-layer-style-gradient-overlay-stops"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    QLabel* title = overlaySmallLabel(this);
    title->setText(L10n::string(QStringLiteral("imageEditor.properties.gradientOverlayStops")));
    mixed_ = overlaySmallLabel(this);
    mixed_->setText(ImageEditorStyleRowRules::multipleValuesText());
    count_ = overlaySmallLabel(this);
    header->addWidget(title);
    header->addWidget(mixed_);
    header->addStretch(1);
    header->addWidget(count_);
    layout->addLayout(header);

    // The track works on the editor's own draft by reference, so both see every edit at once and
    // no values need to be passed with the signal.
    track_ = new ImageEditorGradientOverlayStopTrack(draft_, this);
    layout->addWidget(track_);
    connect(track_, &ImageEditorGradientOverlayStopTrack::draftEdited, this,
            &ImageEditorGradientOverlayStopsEditor::redraw);

    stopLabel_ = overlaySmallLabel(this);
    const ImageEditorGradientStopButtons buttons =
        addGradientStopRow(this, layout, stopLabel_, QStringLiteral("image-editor-layer-style-gradient-overlay-stop"));
    add_ = buttons.add;
    remove_ = buttons.remove;
    well_ = buttons.well;
    // Changes the draft only. The redraw is still needed for the painted band and to enable Apply
    // and Cancel.
    well_->onColorChange = [this](const RGBAColor& color) {
        draft_.setSelectedColor(color);
        redraw();
    };
    connect(add_, &QToolButton::clicked, this, [this] {
        draft_.addStop();
        redraw();
    });
    connect(remove_, &QToolButton::clicked, this, [this] {
        draft_.removeSelectedStop();
        redraw();
    });

    static constexpr const char* identifiers[3] = {"image-editor-layer-style-gradient-overlay-stop-opacity",
                                                   "image-editor-layer-style-gradient-overlay-stop-position",
                                                   "image-editor-layer-style-gradient-overlay-stop-midpoint"};
    // The field number means opacity for 0, position for 1 and midpoint for 2. `identifiers`,
    // `valueLabels_`, `stepperRows_` and `stepSelected` all depend on this order, so a change to
    // it must be made in each of them.
    for (int field = 0; field < 3; ++field) {
        auto* row = new QWidget(this);
        row->setObjectName(QString::fromLatin1(identifiers[field]));
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        valueLabels_[field] = overlaySmallLabel(row);
        // The button names are built from the row's object name, which must therefore be set
        // first; the opacity row's button ends in "-stop-opacity-down".
        QToolButton* down = glyphButton(QStringLiteral("\u25BE"), {}, row->objectName() + QStringLiteral("-down"), row);
        QToolButton* up = glyphButton(QStringLiteral("\u25B4"), {}, row->objectName() + QStringLiteral("-up"), row);
        // With auto-repeat a held button keeps emitting `clicked`, so each repeat runs
        // `stepSelected` once more.
        down->setAutoRepeat(true);
        up->setAutoRepeat(true);
        rowLayout->addWidget(valueLabels_[field], 1);
        rowLayout->addWidget(down);
        rowLayout->addWidget(up);
        connect(up, &QToolButton::clicked, this, [this, field] { stepSelected(field, 1); });
        connect(down, &QToolButton::clicked, this, [this, field] { stepSelected(field, -1); });
        stepperRows_[field] = row;
        layout->addWidget(row);
    }

    auto* commitRow = new QHBoxLayout;
    apply_ = new QPushButton(L10n::string(QStringLiteral("imageEditor.action.gradientOverlayStopsApply")), this);
    apply_->setObjectName(QStringLiteral("image-editor-layer-style-gradient-overlay-stops-apply"));
    cancel_ = new QPushButton(L10n::string(QStringLiteral("imageEditor.action.cancel")), this);
    cancel_->setObjectName(QStringLiteral("image-editor-layer-style-gradient-overlay-stops-cancel"));
    for (QPushButton* button : {apply_, cancel_}) {
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        commitRow->addWidget(button);
    }
    commitRow->addStretch(1);
    layout->addLayout(commitRow);
    connect(apply_, &QPushButton::clicked, this, &ImageEditorGradientOverlayStopsEditor::applyDraft);
    connect(cancel_, &QPushButton::clicked, this, &ImageEditorGradientOverlayStopsEditor::reloadDraft);

    // Must stay last: it ends in `redraw`, which uses all the widgets made above, and it gives the
    // draft its first stops.
    reloadDraft();
}

// Discards whatever the draft holds, which also makes it the handler of Cancel. Stops and
// selection are stored together because `refresh` compares both to decide whether the draft still
// belongs to what is selected.
void ImageEditorGradientOverlayStopsEditor::reloadDraft()
{
    loadedStops_ = appliedStops(viewModel_);
    loadedSelection_ = viewModel_.document.get().selectedLayerIDs;
    draft_.resetDraft(loadedStops_);
    redraw();
}

// The setter's result is ignored, and `refresh` reads the document instead. If the applied stops
// changed, the draft is reset to them and the buttons go grey; if they did not, the draft stays as
// it was.
void ImageEditorGradientOverlayStopsEditor::applyDraft()
{
    (void)setLayerStyleGradientOverlayColorStops(viewModel_, draft_.stops());
    refresh();
}

void ImageEditorGradientOverlayStopsEditor::refresh()
{
    const ImageEditorGradientStops applied = appliedStops(viewModel_);
    // The selection is compared first because two layers can have equal stops. Comparing stops
    // alone would then carry an unfinished draft over from one layer to the other.
    if (viewModel_.document.get().selectedLayerIDs != loadedSelection_) {
        reloadDraft();
        return;
    }
    if (applied != loadedStops_) {
        // The applied stops moved on (Apply, undo, the canvas): follow them.
        loadedStops_ = applied;
        draft_.resetDraft(applied);
    }
    // Runs even when the draft is kept, since the mixed mark and the state of the buttons also
    // depend on the document.
    redraw();
}

void ImageEditorGradientOverlayStopsEditor::stepSelected(int field, int direction)
{
    const ImageEditorGradientStops stops = draft_.stops();
    // Refers into the local copy of the stops, so the value stays readable while the draft is
    // changed below.
    const ImageEditorGradientColorStop& stop = stops[std::size_t(draft_.selectedIndex())];
    const double current = field == 0 ? stop.alpha : field == 1 ? stop.position : stop.midpoint;
    // One click asks for a step of 0.01, a single point of the percentage shown, with 0 and 1 as
    // the bounds. `direction` is 1 for up and -1 for down.
    const double next = ImageEditorStyleRowRules::nextStepperValue(current, 0.01, direction, 0, 1);
    if (field == 0)
        draft_.setSelectedOpacity(next);
    else if (field == 1)
        draft_.setSelectedPosition(next);
    else
        draft_.setSelectedMidpoint(next);
    redraw();
}

void ImageEditorGradientOverlayStopsEditor::redraw()
{
    const ImageEditorGradientStops stops = draft_.stops();
    const int selected = draft_.selectedIndex();
    // Taken without a range check: the draft must hold at least one stop and `selectedIndex` must
    // lie within the list.
    const ImageEditorGradientColorStop& stop = stops[std::size_t(selected)];
    const bool isEnd = selected == 0 || selected == int(stops.size()) - 1;
    // Reads the document's state, not the draft, so the mark can show while the draft holds one
    // definite list.
    mixed_->setVisible(layerStyleGradientOverlayColorStopsState(viewModel_).isMixed());
    count_->setText(
        L10n::format(QStringLiteral("imageEditor.properties.shapeGradientStopCount"), qint64(stops.size())));
    add_->setEnabled(draft_.canAdd());
    remove_->setEnabled(draft_.canRemove());
    stopLabel_->setText(
        L10n::format(QStringLiteral("imageEditor.properties.shapeGradientStopColor"), qint64(selected + 1)));
    const RGBAColor color{stop.red, stop.green, stop.blue, 1};
    // Skips an equal colour so that an edit made in the well is not written back to it.
    if (!(well_->color() == color))
        well_->setColor(color);
    valueLabels_[0]->setText(
        L10n::format(QStringLiteral("imageEditor.properties.shapeGradientStopOpacity"), qint64(percent(stop.alpha))));
    valueLabels_[1]->setText(L10n::format(QStringLiteral("imageEditor.properties.shapeGradientStopPosition"),
                                          qint64(percent(stop.position))));
    valueLabels_[2]->setText(L10n::format(QStringLiteral("imageEditor.properties.shapeGradientStopMidpoint"),
                                          qint64(percent(stop.midpoint))));
    // End stops keep their positions, so their row is disabled but still shows the value. The last
    // stop has no following neighbour and its midpoint row is hidden: of three stops, 0 has only
    // the position row disabled, 1 has both rows active and 2 has position disabled and midpoint
    // hidden.
    stepperRows_[1]->setEnabled(!isEnd);
    stepperRows_[2]->setVisible(selected != int(stops.size()) - 1);
    // Compared with the document as it is now and not with `loadedStops_`, so dragging a stop back
    // to its applied place turns both buttons off again.
    const bool dirty = draft_.isDirty(appliedStops(viewModel_));
    // Apply also needs a layer that can take the style, while Cancel only needs a changed draft to
    // throw away.
    apply_->setEnabled(dirty && hasLayerStyleTargets(viewModel_));
    cancel_->setEnabled(dirty);
    // The track paints straight from the draft and is not told of edits made by the buttons,
    // steppers or colour well, so it has to be repainted from here.
    track_->update();
}

} // namespace nilt
