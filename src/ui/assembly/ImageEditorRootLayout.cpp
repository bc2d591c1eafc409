/*
 * Stacks the editor's bars, its main row and its status line in one column, and on each refresh
 * shows, hides and re-reads them by what the layout policy answers for the view model and view
 * state. The constructor builds all but the right dock and ends with a first refresh. The dock is
 * mounted by the first refresh that wants it, then read and shown over two later turns of the
 * event loop; two flags keep refreshes in between from reading or showing it early. Once made,
 * widgets are only hidden, so later refreshes reuse them.
 */
#include "ui/assembly/ImageEditorRootLayout.h"

#include "editor/ImageEditorViewModel.h"
#include "panels/NiltWorkspaceInputMode.h"
#include "ui/assembly/ImageEditorRightDockColumn.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/commands/ImageEditorTopBar.h"
#include "ui/controls/ImageEditorMarqueeShapeMenu.h"
#include "ui/panels/ImageEditorStatusReadouts.h"
#include "ui/panels/options-bar/ImageEditorComponentLibraryModeBar.h"
#include "ui/panels/options-bar/ImageEditorToolOptionsContent.h"
#include "ui/panels/sidebar/ImageEditorLeftSidebarContent.h"
#include "ui/workspace/EditorDivider.h"
#include "ui/workspace/EditorFonts.h"
#include "ui/workspace/EditorScrollAreaSettling.h"
#include "ui/workspace/ImageEditorDarkPanelControlAppearance.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorRootLayoutPolicy.h"
#include "workspace/ImageEditorTheme.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace nilt {
namespace {

namespace Policy = ImageEditorRootLayoutPolicy;

// A plain child widget paints no background of its own, so the fill has to be switched on for the
// palette colour to show. Starting from the widget's current palette leaves its other roles as
// they were.
void fillBackground(QWidget& widget, const RGBAColor& color)
{
    widget.setAutoFillBackground(true);
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, ImageEditorTheme::qColor(color));
    widget.setPalette(palette);
}

// Three roles, since Qt draws labels with WindowText, entry fields with Text and buttons with
// ButtonText. Children without a colour of their own inherit these from the bar.
void setForeground(QWidget& widget, const QColor& color)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget.setPalette(palette);
}

} // namespace

