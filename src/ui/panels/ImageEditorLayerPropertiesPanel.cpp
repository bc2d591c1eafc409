/*
 * Builds a column of property sliders, four numeric transform fields with an aspect lock, and an
 * info line, all fed from the editor's view model. An edit in a field goes through applyField,
 * which hands the one changed value to applyTransformInspector and then calls refresh. refresh
 * reads the values back, so the fields show what the model made of the edit rather than what was
 * typed. The lock flag is the panel's own state, and refresh writes to the fields and the lock
 * button with their signals blocked, so that it cannot loop back into an edit.
 */
#include "ui/panels/ImageEditorLayerPropertiesPanel.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerPropertyTransactions.h"
#include "layers/ImageEditorTransformInspector.h"
#include "editor/layers/ImageEditorTransformTargets.h"
#include "platform/L10n.h"
#include "ui/controls/ImageEditorLayerPropertySlider.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/workspace/ImageEditorView.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace nilt {
namespace {

using P = ImageEditorLayerGestureProperty;

struct SliderSpec {
    P property;
    const char* minimumText;
    const char* maximumText;
};

// One slider is made per entry, so this order is both the order of sliders() and the order from
// top to bottom.
constexpr SliderSpec sliderSpecs[] = {
    {P::opacity, "0", "100"},
    {P::fillOpacity, "0", "100"},
    {P::sourceBlack, "", ""},
    {P::sourceWhite, "", ""},
    {P::underlyingBlack, "", ""},
    {P::underlyingWhite, "", ""},
    {P::maskDensity, "0", "100"},
    {P::maskFeather, "0", "80"},
};

struct FieldSpec {
    const char* labelKey;
    const char* identifier;
    double minimum;
};

// Indexed by Field, so the order must stay x, y, width, height: entry 2 is built as the width
// field and its edits reach applyField as Field(2). The minimum of 1 keeps a typed size from being
// zero or negative.
constexpr FieldSpec fieldSpecs[] = {
    {"imageEditor.properties.transformXValue", "image-editor-transform-x", -12000},
    {"imageEditor.properties.transformYValue", "image-editor-transform-y", -12000},
    {"imageEditor.properties.transformWidthValue", "image-editor-transform-width", 1},
    {"imageEditor.properties.transformHeightValue", "image-editor-transform-height", 1},
};

} // namespace

