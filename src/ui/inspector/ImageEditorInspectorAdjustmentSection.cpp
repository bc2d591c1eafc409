/*
 * Shows the transform and document size blocks, a picker for the adjustment, and the controls of
 * the adjustment picked. Handlers only write the view model's adjustment controls;
 * refreshFromViewModel carries the values back to the widgets. A refresh first waits for any
 * pending measurement of the transform bounds, then asks a gate whether something it reads has
 * changed, and only then fills the rows. Adjustments not served by one of the two sliders get an
 * editor of their own, made on first need or ahead of time one per call, and kept for reuse.
 */
#include "ui/inspector/ImageEditorInspectorAdjustmentSection.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorTransformContentFramesOnAWorker.h"
#include "editor/layers/ImageEditorTransformTargets.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "render/ImageEditorAdjustmentKernels.h"
#include "ui/controls/ImageEditorCasePicker.h"
#include "ui/inspector/ImageEditorInspectorControls.h"
#include "ui/inspector/ImageEditorInspectorDocumentSizeBlock.h"
#include "ui/inspector/ImageEditorInspectorReadGate.h"
#include "ui/inspector/ImageEditorInspectorStepSlider.h"
#include "ui/inspector/ImageEditorInspectorTransformBlock.h"
#include "ui/inspector/sections/ImageEditorInspectorSectionContent.h"
#include "ui/workspace/EditorFonts.h"
#include "ui/workspace/ImageEditorView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace nilt {

namespace {

// What the rows read of the document past the selected layers' records: the
// box around their visible pixels (a stroke may grow it), whether they may
// be transformed, and the guides.
struct AdjustmentSectionDocumentReads {
    std::optional<QRectF> bounds;
    bool canTransform = false;
    std::vector<ImageEditorGuide> guides;
    // One entry per guide toggle, in the order of the toggle list, which is fetched once in the
    // constructor; equal positions therefore compare the same toggle.
    std::vector<bool> guideFlags;

    friend bool operator==(const AdjustmentSectionDocumentReads&, const AdjustmentSectionDocumentReads&) = default;
};

} // namespace

// Of the readouts, which a pointer's every move writes, and of the window's
// view state, the rows read these alone.
struct ImageEditorInspectorAdjustmentSection::OtherReads {
    // Image width and height, then canvas width and height, in the order refreshFromViewModel
    // fills them.
    std::array<double, 4> targetSizes{};
    ImageEditorCanvasAnchor anchor{};
    bool isEditingLayerMask = false;
    bool isAspectRatioLocked = false;

    friend bool operator==(const OtherReads&, const OtherReads&) = default;
};

// Sorts the adjustments into three kinds: those listed here share the amount slider, posterize has
// its level slider, and the rest get an editor of their own. A new adjustment driven by the single
// amount must be listed, or the default sends it to the editor path.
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

// Both sliders write the same adjustmentValue on different scales: the amount slider from -1 to 1
// in steps of 0.05, the posterize slider from 2 to 32 in whole levels. What the stored number
// means therefore depends on the selected adjustment.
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
    // Picking only stores the choice; which slider or editor shows is settled in
    // refreshFromViewModel.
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

    // One bit per state group: indexes 2 and 5, for example, would give 4 | 32 = 36. The 1 is
    // widened before the shift because a plain int could not hold the bit of a high index.
    constexpr std::uint64_t groupsRead = (std::uint64_t(1) << groupIndex(ImageEditorStateGroup::adjustmentControls))
                                         | (std::uint64_t(1) << groupIndex(ImageEditorStateGroup::liveEdit));
    gate_ = new ImageEditorInspectorReadGate(view_.viewModel(), groupsRead, *this, [this] { refreshFromViewModel(); });
    // The last reads live behind a shared pointer so that the lambda, which is not mutable, can
    // still replace them between calls, and so that copies of it compare against the same reads.
    auto shown = std::make_shared<AdjustmentSectionDocumentReads>();
    documentReadsChanged_ = [shown,
                             layersChanged = ImageEditorInspectorReadGate::selectedLayerReadsChanged(view_.viewModel()),
                             toggles = inspectorGuideToggleBindings(view_), model = &view_.viewModel()] {
        // Run on every call and kept in a variable; as the right operand of `||` it would be
        // skipped whenever the left one was true.
        const bool areLayersNew = layersChanged();
        const ImageEditorSelectedTransformState transform = selectedTransformState(*model);
        AdjustmentSectionDocumentReads reads{
            transform.bounds, transform.canTransform, model->document.get().guides, {}};
        for (const ImageEditorInspectorToggleBinding& toggle : toggles)
            reads.guideFlags.push_back(toggle.isOn());
        // The comparison comes before the move, which makes these reads the baseline. A change is
        // thus reported once: the next call with the same bounds, guides and flags finds no
        // difference here.
        const bool areReadsNew = reads != *shown;
        *shown = std::move(reads);
        return areReadsNew || areLayersNew;
    };
    // refreshFromViewModel dereferences this and gate_ without a check, so both have to exist
    // before it first runs.
    shownOtherReads_ = std::make_shared<OtherReads>();
}

// Returns the kept editor or makes it now; null means the adjustment uses a slider or the factory
// gave no editor. A null from the factory is stored as well, so the lookup finds the kind next
// time and the factory is not asked again. editorsMade_ counts that attempt too.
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
    ++editorsMade_;
    return editor;
}

namespace {

// This must agree with the guard at the top of editorFor. A kind accepted here but turned away
// there would never enter editors_, and makeNextEditorAhead would return true for it without end.
bool hasEditorOfItsOwn(ImageEditorAdjustment adjustment)
{
    return !ImageEditorInspectorAdjustmentSection::usesAmountSlider(adjustment)
           && adjustment != ImageEditorAdjustment::posterize;
}

} // namespace