// The order of building is the order on screen, as each widget is appended to its layout. Parents
// own the widgets, so nothing is deleted by hand.
ImageEditorRootLayout::ImageEditorRootLayout(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent),
      editorView_(editorView)
{
    setObjectName(QStringLiteral("image-editor-root-layout"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    topBar_ = new ImageEditorTopBar(editorView_, this);
    column->addWidget(topBar_);

    // The options bar: 48 high, dark, white text, the tool's options or the
    // component library's mode row.
    optionsBar_ = new QWidget(this);
    optionsBar_->setObjectName(QStringLiteral("image-editor-options-bar"));
    optionsBar_->setFixedHeight(Policy::optionsBarHeight);
    // Comes before the two colour calls, which copy the palette they find and change only their
    // own roles in it.
    ImageEditorDarkPanelControlAppearance::applyDarkAppearance(*optionsBar_);
    fillBackground(*optionsBar_, ImageEditorTheme::panelBackground());
    setForeground(*optionsBar_, Qt::white);
    auto* optionsRow = new QHBoxLayout(optionsBar_);
    optionsRow->setContentsMargins(Policy::optionsBarPadding, 0, Policy::optionsBarPadding, 0);
    optionsRow->setSpacing(Policy::optionsBarSpacing);
    toolOptions_ = new ImageEditorToolOptionsContent(editorView_, optionsBar_);
    componentLibraryModeBar_ = new ImageEditorComponentLibraryModeBar(editorView_, optionsBar_);
    // Both contents get the same stretch, but refresh shows just one of them at a time; the hidden
    // one takes no space and the other has the whole row.
    optionsRow->addWidget(toolOptions_, 1, Qt::AlignVCenter);
    optionsRow->addWidget(componentLibraryModeBar_, 1, Qt::AlignVCenter);
    column->addWidget(optionsBar_);
    optionsBarDivider_ = EditorDivider::workspaceDivider(Qt::Horizontal, this);
    column->addWidget(optionsBarDivider_);

    mainRow_ = new QWidget(this);
    mainRow_->setObjectName(QStringLiteral("image-editor-main-row"));
    mainRowLayout_ = new QHBoxLayout(mainRow_);
    mainRowLayout_->setContentsMargins(0, 0, 0, 0);
    mainRowLayout_->setSpacing(0);

    leftSidebar_ = new QWidget(mainRow_);
    leftSidebar_->setObjectName(QStringLiteral("nilt-left-sidebar"));
    fillBackground(*leftSidebar_, ImageEditorTheme::sidebarBackground());
    auto* sidebarColumn = new QVBoxLayout(leftSidebar_);
    sidebarColumn->setContentsMargins(0, 0, 0, 0);
    sidebarColumn->setSpacing(0);
    leftSidebarContent_ = new ImageEditorLeftSidebarContent(editorView_, leftSidebar_);
    sidebarColumn->addWidget(leftSidebarContent_);
    mainRowLayout_->addWidget(leftSidebar_);
    leftSidebarDivider_ = EditorDivider::workspaceDivider(Qt::Vertical, mainRow_);
    mainRowLayout_->addWidget(leftSidebarDivider_);

    // The canvas column takes whatever the side areas leave, down to
    // nothing; it never pushes them narrower. Children are clipped to it.
    canvasColumn_ = new QWidget(mainRow_);
    canvasColumn_->setObjectName(QStringLiteral("image-editor-canvas-column"));
    canvasColumn_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    canvasColumn_->setMinimumSize(0, 0);
    auto* canvasStack = new QVBoxLayout(canvasColumn_);
    canvasStack->setContentsMargins(0, 0, 0, 0);
    canvasStack->setSpacing(0);
    canvasView_ = new ImageEditorCanvasView(editorView_, canvasColumn_);
    // The view gives up its minimum as the column does, so the layout may shrink it along with the
    // column.
    canvasView_->setMinimumSize(0, 0);
    canvasView_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    canvasStack->addWidget(canvasView_);
    // The stretch of 1 hands the canvas the width left over; the sidebar and the dock have fixed
    // widths.
    mainRowLayout_->addWidget(canvasColumn_, 1);

    rightDockDivider_ = EditorDivider::workspaceDivider(Qt::Vertical, mainRow_);
    // Last in the row until the dock is mounted, which appends itself and so lands to the right of
    // this divider.
    mainRowLayout_->addWidget(rightDockDivider_);
    column->addWidget(mainRow_, 1);

    statusBar_ = new QWidget(this);
    statusBar_->setObjectName(QStringLiteral("image-editor-status-bar"));
    statusBar_->setFixedHeight(Policy::statusBarHeight);
    fillBackground(*statusBar_, ImageEditorTheme::sidebarBackground());
    statusBar_->setFont(editorSystemFont(11, QFont::Medium));
    setForeground(*statusBar_, ImageEditorTheme::qColor(ImageEditorTheme::secondaryText()));
    auto* statusRow = new QHBoxLayout(statusBar_);
    statusRow->setContentsMargins(Policy::statusBarPadding, 0, Policy::statusBarPadding, 0);
    statusReadouts_ = new ImageEditorStatusReadouts(editorView_, statusBar_);
    statusRow->addWidget(statusReadouts_, 1, Qt::AlignVCenter);
    column->addWidget(statusBar_);

    // A child of the main row but in none of its layouts: it floats over the canvas, and its place
    // and stacking are set by hand.
    marqueeShapeMenu_ = new ImageEditorMarqueeShapeMenu(editorView_, mainRow_);
    marqueeShapeMenu_->hide();

    // Needs every widget above to exist. It may already mount the dock, whose remaining steps then
    // wait for the event loop.
    refresh();
}

void ImageEditorRootLayout::refresh()
{
    const ImageEditorViewModel& viewModel = editorView_.viewModel();
    const ImageEditorViewState& state = editorView_.state();

    const bool showsOptions = Policy::showsOptionsBar(viewModel);
    optionsBar_->setVisible(showsOptions);
    optionsBarDivider_->setVisible(showsOptions);
    const bool isComponentLibrary =
        workspaceInputMode(viewModel).kind == NiltWorkspaceInputMode::Case::componentLibrary;
    toolOptions_->setVisible(!isComponentLibrary);
    componentLibraryModeBar_->setVisible(isComponentLibrary);
    // A hidden options bar is left unread; the refresh that shows it again also reads it, so it
    // never appears with old contents.
    if (showsOptions) {
        toolOptions_->refresh();
        componentLibraryModeBar_->refresh();
    }

    const bool showsSidebar = Policy::showsLeftSidebar(viewModel);
    leftSidebar_->setVisible(showsSidebar);
    leftSidebarDivider_->setVisible(showsSidebar);
    leftSidebar_->setFixedWidth(Policy::leftSidebarWidth(viewModel));
    if (showsSidebar)
        leftSidebarContent_->refresh();

    // In the refresh that mounts the dock, both flags come back true: the divider and dock stay
    // hidden and the column unread through the lines below. Hiding the dock later keeps it, and
    // showing it again mounts nothing.
    const bool showsDock = Policy::showsRightDock(viewModel, state);
    if (showsDock && !rightDock_)
        mountRightDock();
    rightDockDivider_->setVisible(showsDock && !isRightDockComingIn_);
    if (rightDock_) {
        // A dock just mounted is read once, on the turn after: every refresh
        // of its layers list applies each row it made again. Read before it
        // shows: it shows the sections and panels it is to have, rather than
        // those of before with the bar they needed until the turns after.
        if (!isRightDockUnread_)
            rightDockColumn_->refresh();
        rightDock_->setVisible(showsDock && !isRightDockComingIn_);
    }

    statusBar_->setVisible(Policy::showsStatusBar(viewModel));
    statusReadouts_->refresh();

    const bool showsMenu = Policy::showsMarqueeShapeMenu(viewModel, state);
    if (showsMenu) {
        marqueeShapeMenu_->refresh();
        placeMarqueeShapeMenu();
        marqueeShapeMenu_->raise();
    }
    marqueeShapeMenu_->setVisible(showsMenu);
}

// Must run once only, which the caller ensures by testing for a null dock. The main row's layout
// and the marquee menu have to exist already.
void ImageEditorRootLayout::mountRightDock()
{
    rightDock_ = new QScrollArea(mainRow_);
    rightDock_->setObjectName(QStringLiteral("image-editor-right-dock"));
    rightDock_->setFixedWidth(Policy::rightDockWidth);
    rightDock_->setFrameShape(QFrame::NoFrame);
    // A click on a panel's label or tab must not pull the keyboard focus
    // into the dock (away from the canvas or a field being typed in).
    rightDock_->setFocusPolicy(Qt::NoFocus);
    rightDock_->setWidgetResizable(true);
    rightDock_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rightDock_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Built and read hidden, it shows with its panels' sizes of before.
    settleScrollBarsWhenShown(*rightDock_);
    ImageEditorDarkPanelControlAppearance::applyDarkAppearance(*rightDock_);
    auto* content = new QWidget;
    fillBackground(*content, ImageEditorTheme::panelBackground());
    auto* padded = new QVBoxLayout(content);
    padded->setContentsMargins(Policy::rightDockPadding, Policy::rightDockPadding, Policy::rightDockPadding,
                               Policy::rightDockPadding);
    rightDockColumn_ = new ImageEditorRightDockColumn(editorView_, content);
    padded->addWidget(rightDockColumn_, 0, Qt::AlignTop);
    padded->addStretch(1);
    // The scroll area takes ownership of the content, made without a parent. From here on the
    // column can find its dock, which it does by walking up its parents to a scroll area.
    rightDock_->setWidget(content);
    fillBackground(*rightDock_->viewport(), ImageEditorTheme::panelBackground());
    mainRowLayout_->addWidget(rightDock_);
    // A new sibling is stacked on top, so the dock would otherwise cover the floating menu.
    marqueeShapeMenu_->raise();
    // Built, read and shown a turn each: reading its panels (the layers
    // list making and placing its rows) held the turn that built it some
    // 6 ms more, and the window's layout and paint with the dock in it some
    // 20 ms more.
    isRightDockComingIn_ = true;
    isRightDockUnread_ = true;
    // Queued with this object as context, so the call is dropped if the layout is destroyed first.
    // A refresh arriving before it runs skips the column.
    QMetaObject::invokeMethod(
        this,
        [this] {
            isRightDockUnread_ = false;
            // Works on a hidden dock because the column tests its panels' visibility relative to
            // itself, not to the screen.
            rightDockColumn_->refresh();
            QMetaObject::invokeMethod(
                this,
                [this] {
                    isRightDockComingIn_ = false;
                    // Asked again, since the dock may have been switched off in the turns since it
                    // was mounted.
                    const bool showsDock = Policy::showsRightDock(editorView_.viewModel(), editorView_.state());
                    rightDockDivider_->setVisible(showsDock);
                    rightDock_->setVisible(showsDock);
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

// The offsets count from the main row's corner, so the menu moves with the row when the options
// bar above it comes or goes.
void ImageEditorRootLayout::placeMarqueeShapeMenu()
{
    marqueeShapeMenu_->move(Policy::marqueeMenuOffsetX, Policy::marqueeMenuOffsetY);
}

} // namespace nilt
