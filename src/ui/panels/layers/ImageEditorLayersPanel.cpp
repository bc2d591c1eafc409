/*
 * Builds the fixed height panel with its strip of tabs and a stack with one page per tab, and
 * keeps both in step with selectedLayerPanelTab in the editor view's state. A click on a tab only
 * writes that state; refresh() reads it, marks the tab, switches the page and refreshes what that
 * page holds. The layers page is built whole in the constructor, while the others start as empty
 * scrolling pages that get their panel when first shown. The constructor does not call refresh(),
 * so no tab is marked until the first call.
 */
#include "ui/panels/layers/ImageEditorLayersPanel.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "ui/panels/ImageEditorLayerPanelTabNativeLabel.h"
#include "ui/panels/channels/ImageEditorChannelsPanel.h"
#include "ui/panels/comps/ImageEditorLayerCompsPanel.h"
#include "ui/panels/paths/ImageEditorPathsPanel.h"
#include "ui/panels/layers/ImageEditorLayerActionBar.h"
#include "ui/panels/layers/ImageEditorLayerAdvancedControls.h"
#include "ui/panels/layers/ImageEditorLayerList.h"
#include "ui/panels/layers/ImageEditorLayerSearchRow.h"
#include "ui/workspace/EditorRoundedFill.h"
#include "ui/workspace/EditorFonts.h"
#include "ui/workspace/EditorPanel.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorTheme.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace nilt {
namespace {

// A rounded surface behind a piece of the panel, with an optional hairline.
class ImageEditorLayerPanelChrome : public QWidget {
public:
    ImageEditorLayerPanelChrome(QColor fill, double radius, QColor stroke, QWidget* parent)
        : QWidget(parent),
          fill_(std::move(fill)),
          stroke_(std::move(stroke)),
          radius_(radius)
    {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // A fully transparent stroke, as the tab strip passes, leaves just the filled surface.
        paintRoundedRect(painter, QRectF(rect()), radius_, fill_, stroke_);
    }

private:
    QColor fill_;
    QColor stroke_;
    double radius_;
};

// Wraps `piece` in a chrome surface with the given insets.
QWidget* inChrome(QWidget* piece, QColor fill, QColor stroke, int horizontal, int vertical, QWidget* parent)
{
    // Adding the piece to the layout makes the surface its parent, whatever parent it was made
    // with, so the two are shown and deleted together.
    auto* chrome = new ImageEditorLayerPanelChrome(std::move(fill), 4, std::move(stroke), parent);
    auto* layout = new QHBoxLayout(chrome);
    layout->setContentsMargins(horizontal, vertical, horizontal, vertical);
    layout->setSpacing(6);
    layout->addWidget(piece);
    return chrome;
}

// Makes an empty page: a scroll area holding a widget with a vertical layout. shownTabPanel()
// casts to these types without a check, so the structure here must not change without that method.
QWidget* secondaryTabPage(ImageEditorLayerPanelTab tab, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("image-editor-layer-panel-scroll-") + toString(tab));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    // A bar that is there at all times keeps the width of the content the same, whether or not it
    // overflows.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // The channels, layer comps and paths panels fill these pages; until
    // they exist each page is an empty column.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("image-editor-layer-panel-content-") + toString(tab));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The stretch takes the spare height below, so a panel inserted before it sits at the top at
    // its own height.
    column->addStretch(1);
    // The scroll area takes ownership of the content, which was made without a parent.
    scroll->setWidget(content);
    return scroll;
}

} // namespace

