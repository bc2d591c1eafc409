/*
 * Shows a dialog that edits a canvas draft and, on Create, hands it to the view model. The draft
 * is the single source of truth: preset tiles, size fields, background picker and scale arrows
 * each change it and then call refresh(), which writes it back into the widgets, except that
 * typing in a size field updates just the draft and the summary line. The constructor builds the
 * parts from top to bottom and ends with the first refresh(). bindToFlag() ties the dialog to a
 * flag on the view model: setting the flag opens it through present(), clearing it cancels it, and
 * closing the dialog clears the flag.
 */
#include "ui/canvas/NiltNewCanvasSheet.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "platform/PainterRowBands.h"
#include "ui/controls/ControlTextStyles.h"
#include "workspace/ImageEditorTheme.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace nilt {

using namespace Qt::StringLiterals;

namespace {

// Three columns of at least 150 with two gaps of 10 need 470 across. The preset tiles and the
// blanks that stand in for missing ones both use these widths.
constexpr int gridColumns = 3;
constexpr int minimumColumnWidth = 150;
constexpr int gridSpacing = 10;
constexpr double tileCornerRadius = 9;
constexpr double tilePadding = 10;

// The opacity scales the alpha that the palette's colour already has instead of replacing it: an
// alpha of 0.5 at opacity 0.5 gives 0.25.
QColor secondaryColor(const QWidget& widget, double opacity = 1.0)
{
    QColor color = secondaryTextColor(widget.palette());
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

QLabel* secondaryLabel(const QString& text, const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, secondaryTextColor(palette));
    label->setPalette(palette);
    return label;
}

QString dimensionText(double value)
{
    // The user's locale, whole numbers, with its grouping.
    return QLocale().toString(value, 'f', 0);
}

// Halves round away from zero, so 2.5 gives 3. Infinity and NaN have no integer value and
// converting them is undefined, so they count as 0.
qint64 wholeNumber(double value) { return std::isfinite(value) ? qint64(std::round(value)) : 0; }

} // namespace

// --- preset tile --------------------------------------------------------------

NiltNewCanvasPresetTile::NiltNewCanvasPresetTile(NiltCanvasPreset preset, QWidget* parent)
    : QAbstractButton(parent),
      preset_(preset)
{
    setObjectName(u"nilt-canvas-preset-"_s + toString(preset));
    setAccessibleName(title(preset));
    // The tile can be reached with the Tab key, but a click does not move the focus to it.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumWidth(minimumColumnWidth);
}

QString NiltNewCanvasPresetTile::sizeText(NiltCanvasPreset preset)
{
    // Qualified because inside the class a plain size would find QWidget::size().
    const QSizeF presetSize = nilt::size(preset);
    return L10n::format(u"%lld × %lld"_s, wholeNumber(presetSize.width()), wholeNumber(presetSize.height()));
}

void NiltNewCanvasPresetTile::setSelectedTile(bool selected)
{
    // refresh() calls this for every tile, so only tiles whose state changes are repainted.
    if (selected == isSelectedTile_)
        return;
    isSelectedTile_ = selected;
    update();
}

QSize NiltNewCanvasPresetTile::sizeHint() const
{
    const QFontMetrics titleMetrics(textStyleFont(ControlTextStyle::subheadline, QFont::DemiBold));
    const QFontMetrics captionMetrics(textStyleFont(ControlTextStyle::caption));
    const QFontMetrics caption2Metrics(textStyleFont(ControlTextStyle::caption2));
    const int height =
        int(tilePadding * 2) + titleMetrics.height() + 4 + captionMetrics.height() + 4 + caption2Metrics.height();
    return {minimumColumnWidth, height};
}

QSize NiltNewCanvasPresetTile::minimumSizeHint() const { return sizeHint(); }

void NiltNewCanvasPresetTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = ImageEditorTheme::qColor(ImageEditorTheme::accent());
    const double lineWidth = isSelectedTile_ ? 2 : 1;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), tileCornerRadius, tileCornerRadius);
    // Keeps all that follows within the rounded shape, the text included.
    painter.setClipPath(shape);
    // The border lies inside the edge.
    QPainterPath border;
    // A stroke is centred on its path, so the path moves in by half the line's width. A selected
    // tile's line of 2 moves in by 1 and its corner radius drops from 9 to 8, which puts the
    // stroke's outer edge back on the tile's own outline.
    const double inset = lineWidth / 2;
    border.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), tileCornerRadius - inset,
                          tileCornerRadius - inset);
    // Filled as the outline its stroke covers: Qt strokes a line no wider
    // than a pixel a span a pixel, the tile's whole width in one row of its
    // top and bottom edges, past what a band keeps off Qt's global pool.
    QPainterPathStroker stroker;
    stroker.setWidth(lineWidth);
    const QPainterPath borderOutline = stroker.createStroke(border);
    paintRoundedInRowBands(painter, QRectF(rect()), tileCornerRadius, 4, [&](const RoundedRowBand&) {
        painter.fillPath(shape, isSelectedTile_ ? ImageEditorTheme::qColor(ImageEditorTheme::accent(), 0.16)
                                                : secondaryColor(*this, 0.08));
        painter.fillPath(borderOutline, isSelectedTile_ ? accent : secondaryColor(*this, 0.24));
    });

    const double width = this->width() - tilePadding * 2;
    double y = tilePadding;
    // Each call draws one line at the current height and then moves down by that line and a gap,
    // so the order of the calls is the order on the tile. Text wider than the padded width ends in
    // an ellipsis.
    auto drawLine = [&](const QString& text, const QFont& font, const QColor& color) {
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(QRectF(tilePadding, y, width, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(text, Qt::ElideRight, width));
        y += metrics.height() + 4;
    };
    drawLine(title(preset_), textStyleFont(ControlTextStyle::subheadline, QFont::DemiBold),
             palette().color(QPalette::WindowText));
    drawLine(sizeText(preset_), textStyleFont(ControlTextStyle::caption), secondaryColor(*this));
    drawLine(L10n::format(u"nilt.newCanvas.presetScale"_s, defaultExportScale(preset_)),
             textStyleFont(ControlTextStyle::caption2), secondaryColor(*this));
}

// --- sheet --------------------------------------------------------------------

NiltNewCanvasSheet::NiltNewCanvasSheet(ImageEditorViewModel& viewModel, QWidget* parent)
    : QDialog(parent),
      viewModel_(&viewModel),
      draft_(NiltCanvasDraft::make(NiltCanvasPreset::desktopWide, NiltCanvasBackground::white))
{
    setObjectName(u"nilt-new-canvas-sheet"_s);
    setWindowTitle(L10n::string(u"nilt.newCanvas.title"_s));
    setWindowModality(Qt::WindowModal);
    setFixedSize(contentSize);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(22, 22, 22, 22);
    stack->setSpacing(18);

    auto* titleBlock = new QVBoxLayout;
    titleBlock->setSpacing(5);
    auto* heading = new QLabel(L10n::string(u"nilt.newCanvas.title"_s), this);
    heading->setFont(textStyleFont(ControlTextStyle::title2, QFont::DemiBold));
    titleBlock->addWidget(heading);
    titleBlock->addWidget(
        secondaryLabel(L10n::string(u"nilt.newCanvas.subtitle"_s), textStyleFont(ControlTextStyle::callout), this));
    stack->addLayout(titleBlock);

    // The only part with a stretch factor, so the preset list takes the height that the other
    // parts leave.
    stack->addWidget(makePresetGrid(), 1);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    QPalette dividerPalette = divider->palette();
    QColor line = dividerPalette.color(QPalette::WindowText);
    line.setAlphaF(0.15f);
    dividerPalette.setColor(QPalette::WindowText, line);
    divider->setPalette(dividerPalette);
    stack->addWidget(divider);

    stack->addWidget(makeSettingsRow());
    stack->addWidget(makeFooter());

    // Has to follow the make functions, since it writes to the widgets they create.
    refresh();
}

