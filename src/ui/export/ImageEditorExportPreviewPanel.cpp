/*
 * Shows the image in a preview panel with backdrop and zoom choices, a scrollable stage, a pixel
 * readout and rows for pinned samples. The stage turns pointer events into positions inside the
 * image frame and hands them to one interaction object, which holds the samples, the measurement
 * selection and the readout mode. After pointer events the stage calls back into refresh(), which
 * brings the widgets in line with the view model and that object; the view model's own change
 * signal leads there too. The pinned rows may be rebuilt during a refresh, so handlers on those
 * rows put the refresh off until their signal has returned.
 */
#include "ui/export/ImageEditorExportPreviewPanel.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "platform/PainterRowBands.h"
#include "canvas/ImageEditorCanvasDisplayImage.h"
#include "ui/controls/LayoutClearing.h"
#include "ui/workspace/ImageEditorDarkPanelControlAppearance.h"
#include "workspace/ImageEditorTheme.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <new>

namespace nilt {

// The image area's content: the chrome, the backdrop behind the image, the
// image at D, the measurement guide and the markers; it forwards the
// pointer to the interaction in the image's own coordinates.
class ImageEditorPreviewImageStage : public QWidget {
public:
    // Keeps references to the view model and the interaction and owns neither. The changed
    // callback runs after pointer moves, finished clicks or drags, and when the pointer leaves,
    // once the interaction has been updated.
    ImageEditorPreviewImageStage(ImageEditorViewModel& viewModel, ImageEditorPreviewInteraction& interaction,
                                 std::function<void()> changed, QWidget* parent)
        : QWidget(parent),
          viewModel_(viewModel),
          interaction_(interaction),
          changed_(std::move(changed))
    {
        setObjectName(QStringLiteral("image-editor-preview-image-stage"));
        // Without tracking, Qt sends move events only while a button is held, and the hover
        // readout would stand still.
        setMouseTracking(true);
        setToolTip(L10n::string(QStringLiteral("imageEditor.preview.sample.pinHelp")));
        // Key events reach a widget only while it has focus, and the marker cursor depends on
        // Shift and Alt; strong focus takes it by click as well as by Tab.
        setFocusPolicy(Qt::StrongFocus);
    }

    // Works out the image's displayed size for the current zoom mode and sizes the stage around
    // it. In fit mode the stage is exactly the available area. Otherwise it is at least that large
    // and rounded up, so no fraction of a pixel is cut off: with 800 x 600 available and an image
    // shown at 1000.5 x 400, the stage becomes 1001 x 600 and scrolls sideways only.
    void layoutFor(QSize available)
    {
        available_ = available;
        const ImageEditorPreviewZoomMode mode = viewModel_.documentLevel.previewZoomMode.get();
        display_ = displaySize(mode, interaction_.canvasSize(), QSizeF(available));
        if (mode == ImageEditorPreviewZoomMode::fit)
            setFixedSize(available);
        else
            setFixedSize(std::max(available.width(), int(std::ceil(display_.width()))),
                         std::max(available.height(), int(std::ceil(display_.height()))));
        // The displayed size can change while the stage keeps its own size, for instance when the
        // canvas changes in fit mode; setting an equal fixed size would cause no repaint.
        update();
    }

