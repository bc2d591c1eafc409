#include "ui/inspector/ImageEditorPropertiesInspector.h"

#include "styles/ImageEditorLayerStyleTargets.h"
#include "ui/inspector/ImageEditorInspectorAdjustmentSection.h"
#include "ui/inspector/ImageEditorInspectorControls.h"
#include "ui/inspector/ImageEditorInspectorFigmaSections.h"
#include "ui/inspector/ImageEditorInspectorFilterSection.h"
#include "ui/inspector/ImageEditorInspectorLayerHeaderSection.h"
#include "ui/inspector/ImageEditorInspectorPathSection.h"
#include "ui/inspector/ImageEditorInspectorPenSection.h"
#include "ui/inspector/ImageEditorInspectorSectionBody.h"
#include "ui/inspector/ImageEditorInspectorSelectionSection.h"
#include "ui/inspector/ImageEditorInspectorShapeSection.h"
#include "ui/inspector/ImageEditorInspectorSmartFilterSection.h"
#include "ui/inspector/ImageEditorInspectorSummarySection.h"
#include "ui/inspector/ImageEditorInspectorTextSection.h"
#include "ui/inspector/sections/ImageEditorInspectorSectionContent.h"
#include "ui/workspace/EditorDivider.h"
#include "ui/workspace/ImageEditorView.h"
#include "ui/workspace/ImageEditorWindowMemoryShortage.h"
#include "ui/workspace/OwedGeometryEvents.h"

#include <QAbstractEventDispatcher>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