NiltNewCanvasSheet::~NiltNewCanvasSheet() = default;

QWidget* NiltNewCanvasSheet::makePresetGrid()
{
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(u"nilt-new-canvas-presets"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that is always there keeps the width left for the columns the same however long the
    // list is.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A thumb that stands out on a track that does not: on the dark sheet
    // the style's own track and thumb differ so little that the short track
    // left below the thumb read as the thumb, at the bottom of a list shown
    // from its top.
    const QColor thumb = ImageEditorTheme::qColor(ImageEditorTheme::secondaryText(), 0.55);
    scroll->verticalScrollBar()->setStyleSheet(
        u"QScrollBar:vertical { background: transparent; width: 10px; margin: 0; }"
        u"QScrollBar::handle:vertical { background: %1; border-radius: 4px; min-height: 28px; margin: 1px; }"
        u"QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        u"QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"_s.arg(
            thumb.name(QColor::HexArgb)));

    // Made without a parent; setWidget() below hands it to the scroll area, which then owns it.
    auto* content = new QWidget;
    auto* sections = new QVBoxLayout(content);
    sections->setContentsMargins(0, 2, 0, 2);
    sections->setSpacing(16);
    for (NiltCanvasPresetCategory category : allCases<NiltCanvasPresetCategory>()) {
        auto* section = new QWidget(content);
        section->setObjectName(u"nilt-new-canvas-category-"_s + toString(category));
        auto* column = new QVBoxLayout(section);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        auto* heading = new QLabel(title(category), section);
        heading->setFont(textStyleFont(ControlTextStyle::headline));
        column->addWidget(heading);

        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(gridSpacing);
        grid->setVerticalSpacing(gridSpacing);
        // Equal columns in every section, however many tiles it has.
        for (int c = 0; c < gridColumns; ++c) {
            grid->setColumnStretch(c, 1);
            grid->setColumnMinimumWidth(c, minimumColumnWidth);
        }
        int index = 0;
        // Goes through all presets once per category, so tiles_ is ordered by category first and
        // by preset within it.
        for (NiltCanvasPreset preset : allCases<NiltCanvasPreset>()) {
            if (nilt::category(preset) != category)
                continue;
            auto* tile = new NiltNewCanvasPresetTile(preset, section);
            // The preset is captured by value, as the loop variable is gone by the time of a
            // click. refresh() then moves the selection mark and shows whatever else select()
            // changed in the draft.
            connect(tile, &QAbstractButton::clicked, this, [this, preset] {
                draft_.select(preset);
                refresh();
            });
            tiles_.push_back(tile);
            // Fills row by row: the fifth tile, index 4, goes to row 1, column 1.
            grid->addWidget(tile, index / gridColumns, index % gridColumns);
            ++index;
        }
        // Empty cells hold a blank of the column's width, so the spacing
        // between columns is the same in every section.
        for (; index % gridColumns != 0; ++index) {
            auto* blank = new QWidget(section);
            blank->setMinimumWidth(minimumColumnWidth);
            grid->addWidget(blank, index / gridColumns, index % gridColumns);
        }
        column->addLayout(grid);
        sections->addWidget(section);
    }
    sections->addStretch(1);
    scroll->setWidget(content);
    return scroll;
}

// The pointer to member says which of the draft's numbers the field edits, so width and height
// share this code. The row must already have its layout, because the finished box is added to it
// here.
QLineEdit* NiltNewCanvasSheet::makeDimensionField(const QString& titleKey, double NiltCanvasDraft::*value, QWidget* row)
{
    auto* box = new QWidget(row);
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    line->addWidget(new QLabel(L10n::string(titleKey), box));
    auto* field = new QLineEdit(box);
    field->setFixedWidth(82);
    field->setAccessibleName(L10n::string(titleKey));
    line->addWidget(field);
    // Every number typed goes into the draft at once, so Create never misses
    // an edit; finishing the edit shows the value formatted again.
    connect(field, &QLineEdit::textEdited, this, [this, field, value] {
        // textEdited fires for the user's typing but not for setText(), so a field written by
        // refresh() does not come back here.
        bool ok = false;
        const double typed = QLocale().toDouble(field->text().trimmed(), &ok);
        // Text that is not a number in the user's locale, such as an emptied field, leaves the
        // draft at its last good value.
        if (ok)
            draft_.*value = typed;
        // Not the full refresh(): that rewrites a field whose text does not parse, so clearing the
        // field to type a new number would bring the old one straight back.
        refreshSummary();
    });
    connect(field, &QLineEdit::editingFinished, this, [this, field, value] { commitDimensionField(field, value); });
    row->layout()->addWidget(box);
    return field;
}