    [[nodiscard]] QSizeF display() const { return display_; }
    // The image frame's origin in the stage.
    [[nodiscard]] QPointF origin() const
    {
        // Splits the spare room evenly on both sides: a stage 800 wide with an image 500 wide
        // starts it at x = 150. Painting and pointer handling both use this point, so what is
        // drawn and what is hit stay aligned.
        return QPointF((width() - display_.width()) / 2, (height() - display_.height()) / 2);
    }

protected:
    // Paints from back to front: backdrop, image, measurement guide, markers. The image is drawn
    // in stage coordinates, the guide and markers in coordinates of the image frame.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const ImageEditorPreviewZoomMode mode = viewModel_.documentLevel.previewZoomMode.get();
        const ImageEditorPreviewBackdrop backdrop = viewModel_.documentLevel.previewBackdrop.get();
        const QRectF frame(origin(), display_);
        // In fit mode the backdrop fills the whole stage, the margins beside the image included.
        // In the other modes it stays behind the image, and the canvas colour surrounds it.
        if (mode == ImageEditorPreviewZoomMode::fit) {
            drawBackdrop(painter, QRectF(rect()), backdrop);
        } else {
            painter.fillRect(rect(), ImageEditorTheme::qColor(ImageEditorTheme::canvasBackground()));
            drawBackdrop(painter, frame, backdrop);
        }
        const PlatformImage image = interaction_.displayImage();
        // The image has no bitmap when memory for it was refused. Only the image is skipped then;
        // the guide and the markers are still drawn.
        if (image.hasBitmap() && !frame.isEmpty()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform, interpolates(mode));
            // A smooth scaled draw this tall would go to Qt's global pool
            // in pieces, the window's thread waiting for them.
            paintInRowBands(painter, frame.intersected(QRectF(rect())), 3,
                            [&] { painter.drawImage(frame, image.bitmap, QRectF(image.bitmap.rect())); });
        }
        // From here on (0, 0) is the image's top left corner, the same system the pointer
        // positions use. The shift has to come after the image is drawn, because its frame already
        // includes the origin.
        painter.translate(frame.topLeft());
        painter.setRenderHint(QPainter::Antialiasing);
        drawGuide(painter);
        drawMarkers(painter);
    }

    // Decides between drag and hover. A move counts towards a drag only while the left button is
    // held and its press was recorded here; all other moves are reported as hover.
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // The result can be negative or larger than the displayed size, since the stage may be
        // wider or taller than the image.
        const QPointF location = event->position() - origin();
        if (event->buttons() & Qt::LeftButton && pressLocation_) {
            // A press has to travel 3 units before it becomes a drag, so a shaky click still
            // counts as a tap. From (10, 10) to (12, 12) is about 2.83 and stays a click; (13, 10)
            // is exactly 3 and starts the drag. Once started, the drag goes on even if the pointer
            // comes back to where it began.
            if (!dragging_ && QLineF(*pressLocation_, location).length() >= 3)
                dragging_ = true;
            if (dragging_)
                interaction_.handleMarkerDragChanged(*pressLocation_, location, event->modifiers(), display_);
        } else {
            interaction_.handleImageHover(location, event->modifiers(), display_);
        }
        // The cursor is chosen from the interaction's hover and drag state, so this has to follow
        // the call that changes that state.
        updateCursor();
        changed_();
    }
    // Only records where the press happened. Whether it is a tap or a drag is settled by the moves
    // and the release that follow.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) {
            pressLocation_ = event->position() - origin();
            dragging_ = false;
        }
    }
    // Ends a drag or reports a tap, depending on whether the 3 unit threshold was passed. Releases
    // of other buttons, or without a recorded press, change nothing.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton || !pressLocation_)
            return;
        const QPointF location = event->position() - origin();
        if (dragging_)
            interaction_.handleMarkerDragEnded(location, event->modifiers(), display_);
        else
            interaction_.handleImageTap(location, event->modifiers(), display_);
        // Cleared only after the interaction has handled the release. The next press then starts
        // afresh.
        pressLocation_.reset();
        dragging_ = false;
        updateCursor();
        changed_();
    }
    void leaveEvent(QEvent*) override
    {
        // Passing no location reports that the pointer is over no pixel, in place of leaving the
        // last hover position standing.
        interaction_.handleImageHover(std::nullopt, {}, display_);
        updateCursor();
        changed_();
    }
    // The Shift and Alt keys as the markers read them; nothing stays held
    // once the window loses the keyboard.
    void keyPressEvent(QKeyEvent* event) override { modifiersChanged(event->modifiers()); }
    void keyReleaseEvent(QKeyEvent* event) override { modifiersChanged(event->modifiers()); }
    void focusOutEvent(QFocusEvent*) override { modifiersChanged({}); }

