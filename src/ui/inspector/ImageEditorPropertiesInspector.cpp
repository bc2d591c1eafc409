#include "ui/inspector/ImageEditorPropertiesInspector.h"

#include "styles/ImageEditorLayerStyleTargets.h"
#include "ui/inspector/ImageEditorInspectorAdjustmentSection.h"
#include "ui/inspector/ImageEditorInspectorControls.h"
#include "ui/inspector/ImageEditorInspectorFigmaSections.h"
#include "ui/inspector/ImageEditorInspectorFilterSection.h"
#include "ui/inspector/ImageEditorInspectorLayerHeaderSection.h"
#include "ui/inspector/ImageEditorInspectorPathSection.h"
#include "ui/inspector/ImageEditorInspectorPenSection.h"
#include "ui/inspector/ImageEditorInspectorSectionContent.h"
#include "ui/inspector/ImageEditorInspectorSelectionSection.h"
#include "ui/inspector/ImageEditorInspectorShapeSection.h"
#include "ui/inspector/ImageEditorInspectorSmartFilterSection.h"
#include "ui/inspector/ImageEditorInspectorSummarySection.h"
#include "ui/inspector/ImageEditorInspectorTextSection.h"
#include "ui/workspace/EditorDivider.h"
#include "ui/workspace/ImageEditorView.h"
#include "ui/workspace/OwedGeometryEvents.h"

#include <QAbstractEventDispatcher>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QVBoxLayout>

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
    constexpr qint64 busyTurnNs = 2'000'000;
    const bool isTurnBusy = windowPaintedThisTurn_ || partAskedFor_.nsecsElapsed() > busyTurnNs;
    if ((partsMade_ < partCount || !owedParts_.empty()) && (isTurnBusy || takeNextStep())) {
        makePartsLater();
    } else if (paintWatchedWindow_) {
        paintWatchedWindow_->removeEventFilter(this);
        paintWatchedWindow_ = nullptr;
    }
    return true;
}

bool ImageEditorPropertiesInspector::takeNextStep()
{
    if (owedParts_.empty()) {
        makeNextPart();
    } else {
        if (QWidget* part = owedParts_.front())
            OwedGeometryEvents::sendWithin(*part);
        owedParts_.erase(owedParts_.begin());
    }
    return partsMade_ < partCount || !owedParts_.empty();
}

bool ImageEditorPropertiesInspector::makeNextPart()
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
    const int part = partsMade_;
    if (part >= partCount)
        return false;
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
    return partsMade_ < partCount;
}

void ImageEditorPropertiesInspector::makeRemainingParts()
{
    while (makeNextPart()) {}
}

void ImageEditorPropertiesInspector::showEvent(QShowEvent* event)
{
    makeRemainingParts();
    QWidget::showEvent(event);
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
    makeRemainingParts();
    const ImageEditorLayerStyleTargetsScope styleTargets(view_.viewModel());
    for (int i = 0; i < sectionCount; ++i) {
        Entry& entry = entries_[std::size_t(i)];
        const bool shown = isSectionShown(Section(i));
        if (entry.frame->isHidden() == shown)
            entry.frame->setVisible(shown);
        if (shown && entry.body)
            entry.body->refreshFromViewModel();
    }
}

} // namespace nilt
