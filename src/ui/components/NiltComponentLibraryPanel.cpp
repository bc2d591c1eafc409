/*
 * Builds the sidebar panel from which components are inserted, themed and linked as instances. The
 * constructor lays out the theme picker, the command buttons and the grids of tiles, then
 * refresh() sets what depends on the view model: the shown theme, which buttons are enabled, and
 * which tiles are highlighted. It runs again on each change the model announces and on each
 * resize. A tile sends a click back to the panel's insertByClick, while a drag only carries the
 * kind's name and leaves the insertion to whoever takes the drop.
 */
#include "ui/components/NiltComponentLibraryPanel.h"

#include "components/NiltComponentInsertion.h"
#include "components/NiltComponentInstances.h"
#include "components/NiltComponentThemeSnapshots.h"
#include "components/NiltComponentTheming.h"
#include "components/NiltThemeTokenOperations.h"
#include "document/components/NiltComponentKind.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorSelectedComponentBounds.h"
#include "panels/NiltComponentLibraryCursorPolicy.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "platform/PainterRowBands.h"
#include "ui/components/NiltComponentThumbnail.h"
#include "ui/controls/AccessibleInterfaces.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/EditorDivider.h"
#include "ui/workspace/EditorFonts.h"
#include "ui/workspace/NiltFilePanelStart.h"
#include "workspace/ImageEditorTheme.h"

#include <QApplication>
#include <QDrag>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QPushButton>
#include <QVBoxLayout>

namespace nilt {

namespace {

using Kind = NiltComponentKind;

// White and opacity run from 0 to 1. As an example, 0.92 is about 235 of 255 and 0.38 about 97,
// the same greys that the theme picker's style sheet writes as numbers.
QColor grey(double white, double opacity = 1.0)
{
    return QColor::fromRgbF(float(white), float(white), float(white), float(opacity));
}
QColor highlightBlue(double opacity = 1.0) { return QColor::fromRgbF(0.25f, 0.48f, 0.78f, float(opacity)); }

// Only the WindowText role is changed, which is the one a QLabel draws its plain text with; the
// rest of the palette stays inherited.
QLabel* label(const QString& text, int points, QFont::Weight weight, double white, QWidget* parent)
{
    auto* result = new QLabel(text, parent);
    result->setFont(editorSystemFont(points, weight));
    QPalette palette = result->palette();
    palette.setColor(QPalette::WindowText, grey(white));
    result->setPalette(palette);
    return result;
}

// Word wrap lets the text grow downwards in a narrow sidebar, where a single line would force a
// wider panel.
QLabel* wrappingLabel(const QString& text, int points, QFont::Weight weight, QWidget* parent)
{
    QLabel* result = label(text, points, weight, 0.68, parent);
    result->setWordWrap(true);
    return result;
}

QWidget* divider(QWidget* parent) { return new EditorDivider(Qt::Horizontal, grey(0.38), parent); }

// The final stretch takes up the spare width, so both widgets keep their own size at the left. The
// row has no parent yet; addLayout in the caller hands it to the column, which then owns it.
QHBoxLayout* pair(QWidget* first, QWidget* second)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(first, 0, Qt::AlignVCenter);
    row->addWidget(second, 0, Qt::AlignVCenter);
    row->addStretch(1);
    return row;
}

// The policy picks the cursor for the event; this only says which widget it is set on.
void setArrowCursor(QWidget* widget)
{
    NiltComponentLibraryCursorPolicy::apply(NiltComponentLibraryCursorEvent::pointerEntered,
                                            [widget](const QCursor& cursor) { widget->setCursor(cursor); });
}

} // namespace

std::unique_ptr<QMimeData> componentDragMimeData(NiltComponentKind kind)
{
    auto data = std::make_unique<QMimeData>();
    // The kind travels as plain text under its raw name, not its translated title, so a drop
    // target can turn it back into a kind whatever the language.
    data->setText(toString(kind));
    return data;
}

// A tile read as a button that inserts its kind, selected while its kind is
// the selected layer's component kind.
class TileAccessible;