QWidget* NiltNewCanvasSheet::makeSettingsRow()
{
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);

    widthField_ = makeDimensionField(u"nilt.newCanvas.width"_s, &NiltCanvasDraft::width, row);
    widthField_->setObjectName(u"nilt-new-canvas-width"_s);
    heightField_ = makeDimensionField(u"nilt.newCanvas.height"_s, &NiltCanvasDraft::height, row);
    heightField_->setObjectName(u"nilt-new-canvas-height"_s);

    auto* background = new QWidget(row);
    background->setFixedWidth(150);
    auto* backgroundLine = new QHBoxLayout(background);
    backgroundLine->setContentsMargins(0, 0, 0, 0);
    backgroundLine->setSpacing(6);
    backgroundLine->addWidget(new QLabel(L10n::string(u"nilt.newCanvas.background"_s), background));
    backgroundPicker_ = new QComboBox(background);
    backgroundPicker_->setObjectName(u"nilt-new-canvas-background"_s);
    backgroundPicker_->setAccessibleName(L10n::string(u"nilt.newCanvas.background"_s));
    // Items are added in the order of allCases(), and the handler below turns an index back into a
    // choice by that same order.
    for (NiltCanvasBackground choice : allCases<NiltCanvasBackground>())
        backgroundPicker_->addItem(title(choice), toString(choice));
    // activated fires when the user picks an item, not when refresh() sets the index, so the two
    // do not call each other in a loop.
    connect(backgroundPicker_, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < int(caseCount<NiltCanvasBackground>()))
            draft_.background = allCases<NiltCanvasBackground>()[size_t(index)];
        refresh();
    });
    backgroundLine->addWidget(backgroundPicker_, 1);
    line->addWidget(background);

    // The stepper: a label naming the scale with its two arrows right after
    // it, 118 wide in all; the room left over stays at the end, so the
    // arrows read as belonging to the label.
    auto* stepper = new QWidget(row);
    stepper->setObjectName(u"nilt-new-canvas-export-scale"_s);
    stepper->setFixedWidth(118);
    auto* stepperLine = new QHBoxLayout(stepper);
    stepperLine->setContentsMargins(0, 0, 0, 0);
    stepperLine->setSpacing(4);
    exportScaleLabel_ = new QLabel(stepper);
    exportScaleLabel_->setObjectName(u"nilt-new-canvas-export-scale-label"_s);
    stepperLine->addWidget(exportScaleLabel_);
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    increment_ = new QToolButton(stepper);
    increment_->setObjectName(u"nilt-new-canvas-export-scale-increment"_s);
    increment_->setArrowType(Qt::UpArrow);
    increment_->setFixedSize(18, 12);
    decrement_ = new QToolButton(stepper);
    decrement_->setObjectName(u"nilt-new-canvas-export-scale-decrement"_s);
    decrement_->setArrowType(Qt::DownArrow);
    decrement_->setFixedSize(18, 12);
    arrows->addWidget(increment_);
    arrows->addWidget(decrement_);
    stepperLine->addLayout(arrows);
    stepperLine->addStretch(1);
    connect(increment_, &QToolButton::clicked, this, [this] {
        // Steps from the clamped scale and stops at 3: 2 goes to 3, and 3 stays.
        draft_.exportScale = std::min<qint64>(draft_.clampedExportScale() + 1, 3);
        refresh();
    });
    connect(decrement_, &QToolButton::clicked, this, [this] {
        // The counterpart at the low end: 2 goes to 1, and 1 stays.
        draft_.exportScale = std::max<qint64>(draft_.clampedExportScale() - 1, 1);
        refresh();
    });
    line->addWidget(stepper);
    line->addStretch(1);
    return row;
}

