/*
 * Builds the left sidebar once and afterwards copies the editor's state into it through refresh().
 * Clicks do not restyle the buttons directly: they change the view model or the window's view
 * state, and refresh() then brings the tab buttons, the visible page, the tool rail, the colour
 * wells and the quick mask buttons into line. The quick mask pop-up is opened and closed there
 * too, from a flag in the view state. The tools page has to be built before the pop-up gets its
 * anchor and before the first refresh, because both use widgets that page creates.
 */
#include "ui/panels/sidebar/ImageEditorLeftSidebarContent.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/components/NiltLeftSidebarTab.h"
#include "panels/ImageEditorColorCommands.h"
#include "panels/ImageEditorLeftSidebarCommands.h"
#include "platform/L10n.h"
#include "selection/ImageEditorQuickMask.h"
#include "ui/components/NiltComponentLibraryPanel.h"
#include "ui/controls/ImageEditorColorWell.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/panels/sidebar/ImageEditorQuickMaskOptionsPopover.h"
#include "ui/panels/sidebar/ImageEditorToolRail.h"
#include "ui/panels/sidebar/ImageEditorToolRailAccessible.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/EditorDivider.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorTheme.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QAbstractButton>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace nilt {
namespace {

QWidget* sidebarDivider(QWidget* parent)
{
    return new EditorDivider(Qt::Horizontal, ImageEditorTheme::qColor(ImageEditorTheme::border(), 0.65), parent);
}

// The miniature of the default pair: a black square over a white one. The
// whole 18 × 18 box takes the click, also between the squares.
class DefaultColorsButton : public QAbstractButton {
public:
    explicit DefaultColorsButton(QWidget* parent) : QAbstractButton(parent)
    {
        // The button takes no keyboard focus, so a click on it leaves the focus where it was.
        setFocusPolicy(Qt::NoFocus);
        setFixedSize(18, 18);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The white square is drawn first and the black one over it. With the origin at 2 they
        // span 6.5 to 13.5 and 2.5 to 9.5 on both axes, so they overlap between 6.5 and 9.5. The
        // half-point offsets let a line one unit wide fill whole pixels at a scale of 1.
        const QPointF origin(2, 2);
        painter.setPen(QPen(QColor(142, 142, 147), 1));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(origin + QPointF(4.5, 4.5), QSizeF(7, 7)));
        painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.9), 1));
        painter.setBrush(Qt::black);
        painter.drawRect(QRectF(origin + QPointF(0.5, 0.5), QSizeF(7, 7)));
    }
};

EditorButtonSurface* iconButton(QWidget* parent, const QString& symbol, int side, bool isSelected = false)
{
    auto* button = new EditorButtonSurface(EditorIconButtonStyle{isSelected}, parent);
    button->setIcon(niltSymbolIcon(symbol, ImageEditorTheme::qColor(ImageEditorTheme::primaryText())));
    // The icon takes a little over half the button: a side of 30 gives 30 / 2 + 2 = 17, and a side
    // of 18 gives 11.
    button->setIconSize(QSize(side / 2 + 2, side / 2 + 2));
    button->setFixedSize(side, side);
    return button;
}

} // namespace