// One kind of the library: its impression in the current tokens and its
// title. A click inserts it; a drag carries its raw name to the canvas.
class NiltComponentLibraryTile : public QWidget {
    Q_OBJECT
public:
    // The panel and the view model are kept as references and must outlive the tile. For the panel
    // this follows from ownership, as the tile sits inside its content.
    NiltComponentLibraryTile(NiltComponentLibraryPanel& panel, ImageEditorViewModel& viewModel, Kind kind,
                             QWidget* parent)
        : QWidget(parent),
          panel_(panel),
          viewModel_(viewModel),
          kind_(kind)
    {
        installAccessibleInterface<NiltComponentLibraryTile, TileAccessible>();
        // Built from the raw kind name, so the object name does not change with the language,
        // unlike the accessible name below.
        setObjectName(QStringLiteral("nilt-component-library-item-") + toString(kind));
        setFocusPolicy(Qt::NoFocus);
        // Two tiles of 72 with the grid's gap of 8 and the column's margins of 12 on each side
        // need a panel at least 72 + 8 + 72 + 24 = 176 wide.
        setMinimumSize(72, 78);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setToolTip(L10n::string(QStringLiteral("nilt.componentLibrary.dragOrInsert")));
        setAccessibleName(title());
        setCursor(Qt::ArrowCursor);
    }

    [[nodiscard]] Kind kind() const { return kind_; }
    // The default accessibility action: the same insertion as a click.
    void press() { panel_.insertByClick(kind_); }
    // Tells screen readers when the tile becomes or stops being selected.
    void noteHighlight()
    {
        // refresh() calls this for each tile on each model change, so the state is compared with
        // the one last noted and an event goes out only when it flips.
        const bool highlighted = isHighlighted();
        if (highlighted == wasHighlighted_)
            return;
        // Noted even when no screen reader is active, so that one started later hears only of
        // changes from then on and not of an old one.
        wasHighlighted_ = highlighted;
        if (QAccessible::isActive()) {
            QAccessible::State changed;
            // The event names which flag changed, not its new value; the reader then gets that
            // from TileAccessible::state().
            changed.selected = true;
            QAccessibleStateChangeEvent event(this, changed);
            QAccessible::updateAccessibility(&event);
        }
    }
    // Worked out from the view model on each call, so painting and accessibility follow the
    // selection itself and not the remembered wasHighlighted_.
    [[nodiscard]] bool isHighlighted() const { return selectedComponentKind(viewModel_) == kind_; }
    [[nodiscard]] QSize sizeHint() const override { return {88, 78}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool highlighted = isHighlighted();
        // The inset leaves room for the outer half of the border, which would be cut off at the
        // widget's edge: a pen 1.5 wide reaches 0.75 beyond the box. A tile of 88 by 78 gets a box
        // of 85 by 75.
        const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        // The callback ignores the band it is given and draws the whole tile shape, so it must
        // draw the same thing each time it is run.
        paintRoundedInRowBands(painter, QRectF(rect()), 8, 6, [&](const RoundedRowBand&) {
            // Drawn before the box, so that the fill and the border lie on top of the glow's inner
            // half.
            if (highlighted) {
                // A soft glow in place of the shadow.
                painter.setPen(QPen(highlightBlue(0.24), 3));
                painter.setBrush(Qt::NoBrush);
                painter.drawRoundedRect(box.adjusted(-1, -1, 1, 1), 8, 8);
            }
            painter.setBrush(highlighted ? highlightBlue(0.22) : grey(0.29));
            painter.setPen(highlighted ? QPen(highlightBlue(0.92), 1.5) : QPen(grey(0.38), 1));
            painter.drawRoundedRect(box, 7, 7);
        });
        const QRectF content = box.adjusted(7, 7, -7, -7);
        paintComponentThumbnail(painter, QRectF(content.left(), content.top(), content.width(), 38), kind_,
                                currentNiltThemeTokens(viewModel_));
        painter.setPen(grey(0.92));
        painter.setFont(editorSystemFont(11, QFont::Medium));
        // The title gets what is left under the thumbnail of 38 and a gap of 6, hence the 44 taken
        // off. With a tile 78 high the box is 75 and the content 61, which leaves 17 for one line
        // of text. A change to the thumbnail's height has to be made in all three places.
        const QRectF titleRect(content.left(), content.top() + 38 + 6, content.width(),
                               content.bottom() - content.top() - 44);
        // A title too long for the tile ends in an ellipsis and does not run on into a second
        // line.
        painter.drawText(titleRect, Qt::AlignHCenter | Qt::AlignTop,
                         painter.fontMetrics().elidedText(title(), Qt::ElideRight, int(titleRect.width())));
    }

