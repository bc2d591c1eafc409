#include "ui/assembly/ImageEditorRightDockColumn.h"

#include "editor/ImageEditorPropertiesReveal.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "ui/inspector/ImageEditorPropertiesInspector.h"
#include "ui/panels/layers/ImageEditorLayersPanel.h"
#include "ui/panels/filters/ImageEditorQuickFilterPanel.h"
#include "ui/panels/history/ImageEditorHistoryPanel.h"
#include "ui/panels/navigator/ImageEditorNavigatorPanel.h"
#include "ui/panels/slices/ImageEditorHotspotPanel.h"
#include "ui/panels/slices/ImageEditorSlicePanel.h"
#include "ui/workspace/EditorDockDisclosure.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorWorkspaceHooks.h"

#include <QApplication>
#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace nilt {
namespace {

using Section = ImageEditorRightDockColumn::Section;

struct SectionSpec {
    Section section;
    const char* titleKey;
    const char* symbol;
    bool ImageEditorViewState::*isExpanded;
};

constexpr SectionSpec sectionSpecs[] = {
    {Section::layers, "imageEditor.panel.layersChannels", "square.3.layers.3d",
     &ImageEditorViewState::isLayersDockExpanded},
    {Section::navigator, "imageEditor.panel.navigator", "scope", &ImageEditorViewState::isNavigatorDockExpanded},
    {Section::history, "imageEditor.panel.history", "clock", &ImageEditorViewState::isHistoryDockExpanded},
    {Section::filters, "imageEditor.properties.filter", "camera.filters", &ImageEditorViewState::isFiltersDockExpanded},
    {Section::properties, "imageEditor.panel.properties", "slider.horizontal.3",
     &ImageEditorViewState::isPropertiesDockExpanded},
    {Section::hotspots, "imageEditor.panel.hotspots", "scope", &ImageEditorViewState::isHotspotsDockExpanded},
    {Section::slices, "imageEditor.panel.slices", "rectangle.dashed", &ImageEditorViewState::isSlicesDockExpanded},
};

bool isPanelVisible(const ImageEditorViewModel& viewModel, Section section)
{
    const auto& workspace = viewModel.workspace;
    switch (section) {
    case Section::layers:
        return workspace.isLayersPanelVisible.get();
    case Section::navigator:
        return workspace.isNavigatorPanelVisible.get();
    case Section::history:
        return workspace.isHistoryPanelVisible.get();
    case Section::filters:
    case Section::properties:
        return workspace.isPropertiesPanelVisible.get();
    case Section::hotspots:
        return workspace.isHotspotsPanelVisible.get();
    case Section::slices:
        return workspace.isSlicesPanelVisible.get();
    }
    return false;
}

// A panel that scrolls inside its section when the dock is short.
QScrollArea* dockSectionScroll(const QString& name, QWidget* panel)
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(name);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(panel);
    return scroll;
}

} // namespace

ImageEditorRightDockColumn::ImageEditorRightDockColumn(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent),
      editorView_(editorView)
{
    setObjectName(QStringLiteral("image-editor-right-dock-column"));
    // Requests made before the dock existed were for a window long gone.
    revealSerial_ = lastPropertiesReveal(editorView_.viewModel()).serial;
    filterRequest_ = editorView_.viewModel().filterControls.filterPanelPresentationRequest.get();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const SectionSpec& spec : sectionSpecs) {
        // Empty until the panel of the section fills it. No minimum of its
        // own: a set minimum would stand in for the panel's, and the column
        // would squeeze the panel's controls rather than let the dock scroll.
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("image-editor-dock-content-") + QLatin1String(spec.symbol));
        auto* layout = new QVBoxLayout(content);
        layout->setContentsMargins(10, 8, 10, 8);
        const auto member = spec.isExpanded;
        auto* section = new EditorDockDisclosure(
            L10n::string(QLatin1String(spec.titleKey)), QLatin1String(spec.symbol),
            [this, member] { return editorView_.state().*member; },
            [this, member](bool expanded) {
                editorView_.updateState([&](ImageEditorViewState& state) { state.*member = expanded; });
            },
            content, this);
        sections_.push_back(section);
        column->addWidget(section);
    }
    column->addStretch(1);
    // The layers panel fills its section edge to edge, title-less.
    layersPanel_ = new ImageEditorLayersPanel(editorView_);
    sectionContent(Section::layers)->layout()->setContentsMargins(0, 0, 0, 0);
    sectionContent(Section::layers)->layout()->addWidget(layersPanel_);
    propertiesInspector_ = new ImageEditorPropertiesInspector(editorView_);
    sectionContent(Section::properties)->layout()->addWidget(propertiesInspector_);
    // The slices and hotspots panels pad themselves, untitled under their
    // section's own title.
    sectionContent(Section::hotspots)->layout()->setContentsMargins(0, 8, 0, 0);
    sectionContent(Section::slices)->layout()->setContentsMargins(0, 8, 0, 0);
}

