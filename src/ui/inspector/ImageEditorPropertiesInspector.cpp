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

#include <QComboBox>
#include <QEvent>
#include <QVBoxLayout>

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

    place(Section::layerHeader, new ImageEditorInspectorLayerHeaderSection(view_));
    place(Section::figmaImageFill, new ImageEditorInspectorFigmaImageFillSection(view_));
    place(Section::figmaComponentProperties, new ImageEditorInspectorFigmaComponentPropertiesSection(view_));
    place(Section::adjustment, new ImageEditorInspectorAdjustmentSection(view_));
    place(Section::selectionAndFill, new ImageEditorInspectorSelectionSection(view_));
    place(Section::filterParameters,
          new ImageEditorInspectorFilterSection(view_, ImageEditorInspectorFilterSection::Part::filters));
    place(Section::distortionFilterParameters,
          new ImageEditorInspectorFilterSection(view_, ImageEditorInspectorFilterSection::Part::distortion));
    place(Section::smartFilters, new ImageEditorInspectorSmartFilterSection(view_));
    place(Section::text, new ImageEditorInspectorTextSection(view_));
    place(Section::pathProperties, new ImageEditorInspectorPathSection(view_));
    place(Section::penAndLayerCommands, new ImageEditorInspectorPenSection(view_));
    place(Section::layerValueSummary, new ImageEditorInspectorSummarySection(view_));
    const std::pair<Section, ImageEditorInspectorStyleSection> styleSections[] = {
        {Section::layerStyle, ImageEditorInspectorStyleSection::layerStyle},
        {Section::dropShadow, ImageEditorInspectorStyleSection::dropShadow},
        {Section::innerShadow, ImageEditorInspectorStyleSection::innerShadow},
        {Section::glow, ImageEditorInspectorStyleSection::glow},
        {Section::overlay, ImageEditorInspectorStyleSection::overlay},
        {Section::satin, ImageEditorInspectorStyleSection::satin},
        {Section::bevel, ImageEditorInspectorStyleSection::bevel},
    };
    for (const auto& [section, style] : styleSections)
        place(section, makeInspectorLayerStyleSection(view_, style, sectionFrame(section)));
    place(Section::shapeAndLayout, new ImageEditorInspectorShapeSection(view_));
    auto* documentTransform = new QWidget(sectionFrame(Section::documentTransform));
    auto* documentTransformColumn = new QVBoxLayout(documentTransform);
    documentTransformColumn->setContentsMargins(0, 0, 0, 0);
    documentTransformColumn->addWidget(makeInspectorSectionDivider(documentTransform));
    if (QWidget* buttons = makeInspectorQuickTransformButtons(view_, documentTransform))
        documentTransformColumn->addWidget(buttons);
    place(Section::documentTransform, documentTransform);
    // The dock has a fixed width and clips its column: pickers size to a
    // few characters rather than to their longest item (font names, filter
    // titles), so no row pushes the column wider than the dock.
    // A wheel turned over a picker scrolls the column instead of changing
    // the value under the pointer.
    for (QComboBox* picker : findChildren<QComboBox*>()) {
        picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        picker->setMinimumContentsLength(6);
        picker->installEventFilter(this);
    }
    refresh();
}

void ImageEditorPropertiesInspector::place(Section section, QWidget* content)
{
    Entry& entry = entries_[std::size_t(section)];
    entry.content = content;
    entry.body = dynamic_cast<ImageEditorInspectorSectionBody*>(content);
    if (content)
        entry.frame->layout()->addWidget(content);
}

bool ImageEditorPropertiesInspector::eventFilter(QObject* watched, QEvent* event)
{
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