    void enterEvent(QEnterEvent*) override { setArrowCursor(this); }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            pressPoint_ = event->position().toPoint();
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        // Without a pending left press there is nothing to drag: the press began elsewhere, or its
        // drag has already started.
        if (!pressPoint_ || !(event->buttons() & Qt::LeftButton))
            return;
        // Small movements still count as a click. With a start distance of 10, a move of 6 across
        // and 3 down is 9 and does nothing yet, while 6 across and 4 down starts the drag.
        if ((event->position().toPoint() - *pressPoint_).manhattanLength() < QApplication::startDragDistance())
            return;
        // Cleared before the drag starts, because exec runs its own event loop: a release that
        // still arrives must not insert the component as a click as well, and a further move must
        // not start a second drag.
        pressPoint_.reset();
        startDrag();
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Worked out before the press is forgotten. Letting go outside the tile cancels the click,
        // as with an ordinary button.
        const bool isClick =
            pressPoint_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
        // The release of another button ends the pending press too.
        pressPoint_.reset();
        if (isClick)
            panel_.insertByClick(kind_);
    }

private:
    QString title() const { return L10n::string(QStringLiteral("nilt.componentPreview.") + toString(kind_)); }

    void startDrag()
    {
        NiltComponentLibraryCursorPolicy::apply(NiltComponentLibraryCursorEvent::dragBegan,
                                                [this](const QCursor& cursor) { setCursor(cursor); });
        // Not deleted here: Qt disposes of the drag object itself once the drag is over.
        auto* drag = new QDrag(this);
        // The drag takes ownership of the mime data, which is why the unique_ptr gives it up.
        drag->setMimeData(componentDragMimeData(kind_).release());
        // The preview is made at the size in which the component is displayed, so it shows how
        // much room the drop will take.
        const QSizeF size = componentDisplaySize(viewModel_, kind_);
        const QPixmap preview =
            componentDragPreviewPixmap(kind_, currentNiltThemeTokens(viewModel_), size, devicePixelRatioF());
        drag->setPixmap(preview);
        // The pointer holds the preview by its middle: a component of 120 by 40 is held at 60, 20.
        drag->setHotSpot(QPoint(int(size.width() / 2), int(size.height() / 2)));
        // Blocks until the drop or the cancellation. The outcome is not used, since inserting is
        // up to the drop target.
        drag->exec(Qt::CopyAction);
    }

    NiltComponentLibraryPanel& panel_;
    ImageEditorViewModel& viewModel_;
    Kind kind_;
    // Where the left button went down, in the tile's coordinates; set only while that press may
    // still become a click or a drag.
    std::optional<QPoint> pressPoint_;
    // The highlight last noted by noteHighlight, which may lag behind isHighlighted() until the
    // next refresh.
    bool wasHighlighted_ = false;
};

class TileAccessible : public QAccessibleWidget {
public:
    explicit TileAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Button) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        // Read from the tile when asked, so the answer is right even between two refreshes.
        state.selected = tile().isHighlighted();
        return state;
    }
    // Press is the only action offered. The list replaces the one of the base class, so no focus
    // action appears for a tile that takes no focus.
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction())
            tile().press();
    }

private:
    // The cast holds because the tile's constructor installs this interface for
    // NiltComponentLibraryTile alone.
    NiltComponentLibraryTile& tile() const { return *static_cast<NiltComponentLibraryTile*>(widget()); }
};

