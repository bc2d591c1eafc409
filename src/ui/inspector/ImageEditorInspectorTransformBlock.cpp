/*
 * Shows position and size of the selected layers in a two-by-two grid of steppers, with an aspect
 * ratio lock above and an info line below. A step goes through apply, which passes just the
 * changed field to applyTransformInspector. The lock lives in the view state, not in the view
 * model, and apply reads it at the moment of the edit. refreshFromViewModel brings values back and
 * hides the whole block when the selection has no transform bounds.
 */
#include "ui/inspector/ImageEditorInspectorTransformBlock.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorTransformTargets.h"
#include "layers/ImageEditorTransformInspector.h"
#include "platform/L10n.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/inspector/ImageEditorInspectorControls.h"
#include "ui/inspector/ImageEditorInspectorValueStepper.h"
#include "ui/workspace/EditorFonts.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorTheme.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace nilt {
namespace {

struct TransformStepperSpec {
    const char* titleKey;
    const char* identifier;
    double minimum;
};

// An entry's position is cast to Field and also indexes steppers_ and the values in
// refreshFromViewModel, so all of them must keep the order x, y, width, height. Positions may go
// down to -12000, while a size stops at 1; the upper end is 12000 for all four.
constexpr TransformStepperSpec transformStepperSpecs[] = {
    {"imageEditor.properties.transformXValue", "image-editor-transform-x", -12000},
    {"imageEditor.properties.transformYValue", "image-editor-transform-y", -12000},
    {"imageEditor.properties.transformWidthValue", "image-editor-transform-width", 1},
    {"imageEditor.properties.transformHeightValue", "image-editor-transform-height", 1},
};

} // namespace

ImageEditorInspectorTransformBlock::ImageEditorInspectorTransformBlock(ImageEditorView& view, QWidget* parent)
    : QWidget(parent),
      view_(view),
      aspectLock_(new QToolButton(this)),
      info_(new QLabel(this))
{
    setObjectName(QStringLiteral("image-editor-inspector-transform"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(7);

    auto* header = new QHBoxLayout;
    header->setSpacing(7);
    header->addWidget(makeInspectorSectionTitle(QStringLiteral("imageEditor.properties.transform"), this));
    header->addStretch(1);
    aspectLock_->setObjectName(QStringLiteral("image-editor-transform-aspect-ratio-lock"));
    aspectLock_->setCheckable(true);
    aspectLock_->setFocusPolicy(Qt::NoFocus);
    aspectLock_->setAutoRaise(true);
    // The handler flips the stored flag and ignores the signal's argument, so it must run once per
    // click. That is why the refresh checks the button under a blocker.
    connect(aspectLock_, &QToolButton::toggled, this, [this](bool) {
        view_.updateState([](ImageEditorViewState& state) {
            state.isTransformAspectRatioLocked = !state.isTransformAspectRatioLocked;
        });
    });
    header->addWidget(aspectLock_);
    column->addLayout(header);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(7);
    grid->setVerticalSpacing(7);
    // The count has to match the table above and the loop in refreshFromViewModel.
    for (int i = 0; i < 4; ++i) {
        const TransformStepperSpec& spec = transformStepperSpecs[i];
        auto* stepper =
            new ImageEditorInspectorValueStepper(QLatin1String(spec.titleKey), spec.minimum, 12000, 1, false, this);
        stepper->setObjectName(QLatin1String(spec.identifier));
        // i is captured by value, since the loop variable is gone when a step arrives.
        connect(stepper, &ImageEditorInspectorValueStepper::stepRequested, this,
                [this, i](double value) { apply(Field(i), value); });
        steppers_[i] = stepper;
        // Fills the grid row by row: x and y are 0 and 1 in row 0, and width, with i = 2, lands in
        // row 1, column 0, under x.
        grid->addWidget(stepper, i / 2, i % 2);
    }
    column->addLayout(grid);
    info_->setObjectName(QStringLiteral("image-editor-transform-info"));
    info_->setTextFormat(Qt::PlainText);
    info_->setWordWrap(true);
    info_->setFont(editorSystemFont(10, QFont::Medium));
    info_->setPalette(inspectorSecondaryTextPalette(info_->palette()));
    column->addWidget(info_);
}

// Sends one field and leaves the others as nullopt, so a step in one stepper does not write back
// the rounded or outdated values shown by the rest. With the lock on, a width of 300 is passed as
// nullopt, nullopt, 300, nullopt and true.
void ImageEditorInspectorTransformBlock::apply(Field field, double value)
{
    // The lock matters for width and height only; a move in x or y passes false even while it is
    // on.
    const bool keepsAspect = (field == width || field == height) && view_.state().isTransformAspectRatioLocked;
    applyTransformInspector(view_.viewModel(), field == x ? std::optional(value) : std::nullopt,
                            field == y ? std::optional(value) : std::nullopt,
                            field == width ? std::optional(value) : std::nullopt,
                            field == height ? std::optional(value) : std::nullopt, keepsAspect);
}

void ImageEditorInspectorTransformBlock::refreshFromViewModel()
{
    const ImageEditorViewModel& viewModel = view_.viewModel();
    const bool locked = view_.state().isTransformAspectRatioLocked;
    const QString lockKey = locked ? QStringLiteral("imageEditor.properties.aspectRatioUnlock")
                                   : QStringLiteral("imageEditor.properties.aspectRatioLock");
    if (aspectLock_->isChecked() != locked || aspectLock_->toolTip().isEmpty()) {
        aspectLock_->setIcon(niltSymbolIcon(locked ? u"link" : u"link.slash",
                                            ImageEditorTheme::qColor(ImageEditorTheme::secondaryText())));
        aspectLock_->setToolTip(L10n::string(lockKey));
        aspectLock_->setAccessibleName(L10n::string(lockKey));
        // Unblocked, setChecked would emit toggled, and the handler would flip the flag that was
        // just read.
        const QSignalBlocker blocker(aspectLock_);
        aspectLock_->setChecked(locked);
    }

    const bool hasBounds = selectedLayersTransformBounds(viewModel).has_value();
    // With no bounds the whole block is hidden and the steppers and info text keep their last
    // content, which is replaced before the block is next used, as this method fills them whenever
    // bounds exist.
    setVisible(hasBounds);
    if (!hasBounds)
        return;
    // Same order as the stepper table, because the loop below pairs them by index.
    const std::optional<double> values[] = {transformInspectorX(viewModel), transformInspectorY(viewModel),
                                            transformInspectorWidth(viewModel), transformInspectorHeight(viewModel)};
    // Having bounds and being transformable are separate tests: a selection can show its values
    // while all four steppers are disabled.
    const bool enabled = canTransformSelectedLayers(viewModel);
    for (int i = 0; i < 4; ++i) {
        steppers_[i]->setEnabled(enabled);
        // A field for which the model gives no value is shown as 0.
        steppers_[i]->setShownValue(values[i].value_or(0));
    }
    info_->setText(transformInfoText(viewModel));
}

} // namespace nilt