namespace nilt {
namespace {

using Section = ImageEditorPropertiesInspector::Section;

constexpr const char* sectionNames[ImageEditorPropertiesInspector::sectionCount] = {
    "layer-header",
    "figma-image-fill",
    "figma-component-properties",
    "shape-and-layout",
    "adjustment",
    "selection-and-fill",
    "filter-parameters",
    "distortion-filter-parameters",
    "smart-filters",
    "text",
    "path-properties",
    "pen-and-layer-commands",
    "layer-value-summary",
    "layer-style",
    "drop-shadow",
    "inner-shadow",
    "glow",
    "overlay",
    "satin",
    "bevel",
    "document-transform",
};

// The section each part of the idle order fills: the sections top first,
// but for the shape section and its style block (some 15 ms between them)
// after the style sections, and the document's quick transform row last.
constexpr Section inspectorPartSections[] = {
    Section::layerHeader,
    Section::figmaImageFill,
    Section::figmaComponentProperties,
    Section::adjustment,
    Section::selectionAndFill,
    Section::filterParameters,
    Section::distortionFilterParameters,
    Section::smartFilters,
    Section::text,
    Section::pathProperties,
    Section::penAndLayerCommands,
    Section::layerValueSummary,
    Section::layerStyle,
    Section::dropShadow,
    Section::innerShadow,
    Section::glow,
    Section::overlay,
    Section::satin,
    Section::bevel,
    Section::shapeAndLayout,
    Section::shapeAndLayout,
    Section::documentTransform,
};

// Holds a shown inspector's column layout while sections show, hide and
// read: Qt lays out a widget's holders up to the window as it shows it, so
// every section a turn opened or showed laid out the whole column again,
// and the frames of sections shown for the first time at a size the column
// then changed. Let go, the column and its holders are laid out once, as
// Qt lays them out for one showing, before anything paints.
class InspectorColumnLayoutHold {
public:
    explicit InspectorColumnLayoutHold(QLayout* column) : column_(column && column->isEnabled() ? column : nullptr)
    {
        if (column_)
            column_->setEnabled(false);
    }
    InspectorColumnLayoutHold(const InspectorColumnLayoutHold&) = delete;
    InspectorColumnLayoutHold& operator=(const InspectorColumnLayoutHold&) = delete;
    ~InspectorColumnLayoutHold()
    {
        if (!column_)
            return;
        column_->setEnabled(true);
        column_->invalidate();
        // The holders Qt lays out for a showing, outermost last.
        std::vector<QWidget*> holders;
        for (QWidget* holder = column_->parentWidget(); holder && holder->isVisible() && holder->layout();
             holder = holder->parentWidget()) {
            holders.push_back(holder);
            if (holder->isWindow())
                break;
        }
        // Each told its size may have changed, then laid out outermost
        // first: a holder placing the one inside it lays that one out at the
        // size it keeps. Inside out, as Qt goes, each was laid out at the
        // size it had, then again at the one its holder gave it.
        for (QWidget* holder : holders)
            holder->updateGeometry();
        for (auto holder = holders.rbegin(); holder != holders.rend(); ++holder)
            (*holder)->layout()->activate();
        for (QWidget* holder : holders)
            holder->layout()->activate();
    }

private:
    QLayout* column_;
};

QEvent::Type inspectorPartTurnEvent()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

} // namespace

ImageEditorPropertiesInspector::ImageEditorPropertiesInspector(ImageEditorView& view, QWidget* parent)
    : QWidget(parent),
      view_(view)
{
    setObjectName(QStringLiteral("image-editor-properties-inspector"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    for (int i = 0; i < sectionCount; ++i) {
        auto* frame = new QWidget(this);
        frame->setObjectName(QStringLiteral("image-editor-inspector-section-") + QLatin1String(sectionNames[i]));
        auto* layout = new QVBoxLayout(frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        frame->hide();
        column->addWidget(frame);
        entries_[std::size_t(i)].frame = frame;
    }

    makePartsLater();
}

void ImageEditorPropertiesInspector::makePartsLater()
{
    // A part a turn of its own, once the loop has nothing else to do: never
    // on a turn busy with other work, like an open's install or first paint.
    // The loop says it is about to wait at the start of every turn, whatever
    // is queued, so the part is asked for behind all that is, and left to a
    // later turn when the window painted before it or the work before it
    // took more than a sliver of the frame (the right dock coming in shows
    // and places its rows on the turn after it is built, with the first part
    // asked for then).
    if (isStepAsked_)
        return;
    isStepAsked_ = true;
    const auto askForPart = [this] {
        if (QWidget* shown = window(); shown != paintWatchedWindow_) {
            if (paintWatchedWindow_)
                paintWatchedWindow_->removeEventFilter(this);
            paintWatchedWindow_ = shown;
            if (shown != this)
                shown->installEventFilter(this);
        }
        windowPaintedThisTurn_ = false;
        partAskedFor_.start();
        QCoreApplication::postEvent(this, new QEvent(inspectorPartTurnEvent()), std::numeric_limits<int>::min());
    };
    if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance(thread()))
        connect(loop, &QAbstractEventDispatcher::aboutToBlock, this, askForPart, Qt::SingleShotConnection);
    else
        askForPart();
}

bool ImageEditorPropertiesInspector::event(QEvent* event)
{
    if (event->type() != inspectorPartTurnEvent()) {
        // An inspector without a window of its own around it is its window.
        if (event->type() == QEvent::UpdateRequest)
            windowPaintedThisTurn_ = true;
        return QWidget::event(event);
    }
    isStepAsked_ = false;
    constexpr qint64 busyTurnNs = 2'000'000;
    const bool isTurnBusy = windowPaintedThisTurn_ || partAskedFor_.nsecsElapsed() > busyTurnNs;
    if (hasStepLeft() && !isTurnBusy && !ImageEditorWindowMemoryShortage::hasRoomForAnIdleStep()) {
        // The rest waits for room, looked for a while later rather than on
        // every turn: a section not made yet is one that does not show.
        QTimer::singleShot(ImageEditorWindowMemoryShortage::idleStepRetryMs, this, [this] { makePartsLater(); });
    } else if (hasStepLeft() && (isTurnBusy || takeNextStep())) {
        makePartsLater();
    } else if (paintWatchedWindow_) {
        paintWatchedWindow_->removeEventFilter(this);
        paintWatchedWindow_ = nullptr;
    }
    return true;
}

bool ImageEditorPropertiesInspector::hasStepLeft() const
{
    // An opening left unfinished by a hide goes on when the inspector shows.
    return partsMade_ < partCount || !owedParts_.empty() || (isOpening() && isVisible())
           || (adjustmentSection() && adjustmentSection()->hasEditorsToMake());
}

ImageEditorInspectorAdjustmentSection* ImageEditorPropertiesInspector::adjustmentSection() const
{
    return static_cast<ImageEditorInspectorAdjustmentSection*>(sectionContent(Section::adjustment));
}

void ImageEditorPropertiesInspector::makeNextAdjustmentEditor()
{
    // The editors of the adjustment kinds, once every part is made: the
    // kind picked first (an adjustment's menu item) shows its editor in the
    // turn that opens it, made here ahead of it.
    ImageEditorInspectorAdjustmentSection* section = adjustmentSection();
    if (!section || !section->makeNextEditorAhead())
        return;
    owedParts_.emplace_back(section);
}

bool ImageEditorPropertiesInspector::takeNextStep()
{
    if (isOpening() && isVisible()) {
        if (!makePartFor(Section(sectionsOpen_)))
            openNextSection();
    } else if (owedParts_.empty()) {
        if (!makeNextPart())
            makeNextAdjustmentEditor();
    } else {
        if (QWidget* part = owedParts_.front())
            OwedGeometryEvents::sendWithin(*part);
        owedParts_.erase(owedParts_.begin());
    }
    return hasStepLeft();
}

bool ImageEditorPropertiesInspector::makeNextPart()
{
    const auto unmade = std::find(isPartMade_.begin(), isPartMade_.end(), false);
    if (unmade == isPartMade_.end())
        return false;
    makePart(int(unmade - isPartMade_.begin()));
    return true;
}

bool ImageEditorPropertiesInspector::makePartFor(Section section)
{
    for (int part = 0; part < partCount; ++part) {
        if (inspectorPartSections[part] == section && !isPartMade_[std::size_t(part)])
            return makePart(part);
    }
    return false;
}

bool ImageEditorPropertiesInspector::makePart(int part)
{
    static constexpr std::pair<Section, ImageEditorInspectorStyleSection> styleSections[] = {
        {Section::layerStyle, ImageEditorInspectorStyleSection::layerStyle},
        {Section::dropShadow, ImageEditorInspectorStyleSection::dropShadow},
        {Section::innerShadow, ImageEditorInspectorStyleSection::innerShadow},
        {Section::glow, ImageEditorInspectorStyleSection::glow},
        {Section::overlay, ImageEditorInspectorStyleSection::overlay},
        {Section::satin, ImageEditorInspectorStyleSection::satin},
        {Section::bevel, ImageEditorInspectorStyleSection::bevel},
    };
    constexpr int firstStylePart = 12;
    constexpr int styleParts = int(std::size(styleSections));
    static_assert(std::size(inspectorPartSections) == std::size_t(partCount));
    if (part < 0 || part >= partCount || isPartMade_[std::size_t(part)])
        return false;
    // A section opened short of the room for its part opens empty, and the
    // part follows in an idle moment once there is room.
    if (!ImageEditorWindowMemoryShortage::hasRoomForAnIdleStep())
        return false;
    isPartMade_[std::size_t(part)] = true;
    ++partsMade_;
    switch (part) {
    case 0:
        place(Section::layerHeader, new ImageEditorInspectorLayerHeaderSection(view_));
        break;
    case 1:
        place(Section::figmaImageFill, new ImageEditorInspectorFigmaImageFillSection(view_));
        break;
    case 2:
        place(Section::figmaComponentProperties, new ImageEditorInspectorFigmaComponentPropertiesSection(view_));
        break;
    case 3:
        place(Section::adjustment, new ImageEditorInspectorAdjustmentSection(view_));
        break;
    case 4:
        place(Section::selectionAndFill, new ImageEditorInspectorSelectionSection(view_));
        break;
    case 5:
        place(Section::filterParameters,
              new ImageEditorInspectorFilterSection(view_, ImageEditorInspectorFilterSection::Part::filters));
        break;
    case 6:
        place(Section::distortionFilterParameters,
              new ImageEditorInspectorFilterSection(view_, ImageEditorInspectorFilterSection::Part::distortion));
        break;
    case 7:
        place(Section::smartFilters, new ImageEditorInspectorSmartFilterSection(view_));
        break;
    case 8:
        place(Section::text, new ImageEditorInspectorTextSection(view_));
        break;
    case 9:
        place(Section::pathProperties, new ImageEditorInspectorPathSection(view_));
        break;
    case 10:
        place(Section::penAndLayerCommands, new ImageEditorInspectorPenSection(view_));
        break;
    case 11:
        place(Section::layerValueSummary, new ImageEditorInspectorSummarySection(view_));
        break;
    case firstStylePart + styleParts:
        place(Section::shapeAndLayout, new ImageEditorInspectorShapeSection(view_));
        break;
    case firstStylePart + styleParts + 1:
        if (QWidget* block = static_cast<ImageEditorInspectorShapeSection*>(sectionContent(Section::shapeAndLayout))
                                 ->makeStyleBlock()) {
            adjustPickers(*block);
            owedParts_.emplace_back(block);
        }
        break;
    case firstStylePart + styleParts + 2: {
        auto* documentTransform = new QWidget(sectionFrame(Section::documentTransform));
        auto* documentTransformColumn = new QVBoxLayout(documentTransform);
        documentTransformColumn->setContentsMargins(0, 0, 0, 0);
        documentTransformColumn->addWidget(makeInspectorSectionDivider(documentTransform));
        if (QWidget* buttons = makeInspectorQuickTransformButtons(view_, documentTransform))
            documentTransformColumn->addWidget(buttons);
        place(Section::documentTransform, documentTransform);
        break;
    }
    default: {
        const auto& [section, style] = styleSections[part - firstStylePart];
        place(section, makeInspectorLayerStyleSection(view_, style, sectionFrame(section)));
        break;
    }
    }
    static_assert(firstStylePart + styleParts + 3 == partCount);
    return true;
}

void ImageEditorPropertiesInspector::openNextSection()
{
    const auto section = Section(sectionsOpen_);
    while (makePartFor(section)) {}
    ++sectionsOpen_;
    Entry& entry = entries_[std::size_t(section)];
    const bool shown = isSectionShown(section);
    if (entry.frame->isHidden() == shown)
        entry.frame->setVisible(shown);
    if (!shown)
        return;
    if (entry.body) {
        const ImageEditorLayerStyleTargetsScope styleTargets(view_.viewModel());
        entry.body->refreshFromViewModel();
    }
    openHeight_ += entry.frame->sizeHint().height() + layout()->spacing();
}

void ImageEditorPropertiesInspector::openDownTo(int bottom)
{
    // Not held here but by the callers that may: opened from a scroll of
    // the dock, the holders laid out inside the scroll bar's change left
    // the dock scrolled elsewhere than a reveal asked.
    while (isOpening() || sectionsOpen_ == 0) {
        if (openHeight_ > 0 && openHeight_ >= bottom)
            break;
        openNextSection();
    }
    if (hasStepLeft())
        makePartsLater();
}

void ImageEditorPropertiesInspector::openThrough(Section section, int heightBelow)
{
    const InspectorColumnLayoutHold hold(layout());
    while (sectionsOpen_ <= int(section))
        openNextSection();
    if (heightBelow > 0)
        openDownTo(openHeight_ + heightBelow);
}

void ImageEditorPropertiesInspector::openAll() { openThrough(Section(sectionCount - 1)); }

int ImageEditorPropertiesInspector::shownHeight() const
{
    QScrollArea* dock = nullptr;
    for (QWidget* holder = parentWidget(); holder && !dock; holder = holder->parentWidget())
        dock = qobject_cast<QScrollArea*>(holder);
    if (!dock)
        return window()->height();
    QWidget* viewport = dock->viewport();
    // The inspector's top as the nearest of it and its holders that a
    // layout has placed says: a section just opened in the dock has not been
    // placed yet, and lies below its header.
    const QWidget* placed = this;
    while (placed->parentWidget() != viewport && !placed->testAttribute(Qt::WA_Resized))
        placed = placed->parentWidget();
    const int top = placed->mapTo(viewport, QPoint()).y();
    return std::clamp(viewport->height() - top, 0, viewport->height());
}

void ImageEditorPropertiesInspector::followDockScrolls()
{
    QScrollArea* dock = nullptr;
    for (QWidget* holder = parentWidget(); holder && !dock; holder = holder->parentWidget())
        dock = qobject_cast<QScrollArea*>(holder);
    if (!dock || dock == scrolledDock_)
        return;
    scrolledDock_ = dock;
    connect(dock->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, dock] {
        if (isOpening() && isVisible())
            openDownTo(mapFrom(dock->viewport(), QPoint(0, dock->viewport()->height())).y());
    });
}

void ImageEditorPropertiesInspector::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (sectionsOpen_ == sectionCount)
        return;
    // The refresh that follows a show opens it; one is queued for a show
    // that none follows.
    isOpeningPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isOpeningPending_)
                refresh();
        },
        Qt::QueuedConnection);
}