NiltComponentLibraryPanel::NiltComponentLibraryPanel(ImageEditorViewModel& viewModel, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel)
{
    setObjectName(QStringLiteral("nilt-component-library-panel"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("nilt-component-library"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both bars hidden the content still scrolls with the wheel or trackpad.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Makes the content follow the width of the scroll area; without it the labels would not wrap
    // to the sidebar and the tiles would not stretch with it.
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setCursor(Qt::ArrowCursor);
    outer->addWidget(scroll);

    // Created without a parent; setWidget at the end hands it to the scroll area, once its layout
    // is filled.
    content_ = new QWidget;
    content_->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    auto* headerIcon = new QLabel(content_);
    headerIcon->setPixmap(niltSymbolPixmap(u"square.grid.2x2", QSize(12, 12), grey(0.92), devicePixelRatioF()));
    header->addWidget(headerIcon);
    header->addWidget(
        label(L10n::string(QStringLiteral("nilt.componentLibrary.title")), 12, QFont::DemiBold, 0.92, content_));
    header->addStretch(1);
    column->addLayout(header);
    column->addWidget(
        wrappingLabel(L10n::string(QStringLiteral("nilt.componentLibrary.subtitle")), 11, QFont::Normal, content_));

    themePicker_ = new QPushButton(content_);
    themePicker_->setObjectName(QStringLiteral("nilt-component-theme-picker"));
    themePicker_->setFocusPolicy(Qt::NoFocus);
    // A long library title is cut short rather than widening the sidebar.
    themePicker_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    themePicker_->setMinimumHeight(28);
    themePicker_->setAccessibleName(L10n::string(QStringLiteral("nilt.theme.picker")));
    themePicker_->setFont(editorSystemFont(11, QFont::DemiBold));
    themePicker_->setStyleSheet(QStringLiteral(
        "QPushButton { color: rgb(235,235,235); background: rgba(28,28,28,174); border: 1px solid rgba(97,97,97,230);"
        " border-radius: 5px; padding: 0 8px; text-align: left; }"
        " QPushButton::menu-indicator { subcontrol-position: right center; subcontrol-origin: padding; right: 8px; }"));
    auto* menu = new QMenu(themePicker_);
    for (NiltComponentTheme theme : allCases<NiltComponentTheme>()) {
        QAction* action = menu->addAction(libraryTitle(theme));
        action->setObjectName(QStringLiteral("nilt-component-theme-") + toString(theme));
        // Only the model is told of the choice. The picker's own text follows in refresh(), the
        // same way as when the theme changes by other means.
        connect(action, &QAction::triggered, this, [this, theme] { selectNiltComponentTheme(viewModel_, theme); });
    }
    themePicker_->setMenu(menu);
    column->addWidget(themePicker_);

    // Left empty here and filled by refresh() with the text for the current theme's source.
    attribution_ = wrappingLabel(QString(), 10, QFont::Normal, content_);
    attribution_->setObjectName(QStringLiteral("nilt-component-theme-attribution"));
    column->addWidget(attribution_);

    QAbstractButton* copy = addButton("nilt.theme.copyTokens", "nilt-component-theme-copy-tokens", copyNiltThemeTokens);
    // Passed without an action because exporting and importing need a file dialog first, which the
    // panel itself opens. Neither button is kept in a member, as refresh() never changes whether
    // they are enabled.
    auto* exportButton = addButton("nilt.theme.exportTokens", "nilt-component-theme-export-tokens", nullptr);
    connect(exportButton, &QAbstractButton::clicked, this, &NiltComponentLibraryPanel::presentExportPanel);
    column->addLayout(pair(copy, exportButton));
    auto* importButton = addButton("nilt.theme.importTokens", "nilt-component-theme-import-tokens", nullptr);
    connect(importButton, &QAbstractButton::clicked, this, &NiltComponentLibraryPanel::presentImportPanel);
    clearTokens_ = addButton("nilt.theme.clearTokens", "nilt-component-theme-clear-tokens", clearLocalNiltThemeTokens);
    column->addLayout(pair(importButton, clearTokens_));
    refreshTokens_ =
        addButton("nilt.theme.refreshTokens", "nilt-component-theme-refresh-tokens", refreshComponentTokens);
    column->addWidget(refreshTokens_, 0, Qt::AlignLeft);
    apply_ = addButton("nilt.theme.apply", "nilt-component-theme-apply", applyThemeToSelectedComponent);
    keepLocal_ =
        addButton("nilt.theme.keepLocal", "nilt-component-theme-keep-local", toggleThemeOverrideOfSelectedLayers);
    column->addLayout(pair(apply_, keepLocal_));
    column->addWidget(addButton("nilt.themeSample.insert", "nilt-component-theme-sample-insert", insertThemeSample), 0,
                      Qt::AlignLeft);
    column->addWidget(divider(content_));
    column->addWidget(label(L10n::string(QStringLiteral("nilt.instance.title")), 11, QFont::DemiBold, 0.68, content_));
    makeMaster_ =
        addButton("nilt.instance.makeMaster", "nilt-component-instance-make-master", makeSelectedComponentMaster);
    link_ = addButton("nilt.instance.link", "nilt-component-instance-link", linkSelectedComponentsToMaster);
    column->addLayout(pair(makeMaster_, link_));
    sync_ = addButton("nilt.instance.sync", "nilt-component-instance-sync", syncComponentInstances);
    detach_ = addButton("nilt.instance.detach", "nilt-component-instance-detach", detachSelectedComponentInstances);
    column->addLayout(pair(sync_, detach_));

    struct Section {
        const char* headingKey;
        std::vector<Kind> kinds;
    };
    // The order here is the order on screen, and a kind appears in the library only if it is
    // listed. A section without a heading key shows its tiles directly under the divider.
    const std::vector<Section> sections{
        {nullptr, {Kind::button, Kind::secondaryButton, Kind::ghostButton, Kind::iconButton}},
        {"nilt.componentLibrary.formSection", {Kind::input, Kind::searchInput, Kind::textArea, Kind::selectInput}},
        {"nilt.componentLibrary.contentSection", {Kind::carouselCard, Kind::emptyState}},
        {"nilt.componentLibrary.navigationSection",
         {Kind::listRow, Kind::topNavigation, Kind::sideNavigation, Kind::tabBar}},
        {"nilt.componentLibrary.selectionSection", {Kind::toggle, Kind::checkbox, Kind::tag, Kind::badge}},
        {"nilt.componentLibrary.foundationSection", {Kind::card, Kind::image, Kind::avatar, Kind::icon}},
    };
    for (const Section& section : sections) {
        if (section.headingKey)
            column->addWidget(
                label(L10n::string(QString::fromLatin1(section.headingKey)), 11, QFont::DemiBold, 0.68, content_));
        column->addWidget(makeGrid(section.kinds));
    }
    column->addWidget(divider(content_));
    column->addWidget(
        wrappingLabel(L10n::string(QStringLiteral("nilt.componentLibrary.nextStep")), 11, QFont::Medium, content_));
    // Takes up the spare height, so that in a tall panel the rows stay together at the top.
    column->addStretch(1);
    scroll->setWidget(content_);

    // No matter which group of the model changed, the whole panel is refreshed.
    connect(&viewModel_, &ObservableObject::groupsChanged, this, [this] { refresh(); });
    // Has to come after everything above: refresh() uses the picker, the attribution, the stored
    // buttons and the tiles without checking them for null.
    refresh();
}

// Makes a text button whose click runs a plain function on the view model; with nullptr the caller
// connects the click itself. The button belongs to the content widget, so the returned pointer is
// for laying out and enabling, not for deleting.
QAbstractButton* NiltComponentLibraryPanel::addButton(const char* titleKey, const char* identifier,
                                                      void (*action)(ImageEditorViewModel&))
{
    auto* button = new EditorButtonSurface(EditorTextButtonStyle{}, content_);
    button->setObjectName(QString::fromLatin1(identifier));
    button->setText(L10n::string(QString::fromLatin1(titleKey)));
    button->setFont(editorSystemFont(11));
    button->setFocusPolicy(Qt::NoFocus);
    if (action)
        connect(button, &QAbstractButton::clicked, this, [this, action] { action(viewModel_); });
    return button;
}

QWidget* NiltComponentLibraryPanel::makeGrid(const std::vector<NiltComponentKind>& kinds)
{
    auto* grid = new QWidget(content_);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(8);
    layout->setVerticalSpacing(8);
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        auto* tile = new NiltComponentLibraryTile(*this, viewModel_, kinds[i], grid);
        // The grid owns the tile; tiles_ only lists it so that refresh() can reach the tiles of
        // all the sections.
        tiles_.push_back(tile);
        // Fills two columns row by row: the tile at index 3 goes to row 1, column 1. An odd number
        // leaves the last cell empty.
        layout->addWidget(tile, int(i / 2), int(i % 2));
    }
    // Equal stretch keeps both columns the same width as the panel grows.
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    return grid;
}

void NiltComponentLibraryPanel::insertByClick(NiltComponentKind kind)
{
    // Sets the cursor of the panel, not of the tile that was clicked; the tile has a cursor of its
    // own.
    const auto arrow = [this](const QCursor& cursor) { setCursor(cursor); };
    NiltComponentLibraryCursorPolicy::apply(NiltComponentLibraryCursorEvent::componentSelected, arrow);
    insertComponent(viewModel_, kind);
    // Applied a second time after the insertion, so that the policy has the last word even if
    // inserting changed the panel's cursor.
    NiltComponentLibraryCursorPolicy::apply(NiltComponentLibraryCursorEvent::componentSelected, arrow);
}

void NiltComponentLibraryPanel::refresh()
{
    const NiltComponentTheme theme = viewModel_.workspace.niltComponentTheme.get();
    const QString themeTitle = libraryTitle(theme);
    // The column's margins take 24 and a further 40 is kept clear of the text. A panel 240 wide
    // leaves 176; one only 80 wide would leave 16 and is raised to 40, so there is always some
    // room for the title.
    const int room = std::max(width() - 24 - 40, 40);
    const QString shown = themePicker_->fontMetrics().elidedText(themeTitle, Qt::ElideRight, room);
    // Compared with the text already shown, so that the many refreshes which do not touch the
    // theme leave the button alone.
    if (themePicker_->text() != shown)
        themePicker_->setText(shown);
    // The full title stays available in the tooltip and to screen readers when the visible one is
    // cut short.
    themePicker_->setToolTip(themeTitle);
    themePicker_->setAccessibleDescription(themeTitle);
    attribution_->setText(attribution(librarySource(theme)));
    clearTokens_->setEnabled(hasLocalNiltThemeTokens(viewModel_));
    refreshTokens_->setEnabled(canRefreshComponentTokens(viewModel_));
    apply_->setEnabled(canApplyThemeToSelectedComponent(viewModel_));
    keepLocal_->setEnabled(hasSelectedComponentChildLayer(viewModel_));
    makeMaster_->setEnabled(canMakeComponentMaster(viewModel_));
    link_->setEnabled(canLinkComponentInstances(viewModel_));
    sync_->setEnabled(canSyncComponentInstances(viewModel_));
    detach_->setEnabled(canDetachComponentInstances(viewModel_));
    for (NiltComponentLibraryTile* tile : tiles_) {
        tile->noteHighlight();
        // Repainted even when the highlight is the same, since the thumbnail is drawn with the
        // current theme tokens and those may have changed.
        tile->update();
    }
}

void NiltComponentLibraryPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The width decides how much of the theme's title fits, so the title has to be cut anew.
    refresh();
}

void NiltComponentLibraryPanel::presentExportPanel()
{
    auto* dialog = new QFileDialog(window(), L10n::string(QStringLiteral("nilt.theme.exportTokens")));
    dialog->setObjectName(QStringLiteral("nilt-component-theme-export-panel"));
    // The dialog deletes itself when closed, which suits open() at the end: that returns at once,
    // so there is no later point here at which to delete it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    startInDocumentFolder(*dialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(L10n::string(QStringLiteral("nilt.theme.tokenFileFilter")));
    // The suggested name is taken from the theme at opening time; the tokens are exported only
    // when a file has been chosen.
    dialog->selectFile(defaultTokenFileName(viewModel_.workspace.niltComponentTheme.get()));
    // Cancelling sends no fileSelected, so nothing is written and no status appears. With the
    // panel as the receiver, the connection ends if the panel is destroyed while the dialog is
    // open.
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) {
        if (!exportNiltThemeTokens(viewModel_, path))
            setStatus(viewModel_, "nilt.theme.status.tokensExportFailed");
    });
    dialog->open();
}

void NiltComponentLibraryPanel::presentImportPanel()
{
    auto* dialog = new QFileDialog(window(), L10n::string(QStringLiteral("nilt.theme.importTokens")));
    dialog->setObjectName(QStringLiteral("nilt-component-theme-import-panel"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    startInDocumentFolder(*dialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(L10n::string(QStringLiteral("nilt.theme.tokenFileFilter")));
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) {
        // Only a failure sets a status from here.
        if (!importNiltThemeTokens(viewModel_, path))
            setStatus(viewModel_, "nilt.theme.status.tokensImportFailed");
    });
    dialog->open();
}

} // namespace nilt

#include "NiltComponentLibraryPanel.moc"