private:
    // Stores the modifiers that matter to the markers and updates the cursor. Unlike the pointer
    // handlers it does not call changed_, so a key press alone causes no panel refresh.
    void modifiersChanged(Qt::KeyboardModifiers flags)
    {
        interaction_.previewModifierFlags = ImageEditorPreviewMarkerModifierFlags::relevantFlags(flags);
        updateCursor();
    }

    void updateCursor()
    {
        using Cursor = ImageEditorPreviewMarkerCursor::Cursor;
        // The choice rests on three inputs: the pin under the pointer, the pin being dragged and
        // the held modifiers. Code that changes one of them has to call this again, or the old
        // cursor stays. The switch has no default, so a new cursor kind needs a case of its own.
        switch (ImageEditorPreviewMarkerCursor::cursor(interaction_.hoveredPinnedSampleNumber,
                                                       interaction_.markerDragTarget.number,
                                                       interaction_.previewModifierFlags)) {
        case Cursor::arrow:
            // Drops the stage's own cursor, so the parent's applies again, instead of forcing an
            // arrow.
            unsetCursor();
            break;
        case Cursor::moveTool:
            setCursor(Qt::SizeAllCursor);
            break;
        case Cursor::colorSamplerRemove:
            setCursor(Qt::ForbiddenCursor);
            break;
        }
    }

    // Fills the area with one colour when the backdrop has one, and otherwise with a checkerboard
    // of 12 unit squares that starts at the area's top left corner.
    static void drawBackdrop(QPainter& painter, const QRectF& area, ImageEditorPreviewBackdrop backdrop)
    {
        if (const std::optional<RGBAColor> color = solidColor(backdrop)) {
            painter.fillRect(area, color->toQColor());
            return;
        }
        if (area.height() <= 0)
            return;
        painter.save();
        // The squares are drawn whole even at the right and bottom edges, so the clip trims them:
        // in an area 30 wide they start at 0, 12 and 24, and the last would reach 36. The
        // surrounding save and restore keep the clip from affecting what is painted next.
        painter.setClipRect(area);
        const QColor dark = QColor::fromRgbF(0.72, 0.72, 0.72);
        const QColor light = QColor::fromRgbF(0.94, 0.94, 0.94);
        int j = 0;
        for (double y = area.top(); y < area.bottom(); y += 12, ++j) {
            int i = 0;
            // Column plus row decides the shade. The first square (0 + 0) is light, its right and
            // lower neighbours (1) are dark, and the one diagonally below (2) is light again.
            for (double x = area.left(); x < area.right(); x += 12, ++i)
                painter.fillRect(QRectF(x, y, 12, 12), (i + j) % 2 ? dark : light);
        }
        painter.restore();
    }

    // Draws white text on an accent coloured pill centred on the given point. The opacity applies
    // to the pill alone. The painter's font, pen and brush stay changed afterwards, so a caller
    // must set its own before drawing anything else.
    void drawLabel(QPainter& painter, const QString& text, QPointF centre, double opacity)
    {
        QFont font = painter.font();
        font.setPointSizeF(10);
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        // Adds 5 units of room left and right and 2 above and below. Text measuring 40 x 13 gives
        // a pill of 50 x 17 with a corner radius of 8.5, which makes the ends half circles.
        const QSizeF size = QFontMetricsF(font).size(0, text) + QSizeF(10, 4);
        const QRectF box(centre - QPointF(size.width() / 2, size.height() / 2), size);
        QColor accent = ImageEditorTheme::qColor(ImageEditorTheme::accent());
        accent.setAlphaF(float(opacity));
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        painter.drawRoundedRect(box, size.height() / 2, size.height() / 2);
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, text);
    }

    // Draws the line between the two samples chosen for measuring, with its labels. Nothing is
    // drawn when no guide can be made from the current selection, pins and sizes.
    void drawGuide(QPainter& painter)
    {
        const auto guide = ImageEditorPreviewSampleMeasurementGuide::make(interaction_.measurementSelection,
                                                                          interaction_.pinnedPixelSamples.entries,
                                                                          display_, interaction_.canvasSize());
        if (!guide)
            return;
        const QColor accent = ImageEditorTheme::qColor(ImageEditorTheme::accent());
        QPen dashed(accent, 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        // Qt counts dash lengths in pen widths; with a pen 1 wide this is 4 units drawn and 3 left
        // open.
        dashed.setDashPattern({4, 3});
        painter.setPen(dashed);
        painter.drawLine(guide->fromCenter, guide->toCenter);
        // The legs run from the first sample to the elbow and on to the second, which shows the
        // horizontal and vertical parts of the distance.
        if (guide->showsComponentLegs()) {
            QColor faded = accent;
            faded.setAlphaF(0.6f);
            painter.setPen(QPen(faded, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            painter.drawPolyline(QPolygonF({guide->fromCenter, guide->elbow(), guide->toCenter}));
        }
        // Each label has its own optional position and is left out when there is none, so a guide
        // may show some of them and not others.
        if (const auto at = guide->distanceLabelPosition())
            drawLabel(painter, guide->measurement.distanceLabel(), *at, 1.0);
        if (const auto at = guide->deltaXLabelPosition())
            drawLabel(painter, guide->measurement.deltaXLabel(), *at, 0.82);
        if (const auto at = guide->deltaYLabelPosition())
            drawLabel(painter, guide->measurement.deltaYLabel(), *at, 0.82);
    }

    // Draws a numbered disc for each pinned sample, in list order, so a later pin covers an
    // earlier one where they overlap.
    void drawMarkers(QPainter& painter)
    {
        const QColor accent = ImageEditorTheme::qColor(ImageEditorTheme::accent());
        const auto& selection = interaction_.measurementSelection;
        for (const ImageEditorPreviewPinnedSample& entry : interaction_.pinnedPixelSamples.entries) {
            const auto centre =
                ImageEditorPreviewPixelSample::viewLocation(entry.sample.point, display_, interaction_.canvasSize());
            // A sample whose point has no position in the current view gets no disc; it stays in
            // the list and keeps its number.
            if (!centre)
                continue;
            // An unset selection number equals no entry number, so without a selection these are
            // false and the pins get the plain look.
            const bool isDestination = selection.toNumber == entry.number;
            const bool isOrigin = selection.fromNumber == entry.number;
            // The disc is 18 across around its centre: a centre at (50, 40) gives a circle from
            // (41, 31) to (59, 49).
            const QRectF circle(*centre - QPointF(9, 9), QSizeF(18, 18));
            QColor fill = isDestination ? accent : QColor(0, 0, 0);
            fill.setAlphaF(isDestination ? 0.88f : 0.82f);
            painter.setBrush(fill);
            // The destination look wins if a pin is both ends. A destination has an accent fill
            // with a white outline 2 wide, an origin a black fill with an accent outline 2 wide,
            // and other pins a black fill with a white outline 1 wide.
            painter.setPen(
                QPen(isOrigin && !isDestination ? accent : QColor(Qt::white), isOrigin || isDestination ? 2 : 1));
            painter.drawEllipse(circle);
            QFont font = painter.font();
            font.setPointSizeF(10);
            font.setBold(true);
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.drawText(circle, Qt::AlignCenter, QString::number(entry.number));
        }
    }

    ImageEditorViewModel& viewModel_;
    ImageEditorPreviewInteraction& interaction_;
    std::function<void()> changed_;
    QSize available_;
    // The size at which the image is drawn, as set by the last layoutFor call. It goes to the
    // interaction together with each pointer position, because a position in the frame means
    // nothing without the frame's size.
    QSizeF display_;
    // Where the left button went down, in image frame coordinates; empty when no press is in
    // progress.
    std::optional<QPointF> pressLocation_;
    // True once the current press has passed the drag threshold. It has a meaning only while
    // pressLocation_ is set.
    bool dragging_ = false;
};

namespace {

// A plain horizontal frame line is drawn in the palette's WindowText colour, which is why the
// border colour is set there.
QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, ImageEditorTheme::qColor(ImageEditorTheme::border()));
    line->setPalette(palette);
    return line;
}

// Builds a row of checkable buttons, one for each case of the enum, and returns their group. The
// button ids are the enum values, so a handler can cast an id straight back and refresh() can find
// a button by value. Qt replaces an id of -1 with one of its own, so no case may have that value.
template <typename E>
QButtonGroup* segments(QHBoxLayout* row, QWidget* parent, const QString& identifier, QString (*key)(E), int width)
{
    auto* box = new QWidget(parent);
    box->setObjectName(identifier);
    box->setFixedWidth(width);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A button group is exclusive by default, so checking one segment unchecks the other. The box
    // owns the group, which therefore lives as long as its buttons.
    auto* group = new QButtonGroup(box);
    for (const E value : allCases<E>()) {
        auto* button = new QPushButton(L10n::string(key(value)), box);
        button->setObjectName(identifier + u'-' + toString(value));
        button->setCheckable(true);
        group->addButton(button, int(value));
        layout->addWidget(button);
    }
    row->addWidget(box);
    return group;
}

// Paints a rounded colour swatch with a border. The half unit inset puts the outline on pixel
// centres: for a side of 18 the rectangle runs from 0.5 to 17.5, and the 1 wide line fills whole
// pixels inside the pixmap.
QPixmap swatchPixmap(const RGBAColor& color, int side, double radius)
{
    QPixmap pixmap(side, side);
    // A new pixmap has undefined contents, which would show in the corners outside the rounded
    // rectangle.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color.toQColor());
    painter.setPen(QPen(ImageEditorTheme::qColor(ImageEditorTheme::border()), 1));
    painter.drawRoundedRect(QRectF(0.5, 0.5, side - 1, side - 1), radius, radius);
    return pixmap;
}

QToolButton* toolButton(const QString& text, const QString& help, const QString& identifier, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(help);
    button->setAutoRaise(true);
    button->setObjectName(identifier);
    return button;
}

// The copy buttons' text: "Copy", or the copied mark while what they would
// copy is what was copied last.
QString copyText(bool copied)
{
    return L10n::string(copied ? QStringLiteral("imageEditor.preview.sample.copiedShort")
                               : QStringLiteral("imageEditor.preview.sample.copyShort"));
}

// Stores the mode's value as item data, so handlers and refresh() go by the value and not by the
// position in the list. The inspector and each pinned row use it.
QComboBox* readoutModeCombo(QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    for (const auto mode : allCases<ImageEditorPreviewPixelReadoutMode>())
        combo->addItem(title(mode), int(mode));
    return combo;
}

} // namespace