bool ImageEditorPropertiesInspector::focusNextPrevChild(bool next)
{
    // The focus moves on through sections that are all there.
    if (isOpening())
        openAll();
    return QWidget::focusNextPrevChild(next);
}

void ImageEditorPropertiesInspector::place(Section section, QWidget* content)
{
    Entry& entry = entries_[std::size_t(section)];
    entry.content = content;
    entry.body = dynamic_cast<ImageEditorInspectorSectionBody*>(content);
    if (content)
        entry.frame->layout()->addWidget(content);
    adjustPickers(*entry.frame);
    owedParts_.emplace_back(entry.frame);
    // Opened before there was room for its part, the section shows as the
    // part comes, rather than at the next change of the document.
    if (int(section) < sectionsOpen_ && isSectionShown(section)) {
        entry.frame->setVisible(true);
        if (entry.body) {
            const ImageEditorLayerStyleTargetsScope styleTargets(view_.viewModel());
            entry.body->refreshFromViewModel();
        }
    }
}

void ImageEditorPropertiesInspector::adjustPickers(QWidget& within)
{
    // The dock has a fixed width and clips its column: pickers size to a
    // few characters rather than to their longest item (font names, filter
    // titles), so no row pushes the column wider than the dock.
    // A wheel turned over a picker scrolls the column instead of changing
    // the value under the pointer.
    for (QComboBox* picker : within.findChildren<QComboBox*>()) {
        picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        picker->setMinimumContentsLength(6);
        picker->installEventFilter(this);
    }
}