ImageEditorLeftSidebarContent::ImageEditorLeftSidebarContent(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent),
      editorView_(editorView)
{
    setObjectName(QStringLiteral("nilt-left-sidebar-content"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* tabBar = new QWidget(this);
    tabBar->setObjectName(QStringLiteral("nilt-left-sidebar-tab-bar"));
    auto* tabRow = new QHBoxLayout(tabBar);
    tabRow->setContentsMargins(6, 6, 6, 6);
    tabRow->setSpacing(6);
    // The buttons are stored in the order of allCases, and refresh() casts a button's index back
    // to a tab. The enum's values must therefore run from 0 in this same order, or the wrong
    // button is marked as selected.
    for (NiltLeftSidebarTab tab : allCases<NiltLeftSidebarTab>()) {
        EditorButtonSurface* button = iconButton(tabBar, systemImage(tab), 30);
        button->setObjectName(QStringLiteral("nilt-left-sidebar-tab-") + toString(tab));
        button->setToolTip(title(tab));
        button->setAccessibleName(title(tab));
        connect(button, &QAbstractButton::clicked, this, [this, tab] {
            // The marquee shape menu and the hovered tool are cleared before the tab changes, so
            // neither stays set when the tools page is left.
            editorView_.updateState([](ImageEditorViewState& state) {
                state.isMarqueeShapeMenuPresented = false;
                state.hoveredTool.reset();
            });
            selectLeftSidebarTab(editorView_.viewModel(), tab);
        });
        tabButtons_.push_back(button);
        tabRow->addWidget(button);
    }
    tabRow->addStretch(1);
    column->addWidget(tabBar);
    column->addWidget(sidebarDivider(this));

    pages_ = new QStackedWidget(this);
    // The order of the pages matters: refresh() shows index 0 for the tools tab and index 1 for
    // any other tab.
    pages_->addWidget(makeToolsTab());
    pages_->addWidget(new NiltComponentLibraryPanel(editorView_.viewModel(), pages_));
    column->addWidget(pages_, 1);

    popover_ = new ImageEditorQuickMaskOptionsPopover(editorView_, this);
    // quickMaskOptionsButton_ is set while makeToolsTab() runs, so the anchor can be given only
    // after the pages are built.
    popover_->setAnchor(quickMaskOptionsButton_);
    popover_->hide();
    refresh();
}

QWidget* ImageEditorLeftSidebarContent::makeToolsTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("nilt-left-sidebar-tools"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(8);
    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("image-editor-tool-rail-scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A short window cannot show every tile: a slim bar shows that the rail
    // scrolls, in the few points the sidebar has beside the tiles.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->verticalScrollBar()->setStyleSheet(QStringLiteral("QScrollBar:vertical { width: 6px; }"));
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll->viewport()->setAutoFillBackground(false);
    installToolRailAccessibility();
    // The rail is made without a parent; setWidget() hands it to the scroll area, which owns it
    // from then on.
    rail_ = new ImageEditorToolRail(editorView_);
    scroll->setWidget(rail_);
    railScroll_ = scroll;
    column->addWidget(scroll, 1);
    column->addWidget(sidebarDivider(page));
    column->addWidget(makeColorWells(page), 0, Qt::AlignHCenter);
    column->addWidget(makeQuickMaskControls(page), 0, Qt::AlignHCenter);
    return page;
}

QWidget* ImageEditorLeftSidebarContent::makeColorWells(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("image-editor-color-wells"));
    box->setFixedSize(50, 48);
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    auto wellFor = [&viewModel](bool isForeground) {
        // The getter and setter refer to the view model's own colour and not to a local copy, so
        // they stay valid after wellFor returns. The view model must outlive the wells. Writing
        // through the setter changes the editor's colour directly.
        Published<RGBAColor>& color =
            isForeground ? viewModel.colors.foregroundColor : viewModel.colors.backgroundColor;
        const QString key = isForeground ? QStringLiteral("imageEditor.action.colorEditForeground")
                                         : QStringLiteral("imageEditor.action.colorEditBackground");
        return ImageEditorColorWell{{[&color] { return color.get(); }, [&color](const RGBAColor& c) { color = c; }},
                                    isForeground ? QStringLiteral("image-editor-foreground-color-well")
                                                 : QStringLiteral("image-editor-background-color-well"),
                                    L10n::string(key),
                                    {},
                                    {},
                                    std::nullopt};
    };
    // Later children draw over earlier ones: the foreground well covers the
    // background well's top-left corner.
    backgroundWell_ = wellFor(false).makeView(box);
    backgroundWell_->setFocusPolicy(Qt::NoFocus);
    // The wells overlap in a square 15 wide: the background well spans 11 to 37 across and 13 to
    // 39 down, the foreground well 0 to 26 and 2 to 28.
    backgroundWell_->setGeometry(11, 13, 26, 26);
    foregroundWell_ = wellFor(true).makeView(box);
    foregroundWell_->setFocusPolicy(Qt::NoFocus);
    foregroundWell_->setGeometry(0, 2, 26, 26);
    auto* reset = new DefaultColorsButton(box);
    reset->setObjectName(QStringLiteral("image-editor-color-default"));
    reset->setToolTip(L10n::string(QStringLiteral("imageEditor.action.colorDefaultForegroundBackground")));
    reset->setAccessibleName(reset->toolTip());
    // The reset button starts at 29, one below the foreground well's lower edge. It covers a
    // corner of the background well, from 11 to 18 across and 29 to 39 down, and as a later child
    // it takes the clicks there.
    reset->move(0, 29);
    connect(reset, &QAbstractButton::clicked, this, [&viewModel] { resetColorsToDefault(viewModel); });
    EditorButtonSurface* swapButton = iconButton(box, QStringLiteral("arrow.left.arrow.right"), 18);
    swapButton->setObjectName(QStringLiteral("image-editor-color-swap"));
    // This replaces the size of 11 that iconButton derives from a side of 18.
    swapButton->setIconSize(QSize(10, 10));
    swapButton->setToolTip(L10n::string(QStringLiteral("imageEditor.action.colorSwapForegroundBackground")));
    swapButton->setAccessibleName(swapButton->toolTip());
    // The swap button ends at 47 across, inside the box's 50, and covers a strip of the background
    // well from 29 to 37 across and 13 to 18 down.
    swapButton->move(29, 0);
    connect(swapButton, &QAbstractButton::clicked, this, [&viewModel] { swapColors(viewModel); });
    return box;
}

QWidget* ImageEditorLeftSidebarContent::makeQuickMaskControls(QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    quickMaskButton_ = iconButton(row, QStringLiteral("circle.inset.filled"), 30);
    quickMaskButton_->setObjectName(QStringLiteral("image-editor-quick-mask"));
    quickMaskButton_->setToolTip(L10n::string(QStringLiteral("imageEditor.help.quickMask")));
    connect(quickMaskButton_, &QAbstractButton::clicked, this, [this] {
        // The modifiers of the click itself: Option alone flips the overlay
        // target, anything else switches the mode.
        performQuickMaskControl(editorView_.viewModel(), QGuiApplication::keyboardModifiers());
    });
    layout->addWidget(quickMaskButton_);
    quickMaskOptionsButton_ = iconButton(row, QStringLiteral("slider.horizontal.3"), 30);
    quickMaskOptionsButton_->setObjectName(QStringLiteral("image-editor-quick-mask-options"));
    quickMaskOptionsButton_->setToolTip(L10n::string(QStringLiteral("imageEditor.action.quickMaskOptions")));
    connect(quickMaskOptionsButton_, &QAbstractButton::clicked, this, [this] {
        // The click only flips the flag. The pop-up itself appears or goes away in refresh(),
        // which reads the flag.
        editorView_.updateState([](ImageEditorViewState& state) {
            state.isQuickMaskOptionsPresented = !state.isQuickMaskOptionsPresented;
        });
    });
    layout->addWidget(quickMaskOptionsButton_);
    return row;
}

void ImageEditorLeftSidebarContent::refreshColorWells()
{
    const ImageEditorViewModel& viewModel = editorView_.viewModel();
    // A well is written only when its colour differs from the view model's, so a refresh caused by
    // something else leaves it alone.
    if (foregroundWell_->color() != viewModel.colors.foregroundColor.get())
        foregroundWell_->setColor(viewModel.colors.foregroundColor.get());
    if (backgroundWell_->color() != viewModel.colors.backgroundColor.get())
        backgroundWell_->setColor(viewModel.colors.backgroundColor.get());
}

void ImageEditorLeftSidebarContent::refresh()
{
    const ImageEditorViewModel& viewModel = editorView_.viewModel();
    const NiltLeftSidebarTab selected = viewModel.workspace.selectedLeftSidebarTab.get();
    for (std::size_t i = 0; i < tabButtons_.size(); ++i) {
        // The index stands for the tab, which relies on the order in which the constructor filled
        // tabButtons_.
        const bool isSelected = static_cast<NiltLeftSidebarTab>(i) == selected;
        tabButtons_[i]->setButtonStyle(EditorIconButtonStyle{isSelected});
        tabButtons_[i]->setProperty("accessibilityValue",
                                    isSelected ? QStringLiteral("selected") : QStringLiteral("available"));
    }
    pages_->setCurrentIndex(selected == NiltLeftSidebarTab::tools ? 0 : 1);
    rail_->refresh();
    // A tool picked by its key comes into view.
    const ImageEditorTool tool = viewModel.tool.selectedTool.get();
    // The rail scrolls only when the tool has changed, so other refreshes do not undo the user's
    // own scrolling. On the first refresh lastShownTool_ is empty and compares unequal to any
    // tool, so the current tool is brought into view then too.
    if (tool != lastShownTool_) {
        lastShownTool_ = tool;
        // The point kept in view is the tile's centre; the vertical margin of 20 leaves room
        // around it so that more than the centre shows.
        railScroll_->ensureVisible(rail_->tileCenter(tool).x(), rail_->tileCenter(tool).y(), 0, 20);
    }
    refreshColorWells();

    const bool isQuickMask = viewModel.selectionSettings.isQuickMaskMode.get();
    quickMaskButton_->setButtonStyle(EditorIconButtonStyle{isQuickMask});
    quickMaskButton_->setProperty("accessibilityValue",
                                  isQuickMask ? QStringLiteral("selected") : QStringLiteral("available"));
    const bool isPresented = editorView_.state().isQuickMaskOptionsPresented;
    quickMaskOptionsButton_->setButtonStyle(EditorIconButtonStyle{isPresented});
    // The flag alone is not enough: the button that the pop-up is placed against must be on
    // screen, so the tools tab has to be selected and the sidebar visible. During the
    // constructor's refresh the sidebar is not yet shown, and the pop-up stays closed.
    if (isPresented && selected == NiltLeftSidebarTab::tools && isVisible()) {
        // The contents are updated before adjustSize(), so the size is measured from the current
        // texts. An open pop-up gets this update on each refresh but is not moved again.
        popover_->refresh();
        if (!popover_->isVisible()) {
            popover_->adjustSize();
            // The pop-up's left edge lies 6 beyond the button's right edge and its middle is level
            // with the button's. For the 30 × 30 button the anchor is the local point (36, 15),
            // and a pop-up 200 high would start 100 above it.
            const QPoint anchor = quickMaskOptionsButton_->mapToGlobal(
                QPoint(quickMaskOptionsButton_->width() + 6, quickMaskOptionsButton_->height() / 2));
            popover_->move(anchor.x(), anchor.y() - popover_->height() / 2);
            popover_->show();
        }
    } else if (popover_->isVisible()) {
        // Hiding also runs the pop-up's hideEvent, which clears the presented flag if it is still
        // set. Changing to the component library with the pop-up open therefore closes it for
        // good, and it does not reappear on the way back.
        popover_->hide();
    }
}

} // namespace nilt