// One tab of the strip. It never takes keyboard focus, so a click on it
// leaves the focus where it was (a search field being typed in keeps it).
class ImageEditorLayerPanelTabButton : public QAbstractButton {
public:
    ImageEditorLayerPanelTabButton(ImageEditorLayerPanelTab tab, QWidget* parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("image-editor-layer-panel-tab-") + toString(tab));
        setFocusPolicy(Qt::NoFocus);
        // The checked flag stands for the selected tab and picks the fill colour in paintEvent().
        setCheckable(true);
        setFixedHeight(24);
        setAccessibleName(title(tab));
        label_ = new ImageEditorLayerPanelTabNativeLabel(this);
        label_->setObjectName(QStringLiteral("image-editor-layer-panel-native-tab-label"));
        // Clicks on the label pass through to the button beneath it.
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(10, 0, 10, 0);
        layout->addWidget(label_, 0, Qt::AlignCenter);
        configure(title(tab), false);
    }

    // Written on every refresh; each part repaints only when it changes.
    void configure(const QString& text, bool isSelected)
    {
        label_->setTitle(text);
        label_->setSelected(isSelected);
        setChecked(isSelected);
    }
    // The 20 pixels are the layout's left and right margins of 10 each, so a label 46 wide gives a
    // tab 66 wide. The height equals the fixed height set above.
    [[nodiscard]] QSize sizeHint() const override { return QSize(label_->sizeHint().width() + 20, 24); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        paintRoundedFill(*this, 5,
                         isChecked() ? ImageEditorTheme::qColor(ImageEditorTheme::accent(), 0.82)
                                     : QColor::fromRgbF(1, 1, 1, 0.07f));
    }
    // The strip decides which tab is selected; a click never unchecks one.
    void nextCheckState() override {}

private:
    ImageEditorLayerPanelTabNativeLabel* label_ = nullptr;
};

