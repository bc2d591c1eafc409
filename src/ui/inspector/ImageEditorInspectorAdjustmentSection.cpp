#include "ui/inspector/ImageEditorInspectorAdjustmentSection.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorTransformTargets.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "render/ImageEditorAdjustmentKernels.h"
#include "ui/controls/ImageEditorCasePicker.h"
#include "ui/inspector/ImageEditorInspectorControls.h"
#include "ui/inspector/ImageEditorInspectorDocumentSizeBlock.h"
#include "ui/inspector/ImageEditorInspectorStepSlider.h"
#include "ui/inspector/ImageEditorInspectorTransformBlock.h"
#include "ui/workspace/EditorFonts.h"
#include "ui/workspace/ImageEditorView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace nilt {

bool ImageEditorInspectorAdjustmentSection::usesAmountSlider(ImageEditorAdjustment adjustment)
{
    using A = ImageEditorAdjustment;
    switch (adjustment) {
    case A::brightness:
    case A::contrast:
    case A::saturation:
    case A::hue:
    case A::invert:
    case A::threshold:
    case A::blur:
    case A::sharpen:
        return true;
    default:
        return false;
    }
}

ImageEditorInspectorAdjustmentSection::ImageEditorInspectorAdjustmentSection(ImageEditorView& view, QWidget* parent)
    : QWidget(parent),
      view_(view),
      transform_(new ImageEditorInspectorTransformBlock(view, this)),
      documentSize_(new ImageEditorInspectorDocumentSizeBlock(view, this)),
      picker_(new QComboBox(this)),
      amountSlider_(new ImageEditorInspectorStepSlider(-1, 1, 0.05, this)),
      posterizeEditor_(new QWidget(this)),
      posterizeValue_(new QLabel(posterizeEditor_)),
      posterizeSlider_(new ImageEditorInspectorStepSlider(2, 32, 1, posterizeEditor_)),
      editorColumn_(new QVBoxLayout)
{
    setObjectName(QStringLiteral("image-editor-inspector-adjustment"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(transform_);
    column->addWidget(makeInspectorSectionDivider(this));
    column->addWidget(documentSize_);
    column->addWidget(makeInspectorSectionDivider(this));

    auto* pickerRow = new QHBoxLayout;
    QLabel* pickerTitle = makeInspectorCaption(this);
    pickerTitle->setText(L10n::string(QStringLiteral("imageEditor.properties.adjustment")));
    pickerTitle->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    pickerRow->addWidget(pickerTitle);
    picker_->setObjectName(QStringLiteral("image-editor-inspector-adjustment-picker"));
    picker_->setFocusPolicy(Qt::NoFocus);
    addCaseItems<ImageEditorAdjustment>(picker_);
    onCasePicked<ImageEditorAdjustment>(picker_, this, [this](ImageEditorAdjustment adjustment) {
        view_.viewModel().adjustmentControls.selectedAdjustment = adjustment;
    });
    pickerRow->addWidget(picker_, 1);
    column->addLayout(pickerRow);

    amountSlider_->setObjectName(QStringLiteral("image-editor-inspector-adjustment-amount"));
    connect(amountSlider_, &ImageEditorInspectorStepSlider::valueMoved, this,
            [this](double value) { view_.viewModel().adjustmentControls.adjustmentValue = value; });
    column->addWidget(amountSlider_);

    auto* posterizeColumn = new QVBoxLayout(posterizeEditor_);
    posterizeColumn->setContentsMargins(0, 0, 0, 0);
    posterizeColumn->setSpacing(3);
    auto* posterizeRow = new QHBoxLayout;
    auto* posterizeTitle =
        new QLabel(L10n::string(QStringLiteral("imageEditor.option.posterizeLevels")), posterizeEditor_);
    posterizeTitle->setTextFormat(Qt::PlainText);
    posterizeTitle->setFont(editorSystemFont(11, QFont::DemiBold));
    posterizeTitle->setPalette(inspectorSecondaryTextPalette(posterizeTitle->palette()));
    posterizeValue_->setTextFormat(Qt::PlainText);
    posterizeValue_->setFont(inspectorValueFont());
    posterizeValue_->setPalette(inspectorSecondaryTextPalette(posterizeValue_->palette()));
    posterizeRow->addWidget(posterizeTitle);
    posterizeRow->addStretch(1);
    posterizeRow->addWidget(posterizeValue_);
    posterizeColumn->addLayout(posterizeRow);
    posterizeSlider_->setObjectName(QStringLiteral("image-editor-inspector-posterize-levels"));
    // The level count stored as the adjustment value; the same rule reads
    // the count back from any stored value.
    connect(posterizeSlider_, &ImageEditorInspectorStepSlider::valueMoved, this, [this](double value) {
        view_.viewModel().adjustmentControls.adjustmentValue = double(posterizeLevelCount(value));
    });
    posterizeColumn->addWidget(posterizeSlider_);
    column->addWidget(posterizeEditor_);

    editorColumn_->setContentsMargins(0, 0, 0, 0);
    editorColumn_->setSpacing(6);
    column->addLayout(editorColumn_);
    // The curve graph also follows an active curves layer by itself, so it
    // exists from the start.
    (void)editorFor(ImageEditorAdjustment::curves);
}

QWidget* ImageEditorInspectorAdjustmentSection::editorFor(ImageEditorAdjustment adjustment)
{
    if (usesAmountSlider(adjustment) || adjustment == ImageEditorAdjustment::posterize)
        return nullptr;
    const auto found = editors_.find(adjustment);
    if (found != editors_.end())
        return found->second;
    QWidget* editor = makeInspectorAdjustmentEditor(view_, adjustment, this);
    if (editor)
        editorColumn_->addWidget(editor);
    editors_[adjustment] = editor;
    return editor;
}

void ImageEditorInspectorAdjustmentSection::showEditor(ImageEditorAdjustment adjustment)
{
    (void)editorFor(adjustment);
    // An editor that implements the section body shows for its kind only;
    // any other editor decides its visibility itself.
    for (const auto& [kind, editor] : editors_) {
        auto* body = dynamic_cast<ImageEditorInspectorSectionBody*>(editor);
        if (!body)
            continue;
        const bool shown = kind == adjustment && body->isShownInInspector();
        if (editor->isHidden() == shown)
            editor->setVisible(shown);
        if (shown)
            body->refreshFromViewModel();
    }
}

void ImageEditorInspectorAdjustmentSection::refreshFromViewModel()
{
    ImageEditorViewModel& viewModel = view_.viewModel();
    const bool hasBounds = selectedLayersTransformBounds(viewModel).has_value();
    transform_->setVisible(hasBounds);
    if (hasBounds)
        transform_->refreshFromViewModel();
    documentSize_->refreshFromViewModel();

    const ImageEditorAdjustment adjustment = viewModel.adjustmentControls.selectedAdjustment.get();
    showCase(picker_, adjustment);
    const double value = viewModel.adjustmentControls.adjustmentValue.get();
    const bool amount = usesAmountSlider(adjustment);
    amountSlider_->setVisible(amount);
    if (amount)
        amountSlider_->setShownValue(value);
    const bool posterize = adjustment == ImageEditorAdjustment::posterize;
    posterizeEditor_->setVisible(posterize);
    if (posterize) {
        const int levels = posterizeLevelCount(value);
        posterizeValue_->setText(QString::number(levels));
        posterizeSlider_->setShownValue(levels);
    }
    showEditor(adjustment);
}

} // namespace nilt