QWidget* NiltNewCanvasSheet::makeFooter()
{
    auto* footer = new QWidget(this);
    auto* line = new QHBoxLayout(footer);
    line->setContentsMargins(0, 0, 0, 0);
    // Starts empty; the constructor's refresh() gives it its text.
    gridSummary_ = secondaryLabel(QString(), textStyleFont(ControlTextStyle::caption), footer);
    gridSummary_->setObjectName(u"nilt-new-canvas-grid-summary"_s);
    line->addWidget(gridSummary_);
    line->addStretch(1);
    cancel_ = new QPushButton(L10n::string(u"imageEditor.action.cancel"_s), footer);
    cancel_->setObjectName(u"nilt-new-canvas-cancel"_s);
    // Push buttons in a dialog are auto-default, so with the focus on Cancel the Return key would
    // press it. With this off, Create remains the default button.
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, &NiltNewCanvasSheet::cancel);
    line->addWidget(cancel_);
    create_ = new QPushButton(L10n::string(u"nilt.newCanvas.create"_s), footer);
    create_->setObjectName(u"nilt-new-canvas-create"_s);
    create_->setDefault(true);
    connect(create_, &QPushButton::clicked, this, &NiltNewCanvasSheet::create);
    line->addWidget(create_);
    return footer;
}

// Runs when the user presses Return in a field or leaves it. Text that does not parse is replaced
// by the draft's value, so no field is left showing something the draft does not hold.
void NiltNewCanvasSheet::commitDimensionField(QLineEdit* field, double NiltCanvasDraft::*value)
{
    bool ok = false;
    const double typed = QLocale().toDouble(field->text().trimmed(), &ok);
    if (ok)
        draft_.*value = typed;
    // Written here and not left to refresh(), which skips a field that already parses to the
    // draft's value: 01920 would stay as typed.
    field->setText(dimensionText(draft_.*value));
    refresh();
}

// Writes the whole draft into the widgets. Code that changes the draft calls this afterwards, and
// it can be called again at no harm because it sets values without triggering the handlers that
// edit the draft.
void NiltNewCanvasSheet::refresh()
{
    for (NiltNewCanvasPresetTile* tile : tiles_)
        tile->setSelectedTile(tile->preset() == draft_.selectedPreset);
    // A field is written only when it does not already show the draft's
    // value, so text being typed that parses to it is left alone.
    for (auto [field, value] : {std::pair{widthField_, draft_.width}, std::pair{heightField_, draft_.height}}) {
        bool ok = false;
        const double shown = QLocale().toDouble(field->text().trimmed(), &ok);
        // The fields start out empty, which does not parse, so the first refresh fills them both.
        if (!ok || shown != value)
            field->setText(dimensionText(value));
    }
    // Uses the enum's value as the item's index, so the backgrounds must be numbered from 0 in the
    // order in which allCases() lists them.
    backgroundPicker_->setCurrentIndex(int(std::to_underlying(draft_.background)));
    exportScaleLabel_->setText(L10n::format(u"nilt.newCanvas.exportScale"_s, draft_.clampedExportScale()));
    // The arrows are switched off at the ends of the range from 1 to 3, the same limits their
    // handlers apply.
    increment_->setEnabled(draft_.clampedExportScale() < 3);
    decrement_->setEnabled(draft_.clampedExportScale() > 1);
    refreshSummary();
}

// The margin is looked up by the selected preset and not by the typed width or height. Kept apart
// from refresh() so that typing can update this line without touching the fields.
void NiltNewCanvasSheet::refreshSummary()
{
    gridSummary_->setText(L10n::format(u"nilt.newCanvas.gridSummary"_s, wholeNumber(NiltCanvasDraft::gridSpacing),
                                       wholeNumber(suggestedMargin(draft_.selectedPreset))));
}