ImageEditorExportPreviewPanel::ImageEditorExportPreviewPanel(ImageEditorViewModel& viewModel, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      interaction_(viewModel, [&viewModel] {
          // Refused memory, the preview shows its backdrop alone
          // and the canvas's status line says why.
          try {
              return canvasDisplayImage(viewModel);
          } catch (const std::bad_alloc&) {
              // The stage asks for the image while painting, and Qt does not support exceptions
              // that pass through its event handlers, so the failure has to end here.
              return PlatformImage();
          }
      })
{
    setObjectName(QStringLiteral("image-editor-preview-sheet-content"));
    setMinimumSize(640, 480);
    ImageEditorDarkPanelControlAppearance::fillWithPanelBackground(*this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* headerBox = new QWidget(this);
    auto* header = new QHBoxLayout(headerBox);
    header->setContentsMargins(16, 16, 16, 16);
    auto* title = new QLabel(L10n::string(QStringLiteral("imageEditor.preview.title")), headerBox);
    title->setObjectName(QStringLiteral("image-editor-preview-panel"));
    QFont titleFont = title->font();
    titleFont.setPointSizeF(15);
    titleFont.setBold(true);
    title->setFont(titleFont);
    header->addWidget(title);
    header->addStretch(1);
    backdrops_ = segments<ImageEditorPreviewBackdrop>(
        header, headerBox, QStringLiteral("image-editor-preview-background"), &previewBackdropTitleKey, 220);
    zooms_ = segments<ImageEditorPreviewZoomMode>(header, headerBox, QStringLiteral("image-editor-preview-zoom"),
                                                  &previewZoomTitleKey, 150);
    auto* close = toolButton(QStringLiteral("✕"), L10n::string(QStringLiteral("imageEditor.action.cancel")),
                             QStringLiteral("image-editor-preview-close"), headerBox);
    header->addWidget(close);
    column->addWidget(headerBox);
    column->addWidget(divider(this));

    // The handlers write to the view model only; refresh() sets the checked button from it.
    // idClicked comes from user clicks and not from setChecked, so the two cannot set each other
    // off.
    connect(backdrops_, &QButtonGroup::idClicked, this,
            [this](int id) { viewModel_.documentLevel.previewBackdrop = ImageEditorPreviewBackdrop(id); });
    connect(zooms_, &QButtonGroup::idClicked, this,
            [this](int id) { viewModel_.documentLevel.previewZoomMode = ImageEditorPreviewZoomMode(id); });
    // Only clears the presented flag in the view model; the panel neither hides nor deletes itself
    // here.
    connect(close, &QToolButton::clicked, this, [this] { viewModel_.documentLevel.isPreviewSheetPresented = false; });

    imageArea_ = new QScrollArea(this);
    imageArea_->setObjectName(QStringLiteral("image-editor-preview-image"));
    imageArea_->setFrameShape(QFrame::NoFrame);
    imageArea_->setAlignment(Qt::AlignCenter);
    stage_ = new ImageEditorPreviewImageStage(
        viewModel_, interaction_, [this] { refresh(); }, imageArea_);
    // The scroll area takes ownership of the stage. It is not set to resize its widget, so the
    // fixed size from layoutFor decides what can be scrolled.
    imageArea_->setWidget(stage_);
    // The viewport, not the panel, is the room the stage has, and it also changes when a scroll
    // bar comes or goes. The filter uses stage_, so it is installed after the stage exists.
    imageArea_->viewport()->installEventFilter(this);
    column->addWidget(imageArea_, 1);
    column->addWidget(divider(this));

    auto* inspectorBox = new QWidget(this);
    inspectorBox->setObjectName(QStringLiteral("image-editor-preview-inspector"));
    auto* inspector = new QHBoxLayout(inspectorBox);
    inspector->setContentsMargins(16, 9, 16, 9);
    inspector->setSpacing(10);
    dimensions_ = new QLabel(inspectorBox);
    dimensions_->setObjectName(QStringLiteral("image-editor-preview-dimensions"));
    inspector->addWidget(dimensions_);
    inspector->addWidget(new QLabel(L10n::string(QStringLiteral("imageEditor.preview.sampleSize")), inspectorBox));
    sampleSize_ = new QComboBox(inspectorBox);
    sampleSize_->setObjectName(QStringLiteral("image-editor-preview-sample-size"));
    for (const auto size : {ImageEditorPreviewPixelSampleSize::point, ImageEditorPreviewPixelSampleSize::average3,
                            ImageEditorPreviewPixelSampleSize::average5})
        sampleSize_->addItem(L10n::string(titleKey(size)), int(size));
    inspector->addWidget(sampleSize_);
    inspector->addWidget(new QLabel(L10n::string(QStringLiteral("imageEditor.preview.readoutMode")), inspectorBox));
    readoutMode_ = readoutModeCombo(inspectorBox);
    readoutMode_->setObjectName(QStringLiteral("image-editor-preview-readout-mode"));
    inspector->addWidget(readoutMode_);
    inspector->addStretch(1);
    swatch_ = new QLabel(inspectorBox);
    inspector->addWidget(swatch_);
    readout_ = new QLabel(inspectorBox);
    readout_->setObjectName(QStringLiteral("image-editor-preview-pixel-sample"));
    inspector->addWidget(readout_);
    pinIcon_ = new QLabel(L10n::string(QStringLiteral("imageEditor.preview.sample.pinnedShort")), inspectorBox);
    pinIcon_->setToolTip(L10n::string(QStringLiteral("imageEditor.preview.sample.pinned")));
    inspector->addWidget(pinIcon_);
    copyLatest_ =
        toolButton(copyText(false), {}, QStringLiteral("image-editor-preview-copy-pinned-sample"), inspectorBox);
    inspector->addWidget(copyLatest_);
    clearPinned_ = toolButton(L10n::string(QStringLiteral("imageEditor.preview.sample.clearShort")),
                              L10n::string(QStringLiteral("imageEditor.preview.sample.clearAllPinned")),
                              QStringLiteral("image-editor-preview-clear-pinned-sample"), inspectorBox);
    inspector->addWidget(clearPinned_);
    column->addWidget(inspectorBox);

    // The activated signal comes from a user's choice and not from setCurrentIndex, so the values
    // written by refresh() do not trigger a resample.
    connect(sampleSize_, &QComboBox::activated, this, [this](int index) {
        interaction_.resampleAfterSampleSizeChange(
            ImageEditorPreviewPixelSampleSize(sampleSize_->itemData(index).toInt()));
        refresh();
    });
    // Changes how the inspector writes its colour. The pinned rows keep the mode stored in their
    // own entries.
    connect(readoutMode_, &QComboBox::activated, this, [this](int index) {
        interaction_.pixelReadoutMode = ImageEditorPreviewPixelReadoutMode(readoutMode_->itemData(index).toInt());
        refresh();
    });
    // This button is not part of the rebuilt rows, so it can refresh at once instead of through a
    // timer.
    connect(copyLatest_, &QToolButton::clicked, this, [this] {
        interaction_.copyLatestPinnedSample(QApplication::clipboard());
        refresh();
    });
    connect(clearPinned_, &QToolButton::clicked, this, [this] {
        interaction_.clearPinnedSamples();
        refresh();
    });

    pinnedDivider_ = divider(this);
    column->addWidget(pinnedDivider_);
    pinnedSection_ = new QWidget(this);
    pinnedSection_->setObjectName(QStringLiteral("image-editor-preview-pinned-samples"));
    pinnedLayout_ = new QVBoxLayout(pinnedSection_);
    pinnedLayout_->setContentsMargins(0, 0, 0, 0);
    pinnedLayout_->setSpacing(0);
    column->addWidget(pinnedSection_);

    connect(&viewModel_, &ObservableObject::groupsChanged, this, [this] { refresh(); });
    // The widgets get their first values here. This has to stay at the end, since refresh() uses
    // the header, stage, inspector and pinned section without checking that they exist.
    refresh();
}

// Copies the current state into the widgets. It can be called as often as needed: pointer moves
// lead here too, and the costly part, the pinned rows, is skipped when nothing in them has
// changed.
void ImageEditorExportPreviewPanel::refresh()
{
    const ImageEditorPreviewZoomMode zoom = viewModel_.documentLevel.previewZoomMode.get();
    // Pointer state gathered at the old zoom belongs to a different image size, so it is dropped
    // when the mode changes. On the first call there is no earlier mode and nothing is reset.
    if (lastZoom_ && *lastZoom_ != zoom)
        interaction_.resetPointerState();
    lastZoom_ = zoom;
    backdrops_->button(int(viewModel_.documentLevel.previewBackdrop.get()))->setChecked(true);
    zooms_->button(int(zoom))->setChecked(true);
    const bool scrolls = zoom != ImageEditorPreviewZoomMode::fit;
    // Fit mode turns the bars off, otherwise a bar could shrink the viewport that the image is
    // being fitted to. The policies are set before the viewport's size is read below, because a
    // visible bar takes room from it.
    imageArea_->setHorizontalScrollBarPolicy(scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    imageArea_->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Done at each refresh, as the zoom mode or the canvas size may be what changed.
    stage_->layoutFor(imageArea_->viewport()->size());

    const QSizeF canvas = interaction_.canvasSize();
    dimensions_->setText(L10n::format(QStringLiteral("imageEditor.preview.dimensions"),
                                      qint64(std::round(canvas.width())), qint64(std::round(canvas.height()))));
    {
        // Each blocker keeps its combo box silent until the end of this block, so showing the
        // current values is not reported as a change.
        const QSignalBlocker a(sampleSize_);
        sampleSize_->setCurrentIndex(sampleSize_->findData(int(interaction_.pixelSampleSize)));
        const QSignalBlocker b(readoutMode_);
        readoutMode_->setCurrentIndex(readoutMode_->findData(int(interaction_.pixelReadoutMode)));
    }
    // Without a sample to show, the swatch is hidden and the readout gives its empty text; the
    // last colour does not linger.
    if (const auto sample = interaction_.shownSample()) {
        swatch_->setPixmap(swatchPixmap(sample->color, 18, 3));
        swatch_->show();
        readout_->setText(
            ImageEditorPreviewPixelSample::displayText(sample->color, sample->point, interaction_.pixelReadoutMode));
    } else {
        swatch_->hide();
        readout_->setText(L10n::string(QStringLiteral("imageEditor.preview.sample.empty")));
    }
    // The latest pin stands for whether there are pins: the pin mark, the copy and clear buttons,
    // the divider and the pinned section appear and vanish together.
    const auto latest = interaction_.pinnedPixelSamples.latestSample();
    pinIcon_->setVisible(latest.has_value());
    copyLatest_->setVisible(latest.has_value());
    clearPinned_->setVisible(latest.has_value());
    if (latest) {
        // Checked against the inspector's current mode, so a change of mode can turn the copied
        // mark back into the copy text.
        const bool copied = interaction_.isPinnedSampleCopied(*latest, interaction_.pixelReadoutMode);
        copyLatest_->setText(copyText(copied));
        copyLatest_->setToolTip(L10n::string(copied ? QStringLiteral("imageEditor.preview.sample.copied")
                                                    : QStringLiteral("imageEditor.preview.sample.copy")));
    }
    pinnedDivider_->setVisible(latest.has_value());
    pinnedSection_->setVisible(latest.has_value());
    rebuildPinnedSamples();
    stage_->update();
}

// Lays the stage out again when the viewport's size changes. The event is still passed on, because
// returning true would keep the viewport from handling its own resize.
bool ImageEditorExportPreviewPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imageArea_->viewport() && event->type() == QEvent::Resize)
        stage_->layoutFor(imageArea_->viewport()->size());
    return QWidget::eventFilter(watched, event);
}

// Builds the strip of pinned samples and, if there is a measurement, a row below it. The old
// widgets are dropped as a whole and not updated in place, so code outside this method must not
// hold pointers to them.
void ImageEditorExportPreviewPanel::rebuildPinnedSamples()
{
    // The rows are rebuilt only when what they show changed, not at every
    // pointer move.
    QString signature;
    // Collects what the rows display into one string. The colour is always written as RGBA,
    // whatever the entry's mode, so a change in alpha counts as well. Anything new that a row
    // shows has to be added here, or the row will go stale.
    for (const auto& entry : interaction_.pinnedPixelSamples.entries)
        signature += QStringLiteral("%1:%2,%3:%4:%5;")
                         .arg(entry.number)
                         .arg(entry.sample.point.x())
                         .arg(entry.sample.point.y())
                         .arg(int(entry.readoutMode))
                         .arg(ImageEditorPreviewPixelSample::readoutText(
                             entry.sample.color, ImageEditorPreviewPixelReadoutMode::hexadecimalRGBA));
    // 0 stands for no number. With pins 1 and 2 selected for measuring and nothing copied, this
    // part reads "|1>2|0|".
    signature += QStringLiteral("|%1>%2|%3|%4")
                     .arg(interaction_.measurementSelection.fromNumber.value_or(0))
                     .arg(interaction_.measurementSelection.toNumber.value_or(0))
                     .arg(interaction_.copiedPinnedSampleNumber.value_or(0))
                     .arg(interaction_.copiedPreviewText.value_or(QString()));
    // Keeping the widgets also keeps an open combo box popup or a tooltip alive while the pointer
    // moves over the image.
    if (signature == pinnedSignature_)
        return;
    pinnedSignature_ = signature;
    deleteLayoutItemsLater(pinnedLayout_);
    // The signature is stored and the old rows are gone by now, so removing the last pin leaves an
    // empty section, which refresh() has hidden.
    if (interaction_.pinnedPixelSamples.entries.empty())
        return;
    auto* strip = new QWidget(pinnedSection_);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(16, 8, 16, 8);
    stripLayout->setSpacing(8);
    for (const ImageEditorPreviewPinnedSample& entry : interaction_.pinnedPixelSamples.entries) {
        // The handlers below capture this copy. A reference to the entry could dangle as soon as
        // the list of pins changes.
        const int number = entry.number;
        auto* row = new QWidget(strip);
        row->setObjectName(QStringLiteral("image-editor-preview-pinned-sample-%1").arg(number));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(8, 6, 8, 6);
        layout->setSpacing(6);
        auto* label =
            new QLabel(L10n::format(QStringLiteral("imageEditor.preview.sample.number"), qint64(number)), row);
        layout->addWidget(label);
        auto* swatch = new QLabel(row);
        swatch->setPixmap(swatchPixmap(entry.sample.color, 14, 2));
        layout->addWidget(swatch);
        QComboBox* mode = readoutModeCombo(row);
        mode->setObjectName(QStringLiteral("image-editor-preview-pinned-sample-readout-mode-%1").arg(number));
        mode->setCurrentIndex(mode->findData(int(entry.readoutMode)));
        connect(mode, &QComboBox::activated, this, [this, mode, number](int index) {
            interaction_.setReadoutMode(ImageEditorPreviewPixelReadoutMode(mode->itemData(index).toInt()), number);
            // A refresh may rebuild the rows, including the combo box whose signal is still being
            // delivered. The zero timer lets that signal return first. With the panel as its
            // context, the timer's call is dropped if the panel is destroyed before then.
            QTimer::singleShot(0, this, [this] { refresh(); });
        });
        layout->addWidget(mode);
        layout->addWidget(new QLabel(
            ImageEditorPreviewPixelSample::displayText(entry.sample.color, entry.sample.point, entry.readoutMode),
            row));
        // No mode is passed here or in the copy handler below, whereas the inspector's check names
        // its current mode.
        const bool copied = interaction_.isPinnedSampleCopied(entry, std::nullopt);
        auto* copy = toolButton(copyText(copied),
                                L10n::string(copied ? QStringLiteral("imageEditor.preview.sample.copied")
                                                    : QStringLiteral("imageEditor.preview.sample.copy")),
                                QStringLiteral("image-editor-preview-copy-pinned-sample-%1").arg(number), row);
        // Looks the entry up by number at the time of the click and copies nothing if it is no
        // longer there.
        connect(copy, &QToolButton::clicked, this, [this, number] {
            const auto& entries = interaction_.pinnedPixelSamples.entries;
            const auto found = std::ranges::find(entries, number, &ImageEditorPreviewPinnedSample::number);
            if (found != entries.end())
                interaction_.copyPinnedSample(*found, std::nullopt, QApplication::clipboard());
            QTimer::singleShot(0, this, [this] { refresh(); });
        });
        layout->addWidget(copy);
        auto* remove =
            toolButton(QStringLiteral("✕"), L10n::string(QStringLiteral("imageEditor.preview.sample.removePinned")),
                       QStringLiteral("image-editor-preview-remove-pinned-sample-%1").arg(number), row);
        connect(remove, &QToolButton::clicked, this, [this, number] {
            interaction_.removePinnedSample(number);
            QTimer::singleShot(0, this, [this] { refresh(); });
        });
        layout->addWidget(remove);
        stripLayout->addWidget(row);
    }
    stripLayout->addStretch(1);
    pinnedLayout_->addWidget(strip);

    // Without a measurement the section ends with the strip.
    const auto measurement = interaction_.measurement();
    if (!measurement)
        return;
    auto* row = new QWidget(pinnedSection_);
    row->setObjectName(QStringLiteral("image-editor-preview-pinned-sample-measurement"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 0, 16, 8);
    layout->setSpacing(6);
    // Fills a combo box with the pinned samples and selects the given one. The item data is the
    // sample's number, which need not match its position: with pins 1, 3 and 4, index 1 means
    // number 3.
    const auto picker = [this, row](const QString& identifier, int selected) {
        auto* combo = new QComboBox(row);
        combo->setObjectName(identifier);
        for (const auto& entry : interaction_.pinnedPixelSamples.entries)
            combo->addItem(L10n::format(QStringLiteral("imageEditor.preview.sample.number"), qint64(entry.number)),
                           entry.number);
        combo->setCurrentIndex(combo->findData(selected));
        return combo;
    };
    QComboBox* from = picker(QStringLiteral("image-editor-preview-measurement-from"), measurement->fromNumber);
    QComboBox* to = picker(QStringLiteral("image-editor-preview-measurement-to"), measurement->toNumber);
    connect(from, &QComboBox::activated, this, [this, from](int index) {
        interaction_.selectMeasurementFrom(from->itemData(index).toInt());
        QTimer::singleShot(0, this, [this] { refresh(); });
    });
    connect(to, &QComboBox::activated, this, [this, to](int index) {
        interaction_.selectMeasurementTo(to->itemData(index).toInt());
        QTimer::singleShot(0, this, [this] { refresh(); });
    });
    layout->addWidget(from);
    layout->addWidget(new QLabel(QStringLiteral("→"), row));
    layout->addWidget(to);
    auto* values = new QLabel(measurement->valuesText(), row);
    values->setObjectName(QStringLiteral("image-editor-preview-measurement-values"));
    // The label shows the short values, while assistive technology is given the measurement's full
    // text.
    values->setAccessibleName(measurement->text());
    layout->addWidget(values);
    const bool copied = interaction_.isMeasurementCopied(*measurement);
    auto* copy = toolButton(copyText(copied),
                            L10n::string(copied ? QStringLiteral("imageEditor.preview.sample.measurementCopied")
                                                : QStringLiteral("imageEditor.preview.sample.copyMeasurement")),
                            QStringLiteral("image-editor-preview-copy-measurement"), row);
    // Asks for the measurement again when clicked, since the selection may have changed since the
    // row was built; if there is none, the clipboard is left alone.
    connect(copy, &QToolButton::clicked, this, [this] {
        if (const auto current = interaction_.measurement())
            interaction_.copyMeasurement(*current, QApplication::clipboard());
        QTimer::singleShot(0, this, [this] { refresh(); });
    });
    layout->addWidget(copy);
    layout->addStretch(1);
    pinnedLayout_->addWidget(row);
}

} // namespace nilt