bool ImageEditorPropertiesInspector::eventFilter(QObject* watched, QEvent* event)
{
    // The window paints all it must on the update request it is posted.
    if (event->type() == QEvent::UpdateRequest && watched == paintWatchedWindow_)
        windowPaintedThisTurn_ = true;
    if (event->type() == QEvent::Wheel && qobject_cast<QComboBox*>(watched)) {
        // Ignored, so the application hands the wheel on to the scroll area.
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool ImageEditorPropertiesInspector::isSectionShown(Section section) const
{
    const Entry& entry = entries_[std::size_t(section)];
    return entry.content && (!entry.body || entry.body->isShownInInspector());
}

void ImageEditorPropertiesInspector::refresh()
{
    const ImageEditorLayerStyleTargetsScope styleTargets(view_.viewModel());
    const InspectorColumnLayoutHold hold(layout());
    // Sections opened here read the view model as they open.
    const int wereOpen = sectionsOpen_;
    if (isOpeningPending_ && isVisible()) {
        isOpeningPending_ = false;
        followDockScrolls();
        openDownTo(shownHeight());
    }
    for (int i = 0; i < wereOpen; ++i) {
        Entry& entry = entries_[std::size_t(i)];
        const bool shown = isSectionShown(Section(i));
        if (entry.frame->isHidden() == shown)
            entry.frame->setVisible(shown);
        if (shown && entry.body)
            entry.body->refreshFromViewModel();
    }
}

} // namespace nilt