ImageEditorLayersPanel::ImageEditorLayersPanel(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent),
      editorView_(editorView)
{
    setObjectName(QStringLiteral("image-editor-layers-panel"));
    // The height never follows the content; within it the layer list grows and shrinks as the
    // other pieces come and go.
    setFixedHeight(panelHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);

    auto* strip = new ImageEditorLayerPanelChrome(QColor::fromRgbF(0, 0, 0, 0.16f), 7, Qt::transparent, content);
    strip->setObjectName(QStringLiteral("image-editor-layer-panel-tab-bar"));
    auto* tabs = new QHBoxLayout(strip);
    tabs->setContentsMargins(2, 2, 2, 2);
    tabs->setSpacing(2);
    for (ImageEditorLayerPanelTab tab : allCases<ImageEditorLayerPanelTab>()) {
        auto* button = new ImageEditorLayerPanelTabButton(tab, strip);
        // The click leaves the button's look alone; the mark moves when refresh() reads the new
        // state.
        connect(button, &QAbstractButton::clicked, this, [this, tab] {
            editorView_.updateState([tab](ImageEditorViewState& state) { state.selectedLayerPanelTab = tab; });
        });
        tabs->addWidget(button);
        tabButtons_[tab] = button;
    }
    // Centred, the strip keeps the width its tabs ask for and is not stretched across the panel.
    stack->addWidget(strip, 0, Qt::AlignHCenter);

    pages_ = new QStackedWidget(content);
    auto* layersTab = new QWidget(pages_);
    layersTab->setObjectName(QStringLiteral("image-editor-layer-panel-content-layers"));
    auto* body = new QVBoxLayout(layersTab);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(8);

    searchRow_ = new ImageEditorLayerSearchRow(editorView, layersTab);
    body->addWidget(
        inChrome(searchRow_, QColor::fromRgbF(1, 1, 1, 0.06f), QColor::fromRgbF(1, 1, 1, 0.08f), 8, 6, layersTab));
    actionBar_ = new ImageEditorLayerActionBar(editorView, layersTab);
    body->addWidget(actionBar_);

    selectionCount_ = new QLabel(layersTab);
    selectionCount_->setObjectName(QStringLiteral("image-editor-layer-selection-count"));
    selectionCount_->setFont(editorSystemFont(11, QFont::DemiBold));
    selectionCount_->setStyleSheet(QStringLiteral("QLabel { color: %1; }")
                                       .arg(ImageEditorTheme::qColor(ImageEditorTheme::secondaryText()).name()));
    selectionCount_->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    // Stays hidden until refresh() finds at least two selected layers.
    selectionCount_->hide();
    body->addWidget(selectionCount_);

    list_ = new ImageEditorLayerList(editorView, layersTab);
    // The one piece of this page with a stretch, so the list gets the height left over by the
    // search row, the buttons, the count and the controls below.
    body->addWidget(list_, 1);

    advancedControls_ = new ImageEditorLayerAdvancedControls(editorView, layersTab);
    body->addWidget(inChrome(advancedControls_, ImageEditorTheme::qColor(RGBAColor::gray(0.29), 0.38), Qt::transparent,
                             0, 0, layersTab));
    pages_->addWidget(layersTab);
    pageOfTab_[ImageEditorLayerPanelTab::layers] = layersTab;
    // Each remaining tab gets a page now, even though its panel comes later. refresh() looks pages
    // up with at(), which throws for a tab without an entry.
    for (ImageEditorLayerPanelTab tab : allCases<ImageEditorLayerPanelTab>()) {
        if (tab == ImageEditorLayerPanelTab::layers)
            continue;
        QWidget* page = secondaryTabPage(tab, pages_);
        pages_->addWidget(page);
        pageOfTab_[tab] = page;
    }
    stack->addWidget(pages_, 1);

    auto* panel =
        new EditorPanel(L10n::string(QStringLiteral("imageEditor.panel.layersChannels")), false, content, this);
    // A titled panel keeps short content at its top; here the content fills
    // the fixed height instead, so the list can take what the other pieces
    // leave.
    if (auto* column = qobject_cast<QBoxLayout*>(panel->layout())) {
        // Items that are layouts get the stretch and the others get none. If the panel's layout is
        // not a box layout, the cast gives null and the stretches stay as they are.
        for (int index = 0; index < column->count(); ++index)
            column->setStretch(index, column->itemAt(index)->layout() ? 1 : 0);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
}

// The channels, comps and paths panels are made when their tab first shows:
// hidden at start, they cost the turn the dock comes in.
template <typename Panel>
Panel* ImageEditorLayersPanel::shownTabPanel(Panel*& panel, ImageEditorLayerPanelTab tab)
{
    // The pointer comes in by reference, so the new panel is stored in the caller's member and
    // later calls return that same one.
    if (!panel) {
        // Made without a parent; the insertion into the page's layout below gives it one.
        panel = new Panel(editorView_);
        // Above the page's stretch.
        auto* scroll = static_cast<QScrollArea*>(pageOfTab_.at(tab));
        // Holds only for pages from secondaryTabPage(). The layers page is a plain widget and not
        // a scroll area, so that tab must not be passed here.
        static_cast<QVBoxLayout*>(scroll->widget()->layout())->insertWidget(0, panel);
    }
    return panel;
}

// Throws when the tab has no button; the constructor makes one for each tab.
QWidget* ImageEditorLayersPanel::tabButton(ImageEditorLayerPanelTab tab) const { return tabButtons_.at(tab); }

QWidget* ImageEditorLayersPanel::shownTabContent() const { return pages_->currentWidget(); }

// Writes the strip and the page for every tab, but refreshes only the contents of the selected
// one. Hidden pages may fall behind the document; they catch up because a refresh after the tab
// change reaches them.
void ImageEditorLayersPanel::refresh()
{
    const ImageEditorViewState& state = editorView_.state();
    for (const auto& [tab, button] : tabButtons_)
        button->configure(title(tab), tab == state.selectedLayerPanelTab);
    pages_->setCurrentWidget(pageOfTab_.at(state.selectedLayerPanelTab));
    if (state.selectedLayerPanelTab == ImageEditorLayerPanelTab::channels)
        shownTabPanel(channelsPanel_, ImageEditorLayerPanelTab::channels)->refresh();
    if (state.selectedLayerPanelTab == ImageEditorLayerPanelTab::comps)
        shownTabPanel(compsPanel_, ImageEditorLayerPanelTab::comps)->refresh();
    if (state.selectedLayerPanelTab == ImageEditorLayerPanelTab::paths)
        shownTabPanel(pathsPanel_, ImageEditorLayerPanelTab::paths)->refresh();
    // The rest belongs to the layers page, so the work of refreshing the list is spared while
    // another tab is in front.
    if (state.selectedLayerPanelTab != ImageEditorLayerPanelTab::layers)
        return;

    const qsizetype count = selectedLayerCount(editorView_.viewModel());
    // One selected layer, or none, shows no count; with three the label appears and its text is
    // written. The old text may stay in the hidden label, as it is written again before the label
    // matters.
    selectionCount_->setVisible(count >= 2);
    if (count >= 2)
        selectionCount_->setText(L10n::format(QStringLiteral("imageEditor.layer.selectionCount"), count));
    // The search row also refreshes itself on state changes; a second call just writes the same
    // values again.
    searchRow_->refresh();
    actionBar_->refresh();
    list_->refresh();
    advancedControls_->refresh();
}

} // namespace nilt
