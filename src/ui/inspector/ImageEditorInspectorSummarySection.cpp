/*
 * Stacks the scale row, the rotate row and a one-line summary label between two dividers, and
 * rewrites the label's text on refresh. The two rows get the view when they are built and are not
 * touched by the refresh here.
 */
#include "ui/inspector/ImageEditorInspectorSummarySection.h"

#include "ui/inspector/ImageEditorInspectorControls.h"
#include "ui/inspector/ImageEditorInspectorPenSection.h"
#include "ui/workspace/EditorDivider.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/inspector/ImageEditorLayerValueSummary.h"

#include <QVBoxLayout>

namespace nilt {

ImageEditorInspectorSummarySection::ImageEditorInspectorSummarySection(ImageEditorView& view, QWidget* parent)
    : QWidget(parent),
      view_(view),
      summary_(new ImageEditorInspectorElidedLabel(this))
{
    // The order of the addWidget calls is the order on screen, top to bottom.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(makeInspectorSectionDivider(this));
    column->addWidget(makeInspectorLayerScaleRow(view_, this));
    column->addWidget(makeInspectorLayerRotateRow(view_, this));
    summary_->setObjectName(QStringLiteral("image-editor-layer-value-summary"));
    summary_->setFont(inspectorValueFont());
    summary_->setPalette(inspectorSecondaryTextPalette(summary_->palette()));
    column->addWidget(summary_);
    column->addWidget(makeInspectorSectionDivider(this));
}

void ImageEditorInspectorSummarySection::refreshFromViewModel()
{
    // The text is computed anew from the view model on every call, so nothing is cached here that
    // could go stale.
    summary_->setFullText(selectedLayerValueSummary(view_.viewModel()));
}

} // namespace nilt
