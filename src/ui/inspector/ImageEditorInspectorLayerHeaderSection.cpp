/*
 * Shows the selected layer's name draft, the design source sections and one slider per entry of a
 * fixed table. Typing goes into the view state's draft and comes back through
 * refreshFromViewModel, which a read gate lets through only when something the section shows may
 * have changed. The rename itself is left to the view, which works from the draft and not from the
 * field.
 */
#include "ui/inspector/ImageEditorInspectorLayerHeaderSection.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerPropertyTransactions.h"
#include "platform/L10n.h"
#include "ui/controls/ImageEditorLayerPropertySlider.h"
#include "ui/inspector/ImageEditorFigmaSourceSections.h"
#include "ui/inspector/ImageEditorInspectorControls.h"
#include "ui/inspector/ImageEditorInspectorReadGate.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace nilt {
namespace {

using P = ImageEditorLayerGestureProperty;

struct SliderSpec {
    P property;
    const char* minimumText;
    const char* maximumText;
};

// The constructor walks this table once, so its order is the order of the sliders from top to
// bottom.
constexpr SliderSpec sliderSpecs[] = {
    {P::opacity, "0", "100"},     {P::fillOpacity, "0", "100"}, {P::sourceBlack, "", ""},
    {P::sourceWhite, "", ""},     {P::underlyingBlack, "", ""}, {P::underlyingWhite, "", ""},
    {P::maskDensity, "0", "100"}, {P::maskFeather, "0", "80"},
};

} // namespace

ImageEditorInspectorLayerHeaderSection::ImageEditorInspectorLayerHeaderSection(ImageEditorView& view, QWidget* parent)
    : QWidget(parent),
      view_(view),
      nameField_(new QLineEdit(this)),
      renameButton_(makeInspectorTextButton(QStringLiteral("imageEditor.action.layerRename"),
                                            QStringLiteral("image-editor-layer-rename"), this))
{
    setObjectName(QStringLiteral("image-editor-layer-properties"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(makeInspectorSectionTitle(QStringLiteral("imageEditor.properties.layerName"), this));

    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    nameField_->setObjectName(QStringLiteral("image-editor-layer-name-field"));
    nameField_->setPlaceholderText(L10n::string(QStringLiteral("imageEditor.properties.layerNamePlaceholder")));
    nameField_->setClearButtonEnabled(false);
    // Typing changes only the draft; Return and the button rename.
    connect(nameField_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited fires for the user's typing but not for setText, so showDraft can fill the
        // field without writing the draft back.
        view_.updateState([&](ImageEditorViewState& state) { state.layerNameDraft = text; });
    });
    connect(nameField_, &QLineEdit::returnPressed, this, [this] { view_.renameSelectedLayerFromDraft(); });
    connect(renameButton_, &EditorButtonSurface::clicked, this, [this] { view_.renameSelectedLayerFromDraft(); });
    nameRow->addWidget(nameField_, 1);
    nameRow->addWidget(renameButton_);
    column->addLayout(nameRow);
    figmaVariables_ = new ImageEditorFigmaVariablesSection(view_, this);
    column->addWidget(figmaVariables_);
    figmaSource_ = new ImageEditorFigmaSourceSection(view_, this);
    column->addWidget(figmaSource_);

    for (const SliderSpec& spec : sliderSpecs) {
        auto* slider = new ImageEditorLayerPropertySlider(
            view_.viewModel(), spec.property, L10n::string(layerPropertySliderTitleKey(spec.property)),
            QString::fromLatin1(spec.minimumText), QString::fromLatin1(spec.maximumText), this);
        sliders_.push_back(slider);
        column->addWidget(slider);
    }
    constexpr std::uint64_t groupsRead = 0;
    gate_ = new ImageEditorInspectorReadGate(view_.viewModel(), groupsRead, *this, [this] { refreshFromViewModel(); });
    // Has to be set before the first refresh below, which hands it to the gate along with the
    // draft comparison.
    layerReadsChanged_ = ImageEditorInspectorReadGate::selectedLayerReadsChanged(view_.viewModel());
    refreshFromViewModel();
}

// Runs from the gate's callback as well as from direct calls, so each call first asks the gate
// whether a full pass is needed. The full pass updates the name, the sliders and both design
// sections.
void ImageEditorInspectorLayerHeaderSection::refreshFromViewModel()
{
    const QString& draft = view_.state().layerNameDraft;
    const bool isNewDraft = draft != shownDraft_;
    if (!gate_->shouldRefresh(layerReadsChanged_, isNewDraft)) {
        // A layer made from a design file's node reads past the selected
        // layers (the size drafts): the section asks, and reads again only
        // when its layer or the drafts changed.
        if (!figmaSource_->isHidden())
            figmaSource_->refreshFromViewModel();
        return;
    }
    // Remembered only once the gate has let the refresh through. After a refused call the old text
    // stays here, so a changed draft still counts as new next time.
    shownDraft_ = draft;
    showDraft();
    for (ImageEditorLayerPropertySlider* slider : sliders_)
        slider->refresh(view_.viewModel());
    figmaVariables_->refreshFromViewModel();
    // Unlike the short path above, the full pass refreshes this section even while it is hidden.
    figmaSource_->refreshFromViewModel();
}

void ImageEditorInspectorLayerHeaderSection::showDraft()
{
    const QString& draft = view_.state().layerNameDraft;
    // Only a different text is set, so the caret of a field being typed in
    // stays where it is.
    if (nameField_->text() != draft)
        nameField_->setText(draft);
    // A draft of spaces alone trims to nothing and disables the button. Return does not pass
    // through the button, so it still calls renameSelectedLayerFromDraft.
    renameButton_->setEnabled(!draft.trimmed().isEmpty());
}

} // namespace nilt