// The history, filter, hotspot and slice panels are made when their section
// first shows open: closed or hidden at start, they were a few milliseconds
// of the turn the dock mounts.
void ImageEditorRightDockColumn::makeShownPanels()
{
    if (!historyPanel_ && sectionContent(Section::history)->isVisibleTo(this)) {
        historyPanel_ = new ImageEditorHistoryPanel(editorView_);
        sectionContent(Section::history)->layout()->addWidget(historyPanel_);
    }
    if (!quickFilterPanel_ && sectionContent(Section::filters)->isVisibleTo(this)) {
        // The quick filters scroll inside their section too when the dock is
        // short, as tall as the panel for every filter: a filter with more
        // rows than the first one shown would otherwise leave its buttons
        // cut to a strip.
        quickFilterPanel_ = new ImageEditorQuickFilterPanel(editorView_);
        QScrollArea* filterScroll =
            dockSectionScroll(QStringLiteral("image-editor-quick-filter-scroll"), quickFilterPanel_);
        quickFilterScroll_ = filterScroll;
        filterScroll->setMinimumHeight(quickFilterPanel_->sizeHint().height());
        quickFilterPanel_->installEventFilter(this);
        sectionContent(Section::filters)->layout()->addWidget(filterScroll);
        // Shown now rather than in a later turn, as a layout shows what it
        // is given: a filter picked from the menu is scrolled to as the
        // section opens.
        filterScroll->show();
    }
    if (!hotspotPanel_ && sectionContent(Section::hotspots)->isVisibleTo(this)) {
        hotspotPanel_ = new ImageEditorHotspotPanel(editorView_, false);
        sectionContent(Section::hotspots)->layout()->addWidget(hotspotPanel_);
    }
    if (!slicePanel_ && sectionContent(Section::slices)->isVisibleTo(this)) {
        slicePanel_ = new ImageEditorSlicePanel(editorView_, false);
        sectionContent(Section::slices)->layout()->addWidget(slicePanel_);
    }
}

// The navigator with its histogram, Info lines and samplers is made when its
// section first opens: collapsed at start, it was a few milliseconds of the
// turn the dock mounts. Its column is taller and its segment rows wider than
// a short window's dock: it scrolls inside its section instead of pushing the
// other sections over it or the dock past the window's edge.
void ImageEditorRightDockColumn::makeNavigatorPanel()
{
    navigatorPanel_ = new ImageEditorNavigatorPanel(editorView_);
    sectionContent(Section::navigator)
        ->layout()
        ->addWidget(dockSectionScroll(QStringLiteral("image-editor-navigator-scroll"), navigatorPanel_));
}