// Returns null when no tile was made for the preset.
NiltNewCanvasPresetTile* NiltNewCanvasSheet::tile(NiltCanvasPreset preset) const
{
    for (NiltNewCanvasPresetTile* candidate : tiles_) {
        if (candidate->preset() == preset)
            return candidate;
    }
    return nullptr;
}

void NiltNewCanvasSheet::create()
{
    // The command that showed the sheet has already asked about unsaved
    // changes; asking again on Create would put the question twice.
    if (viewModel_)
        viewModel_->createCanvas(draft_);
    // Closes the sheet whether or not there was a view model to create the canvas in. It also
    // sends finished, on which the binding below clears its flag.
    accept();
}

// Named with its class on purpose: a plain reject() would call the override below, which calls
// cancel() again without end.
void NiltNewCanvasSheet::cancel() { QDialog::reject(); }

// Qt calls this for the Escape key and for closing the window, so both take the same path as the
// Cancel button.
void NiltNewCanvasSheet::reject() { cancel(); }

// The sheet attaches to the top-level window that holds the parent, or to none when the parent is
// null. open() returns at once, so the caller gets the sheet while it is still showing.
NiltNewCanvasSheet* NiltNewCanvasSheet::present(QWidget* parent, ImageEditorViewModel& viewModel)
{
    auto* sheet = new NiltNewCanvasSheet(viewModel, parent ? parent->window() : nullptr);
    // The sheet deletes itself once closed, so a caller that keeps the pointer has to notice that,
    // as the binding does with a QPointer.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

QObject* NiltNewCanvasSheet::bindToFlag(QWidget* host, ImageEditorViewModel& viewModel)
{
    // Owns the subscription and remembers the sheet it shows.
    class Binding : public QObject {
    public:
        // Made a child of the host, so it is destroyed with it. The delayed call below names this
        // object as its context, and Qt drops the call if the object is gone by then.
        Binding(QWidget* host, ImageEditorViewModel& viewModel) : QObject(host), host_(host), viewModel_(&viewModel)
        {
            subscription_ = viewModel.documentLevel.isNewCanvasSheetPresented.subscribe([this](const bool& shown) {
                // Told before the value is stored: act on a later turn.
                QTimer::singleShot(0, this, [this, shown] { follow(shown); });
            });
        }

    private:
        void follow(bool shown)
        {
            // The call comes a turn after the change, by which time the host or the view model may
            // have been destroyed.
            if (!viewModel_ || !host_)
                return;
            // Reads the flag again because it may have been cleared since: set and cleared within
            // one turn, it opens nothing. The check on sheet_ prevents a second sheet while one
            // exists.
            if (shown && viewModel_->documentLevel.isNewCanvasSheetPresented.get() && !sheet_) {
                sheet_ = present(host_, *viewModel_);
                // finished is sent for Create and Cancel alike, so either way the flag is cleared
                // and can be set again to open a new sheet.
                connect(sheet_, &QDialog::finished, this, [this] {
                    // When the sheet was closed by clearing the flag, there is nothing left to
                    // write.
                    if (viewModel_ && viewModel_->documentLevel.isNewCanvasSheetPresented.get())
                        viewModel_->documentLevel.isNewCanvasSheetPresented = false;
                });
            } else if (!shown && sheet_ && sheet_->isVisible()) {
                // Reached when the flag is cleared from elsewhere while the sheet is up. After the
                // sheet's own closing clears the flag, the visibility check above stops a second
                // cancel.
                sheet_->cancel();
            }
        }

        // These pointers become null when their objects are destroyed. For the sheet, which
        // deletes itself on closing, that is what lets the next one open.
        QPointer<QWidget> host_;
        QPointer<ImageEditorViewModel> viewModel_;
        QPointer<NiltNewCanvasSheet> sheet_;
        PublishedSubscription subscription_;
    };
    // The host owns the result, so the caller need not delete it.
    return new Binding(host, viewModel);
}

} // namespace nilt