ImageEditorLayerPropertiesPanel::ImageEditorLayerPropertiesPanel(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent)
    , editorView_(editorView)
    , aspectLock_(new QToolButton(this))
    , info_(new QLabel(this))
{
    setObjectName(QStringLiteral("image-editor-layer-properties"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    for (const SliderSpec& spec : sliderSpecs) {
        auto* slider = new ImageEditorLayerPropertySlider(
            editorView_.viewModel(), spec.property, L10n::string(layerPropertySliderTitleKey(spec.property)), QString::fromLatin1(spec.minimumText),
            QString::fromLatin1(spec.maximumText), this);
        sliders_.push_back(slider);
        column->addWidget(slider);
    }

    auto* header = new QHBoxLayout;
    header->setSpacing(7);
    header->addWidget(new QLabel(L10n::string(QStringLiteral("imageEditor.properties.transform")), this));
    header->addStretch(1);
    aspectLock_->setObjectName(QStringLiteral("image-editor-transform-aspect-ratio-lock"));
    aspectLock_->setCheckable(true);
    aspectLock_->setFocusPolicy(Qt::NoFocus);
    // The flag is set before refresh runs, because refresh picks the icon, the tooltip and the
    // check state from it.
    connect(aspectLock_, &QToolButton::toggled, this, [this](bool locked) {
        isAspectRatioLocked_ = locked;
        refresh();
    });
    header->addWidget(aspectLock_);
    column->addLayout(header);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(7);
    for (int i = 0; i < 4; ++i) {
        const FieldSpec& spec = fieldSpecs[i];
        auto* field = new QDoubleSpinBox(this);
        field->setObjectName(QLatin1String(spec.identifier));
        // The range must be set before valueChanged is connected. A new spin box holds 0, so a
        // minimum of 1 moves its value and emits the signal, which would apply an edit and refresh
        // while fields_ is only partly filled.
        field->setRange(spec.minimum, 12000);
        field->setSingleStep(1);
        field->setDecimals(1);
        // One edit per typed value (Return or leaving the field) or per
        // arrow click, not one per keystroke.
        field->setKeyboardTracking(false);
        field->setAccessibleName(L10n::string(QLatin1String(spec.labelKey)));
        connect(field, &QDoubleSpinBox::valueChanged, this,
                [this, i](double value) { applyField(Field(i), value); });
        fields_[i] = field;
        // Two pairs of label and field share a grid row: index 3 lands in row 1, with its label in
        // column 2 and its field in column 3.
        grid->addWidget(new QLabel(L10n::string(QLatin1String(spec.labelKey)), this), i / 2, (i % 2) * 2);
        grid->addWidget(field, i / 2, (i % 2) * 2 + 1);
    }
    column->addLayout(grid);
    info_->setObjectName(QStringLiteral("image-editor-transform-info"));
    info_->setWordWrap(true);
    column->addWidget(info_);
    // Comes last, because refresh writes to every slider, field and label made above.
    refresh();
}

void ImageEditorLayerPropertiesPanel::applyField(Field field, double value)
{
    // The lock counts for a size edit only; a change of x or y passes false even while the lock is
    // on.
    const bool keepsAspect = (field == width || field == height) && isAspectRatioLocked_;
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    // Exactly one of the four optionals holds a value, so the other three are passed as not
    // edited.
    applyTransformInspector(viewModel, field == x ? std::optional(value) : std::nullopt,
                            field == y ? std::optional(value) : std::nullopt,
                            field == width ? std::optional(value) : std::nullopt,
                            field == height ? std::optional(value) : std::nullopt, keepsAspect);
    // Every field is read again, not just the edited one, since a width edit under the lock can
    // move the height too.
    refresh();
}

void ImageEditorLayerPropertiesPanel::refresh()
{
    const ImageEditorViewModel& viewModel = editorView_.viewModel();
    for (ImageEditorLayerPropertySlider* slider : sliders_)
        slider->refresh(viewModel);

    // The tooltip names what a click will do, while the icon shows the present state: when locked,
    // the text offers to unlock.
    const QString lockKey = isAspectRatioLocked_ ? QStringLiteral("imageEditor.properties.aspectRatioUnlock")
                                                 : QStringLiteral("imageEditor.properties.aspectRatioLock");
    aspectLock_->setIcon(niltSymbolIcon(isAspectRatioLocked_ ? u"link" : u"link.slash",
                                        palette().color(QPalette::WindowText)));
    aspectLock_->setToolTip(L10n::string(lockKey));
    aspectLock_->setAccessibleName(L10n::string(lockKey));
    {
        // Without the blocker a changed check state would emit toggled, whose handler calls
        // refresh again.
        const QSignalBlocker blocker(aspectLock_);
        aspectLock_->setChecked(isAspectRatioLocked_);
    }

    // Same order as Field, since the loop below pairs values[i] with fields_[i].
    const std::optional<double> values[] = {transformInspectorX(viewModel), transformInspectorY(viewModel),
                                            transformInspectorWidth(viewModel), transformInspectorHeight(viewModel)};
    const bool enabled = canTransformSelectedLayers(viewModel);
    for (int i = 0; i < 4; ++i) {
        QDoubleSpinBox* field = fields_[i];
        // Done before the draft check, so that a field whose value is skipped still gets its
        // enabled state.
        field->setEnabled(enabled);
        // A field being typed in keeps the draft.
        if (field->hasFocus() && field->cleanText() != field->textFromValue(field->value()))
            continue;
        // Otherwise setValue would emit valueChanged and send the value just read back as a new
        // edit.
        const QSignalBlocker blocker(field);
        // A missing value is shown as 0, which the range turns into 1 in the width and height
        // fields.
        field->setValue(values[i].value_or(0));
    }
    info_->setText(transformInfoText(viewModel));
}

} // namespace nilt