// True exactly while makeNextEditorAhead has something left to do. It looks for the key, not for a
// widget, so a kind whose factory gave null counts as done.
bool ImageEditorInspectorAdjustmentSection::hasEditorsToMake() const
{
    return std::ranges::any_of(allCases<ImageEditorAdjustment>(), [this](ImageEditorAdjustment adjustment) {
        return hasEditorOfItsOwn(adjustment) && !editors_.contains(adjustment);
    });
}

// Makes at most one editor per call, so a caller can spread the cost. With three kinds left, three
// calls return true and the fourth returns false; a kind whose factory gives null still uses up a
// call.
bool ImageEditorInspectorAdjustmentSection::makeNextEditorAhead()
{
    for (const ImageEditorAdjustment adjustment : allCases<ImageEditorAdjustment>()) {
        if (!hasEditorOfItsOwn(adjustment) || editors_.contains(adjustment))
            continue;
        if (QWidget* editor = editorFor(adjustment)) {
            // Hidden outright, or the layout would show it on the next turn:
            // only its kind's showing shows it.
            if (dynamic_cast<ImageEditorInspectorSectionBody*>(editor))
                editor->hide();
            // Styling and layout are done now, while the editor need not be on screen, so that its
            // first showing has less left to do.
            editor->ensurePolished();
            for (QWidget* child : editor->findChildren<QWidget*>())
                child->ensurePolished();
            if (editor->layout())
                editor->layout()->activate();
        }
        return true;
    }
    return false;
}

void ImageEditorInspectorAdjustmentSection::showEditor(ImageEditorAdjustment adjustment)
{
    (void)editorFor(adjustment);
    // An editor that implements the section body shows for its kind only;
    // any other editor decides its visibility itself.
    for (const auto& [kind, editor] : editors_) {
        // The cast also gives null for a stored null editor, so such entries are skipped here.
        auto* body = dynamic_cast<ImageEditorInspectorSectionBody*>(editor);
        if (!body)
            continue;
        // The picked kind is not enough: the body itself can still decline to be shown.
        const bool shown = kind == adjustment && body->isShownInInspector();
        // Hidden and wanted, or not hidden and unwanted, are the two cases where these values are
        // equal and the state must flip. isHidden is used because isVisible is also false when
        // merely a parent is hidden.
        if (editor->isHidden() == shown)
            editor->setVisible(shown);
        // Bodies of other kinds keep old values while they are out of use; this call fills them
        // when their kind is next shown.
        if (shown)
            body->refreshFromViewModel();
    }
}

// Safe to call often: it leaves the widgets alone while the bounds are being measured and when the
// gate finds nothing new.
void ImageEditorInspectorAdjustmentSection::refreshFromViewModel()
{
    ImageEditorViewModel& viewModel = view_.viewModel();
    // The transform bounds of a large image not measured yet (a stroke's,
    // an undo's), read by the gate and the transform block, are measured on
    // a worker: the scan of a 4096 x 4096 layer here held the window's turn
    // some 16 ms. The section shows what it showed until they land, and is
    // asked again then.
    if (measureSelectedTransformContentOnAWorker(viewModel, this, [section = QPointer(this)] {
            // The section may be destroyed before the measurement lands; the QPointer is null then
            // and the callback does nothing.
            if (section)
                section->refreshFromViewModel();
        }))
        return;
    // Nothing has been recorded before the return above, so a change that arrives during a
    // measurement still counts as new when the section is asked again.
    const ImageEditorReadoutState& readouts = viewModel.readouts;
    const OtherReads otherReads{{readouts.targetImageWidth.get(), readouts.targetImageHeight.get(),
                                 readouts.targetCanvasWidth.get(), readouts.targetCanvasHeight.get()},
                                readouts.selectedCanvasAnchor.get(),
                                readouts.isEditingLayerMask.get(),
                                view_.state().isTransformAspectRatioLocked};
    // The exchange stores the current reads and hands back the previous ones. With a stored width
    // of 800 and a current one of 1024 it returns 800, which differs, so the result is true; the
    // next call gets 1024 back and the result is false.
    const bool areOtherReadsNew = std::exchange(*shownOtherReads_, otherReads) != otherReads;
    if (!gate_->shouldRefresh(documentReadsChanged_, areOtherReadsNew))
        return;
    transform_->refreshFromViewModel();
    documentSize_->refreshFromViewModel();

    const ImageEditorAdjustment adjustment = viewModel.adjustmentControls.selectedAdjustment.get();
    showCase(picker_, adjustment);
    const double value = viewModel.adjustmentControls.adjustmentValue.get();
    const bool amount = usesAmountSlider(adjustment);
    // The amount slider gets no value while hidden, because adjustmentValue may then hold a level
    // count such as 8, far outside its -1 to 1.
    amountSlider_->setVisible(amount);
    if (amount)
        amountSlider_->setShownValue(value);
    const bool posterize = adjustment == ImageEditorAdjustment::posterize;
    posterizeEditor_->setVisible(posterize);
    if (posterize) {
        // Label and slider both take the converted count rather than the raw value, so they agree
        // even when the value was stored for another adjustment.
        const int levels = posterizeLevelCount(value);
        posterizeValue_->setText(QString::number(levels));
        posterizeSlider_->setShownValue(levels);
    }
    // Runs for the slider adjustments too: no editor is made for them, but the body of the
    // previously picked kind has to be hidden.
    showEditor(adjustment);
}

} // namespace nilt