void ImageEditorRightDockColumn::refresh()
{
    if (const ImageEditorPropertiesReveal reveal = lastPropertiesReveal(editorView_.viewModel());
        reveal.serial != revealSerial_) {
        revealSerial_ = reveal.serial;
        if (!editorView_.state().isPropertiesDockExpanded)
            editorView_.updateState(
                [](ImageEditorViewState& state) { ImageEditorWorkspaceHooks::handlePropertiesRevealRequest(state); });
        // After the refresh the expansion queues, so the section has its place.
        QMetaObject::invokeMethod(
            this, [this, reveal] { revealProperties(reveal); }, Qt::QueuedConnection);
    }
    // A filter picked from the menu opens the filter section (the window's
    // own hooks expand it) and comes into view once it is laid out.
    if (const std::int64_t request = editorView_.viewModel().filterControls.filterPanelPresentationRequest.get();
        request != filterRequest_) {
        filterRequest_ = request;
        QMetaObject::invokeMethod(
            this, [this] { revealFilters(); }, Qt::QueuedConnection);
    }
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        sections_[i]->setVisible(isPanelVisible(editorView_.viewModel(), sectionSpecs[i].section));
        sections_[i]->sync();
    }
    makeShownPanels();
    if (layersPanel_ && layersPanel_->isVisibleTo(this))
        layersPanel_->refresh();
    if (propertiesInspector_ && propertiesInspector_->isVisibleTo(this))
        propertiesInspector_->refresh();
    if (!navigatorPanel_ && sectionContent(Section::navigator)->isVisibleTo(this))
        makeNavigatorPanel();
    else if (navigatorPanel_ && navigatorPanel_->isVisibleTo(this))
        navigatorPanel_->refresh();
    if (historyPanel_ && historyPanel_->isVisibleTo(this))
        historyPanel_->refresh();
    if (quickFilterPanel_ && quickFilterPanel_->isVisibleTo(this))
        quickFilterPanel_->refresh();
    if (hotspotPanel_ && hotspotPanel_->isVisibleTo(this))
        hotspotPanel_->refresh();
    if (slicePanel_ && slicePanel_->isVisibleTo(this))
        slicePanel_->refresh();
}

bool ImageEditorRightDockColumn::eventFilter(QObject* watched, QEvent* event)
{
    if (isHoldingReveal_) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
        case QEvent::KeyPress:
            // The user's own move: the dock is theirs again.
            releaseReveal();
            break;
        case QEvent::LayoutRequest:
        case QEvent::Resize:
            if (QScrollArea* scroll = dockScroll(); scroll && watched == scroll->widget())
                keepRevealedInView();
            break;
        default:
            break;
        }
    }
    if (watched == quickFilterPanel_ && event->type() == QEvent::LayoutRequest && quickFilterScroll_) {
        const int height = quickFilterPanel_->sizeHint().height();
        if (quickFilterScroll_->minimumHeight() != height)
            quickFilterScroll_->setMinimumHeight(height);
    }
    return QWidget::eventFilter(watched, event);
}

namespace {

// The part of the inspector that holds an effect's controls; the stroke's
// sit in the style's own.
ImageEditorPropertiesInspector::Section styleEffectSection(ImageEditorLayerStyleEffect effect)
{
    using Effect = ImageEditorLayerStyleEffect;
    using InspectorSection = ImageEditorPropertiesInspector::Section;
    switch (effect) {
    case Effect::shadow:
        return InspectorSection::dropShadow;
    case Effect::innerShadow:
        return InspectorSection::innerShadow;
    case Effect::outerGlow:
    case Effect::innerGlow:
        return InspectorSection::glow;
    case Effect::colorOverlay:
    case Effect::gradientOverlay:
    case Effect::patternOverlay:
        return InspectorSection::overlay;
    case Effect::satin:
        return InspectorSection::satin;
    case Effect::bevel:
        return InspectorSection::bevel;
    case Effect::stroke:
        break;
    }
    return InspectorSection::layerStyle;
}

} // namespace

void ImageEditorRightDockColumn::revealProperties(const ImageEditorPropertiesReveal& reveal)
{
    QScrollArea* dock = dockScroll();
    if (!dock || !propertiesInspector_)
        return;
    using InspectorSection = ImageEditorPropertiesInspector::Section;
    const bool isStyleTopic = reveal.topic == ImageEditorPropertiesTopic::layerStyle;
    const InspectorSection styleSection =
        reveal.effect ? styleEffectSection(*reveal.effect) : InspectorSection::layerStyle;
    // The inspector opens its lower sections over the turns after it shows;
    // the one asked for is there before it is looked for, with enough below
    // it for the dock to scroll it up.
    propertiesInspector_->openThrough(isStyleTopic ? styleSection : InspectorSection::adjustment,
                                      dock->viewport()->height());
    // The section just opened; its place is known once the layouts ran.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QWidget* content = dock->widget();
    // The adjustment section opens with the transform and document size
    // blocks; the adjustment itself starts at its picker.
    QWidget* target =
        isStyleTopic
            ? propertiesInspector_->sectionFrame(styleSection)
            : propertiesInspector_->findChild<QWidget*>(QStringLiteral("image-editor-inspector-adjustment-picker"));
    // A part that shows nothing now: the panel's own top.
    if (!target || !target->isVisibleTo(content))
        target = section(Section::properties);
    // The adjustment's controls end at the Apply row of the commands below.
    QWidget* last = isStyleTopic ? target
                                 : propertiesInspector_->findChild<QWidget*>(QStringLiteral(
                                     "image-editor-inspector-command-imageEditor.action.applyAdjustment"));
    bringIntoView(target, last && last->isVisibleTo(content) ? last : target);
}

void ImageEditorRightDockColumn::revealFilters()
{
    makeShownPanels();
    if (!quickFilterPanel_)
        return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    bringIntoView(section(Section::filters),
                  quickFilterPanel_->findChild<QWidget*>(QStringLiteral("image-editor-filter-apply")));
}

QScrollArea* ImageEditorRightDockColumn::dockScroll() const
{
    QScrollArea* dock = nullptr;
    for (QWidget* holder = parentWidget(); holder && !dock; holder = holder->parentWidget())
        dock = qobject_cast<QScrollArea*>(holder);
    return dock;
}

void ImageEditorRightDockColumn::bringIntoView(QWidget* first, QWidget* last)
{
    QScrollArea* scroll = dockScroll();
    if (!scroll || !first)
        return;
    revealedFirst_ = first;
    revealedLast_ = last ? last : first;
    if (!isHoldingReveal_) {
        isHoldingReveal_ = true;
        // The part keeps its place while the dock settles: sections above it
        // laid out late (a part made in an idle turn, a layout that ran at
        // the width before the scroll bar showed) moved it out of sight once
        // it had been scrolled to. Until the user takes the dock over.
        qApp->installEventFilter(this);
    }
    if (!isFollowingDockLayout_) {
        isFollowingDockLayout_ = true;
        connect(scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { keepRevealedInView(); });
        scroll->widget()->installEventFilter(this);
    }
    keepRevealedInView();
}

void ImageEditorRightDockColumn::keepRevealedInView()
{
    QScrollArea* scroll = dockScroll();
    if (!isHoldingReveal_ || !scroll)
        return;
    QWidget* content = scroll->widget();
    if (!revealedFirst_ || !revealedLast_ || !revealedFirst_->isVisibleTo(content)
        || !revealedLast_->isVisibleTo(content)) {
        releaseReveal();
        return;
    }
    // The first control at the top, a margin above it; the rows down to the
    // Apply row below it where the dock has the height, and where it has not,
    // the first control still in sight.
    constexpr int margin = 8;
    const int top = revealedFirst_->mapTo(content, QPoint()).y() - margin;
    QScrollBar* bar = scroll->verticalScrollBar();
    if (bar->value() != top)
        bar->setValue(top);
}

void ImageEditorRightDockColumn::releaseReveal()
{
    if (!isHoldingReveal_)
        return;
    isHoldingReveal_ = false;
    qApp->removeEventFilter(this);
}

EditorDockDisclosure* ImageEditorRightDockColumn::section(Section section) const
{
    return sections_[std::size_t(section)];
}

QWidget* ImageEditorRightDockColumn::sectionContent(Section section) const { return this->section(section)->content(); }

} // namespace nilt
