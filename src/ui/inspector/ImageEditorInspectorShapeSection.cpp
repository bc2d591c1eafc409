/*
 * Builds the section's style, corner, stack and stack child blocks hidden, then fills and shows
 * the ones that fit the selected layers. Control runs two ways: a click or step in a corner widget
 * calls one view-model operation, and refreshFromViewModel reads the result back into the widgets.
 * The read gate is handed that same refresh as a callback and also decides whether a given call
 * does any work. The style block's content is made late, by makeStyleBlock from outside or by the
 * first refresh that finds an active shape layer. A block gets its values before it is shown.
 */
#include "ui/inspector/ImageEditorInspectorShapeSection.h"

#include "document/vector/ImageEditorRectangleCorner.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "ui/inspector/ImageEditorInspectorControls.h"
#include "ui/inspector/ImageEditorInspectorReadGate.h"
#include "ui/inspector/ImageEditorInspectorValueStepper.h"
#include "ui/inspector/ImageEditorShapeStyleSection.h"
#include "ui/inspector/ImageEditorStackLayoutControls.h"
#include "ui/workspace/ImageEditorView.h"
#include "components/ImageEditorStackLayoutQueries.h"
#include "vector/ImageEditorCornerRadiusOperations.h"
#include "layers/ImageEditorLayerAvailability.h"
#include "workspace/inspector/ImageEditorInspectorNumbers.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace nilt {

ImageEditorInspectorShapeSection::ImageEditorInspectorShapeSection(ImageEditorView& view, QWidget* parent)
    : QWidget(parent),
      view_(view),
      styleBlock_(new QWidget(this)),
      cornerGroup_(new QWidget(this)),
      stackBlock_(new QWidget(this)),
      stackChildBlock_(new QWidget(this))
{
    setObjectName(QStringLiteral("image-editor-inspector-shape-and-layout"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(makeInspectorSectionDivider(this));

    // A block with its closing divider.
    const auto makeBlock = [](QWidget* block, QWidget* content) {
        // The divider lives inside the block, so hiding the block takes its divider along and
        // leaves no stray line in the column.
        auto* rows = new QVBoxLayout(block);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(8);
        rows->addWidget(content);
        rows->addWidget(makeInspectorSectionDivider(block));
        block->hide();
        return content;
    };
    // Filled by makeStyleBlock.
    auto* styleRows = new QVBoxLayout(styleBlock_);
    // This layout stays empty until makeStyleBlock finds it again through styleBlock_->layout(),
    // so the block must keep it even with nothing inside.
    styleRows->setContentsMargins(0, 0, 0, 0);
    styleRows->setSpacing(8);
    styleBlock_->hide();
    column->addWidget(styleBlock_);

    // The lambdas below copy this pointer, so the view model has to outlive their connections,
    // which end with this section as their context object.
    ImageEditorViewModel* viewModel = &view_.viewModel();
    auto* corners = new QVBoxLayout(cornerGroup_);
    corners->setContentsMargins(0, 0, 0, 0);
    corners->setSpacing(8);
    independent_ = makeInspectorCheckBox(QStringLiteral("imageEditor.properties.shapeCornerRadiiIndependent"),
                                         QStringLiteral("image-editor-shape-independent-corners"), cornerGroup_);
    // toggled also fires when code changes the check state, which is why refreshCornerGroup blocks
    // this box's signals while it sets it.
    connect(independent_, &QCheckBox::toggled, this,
            [viewModel](bool on) { setShapeCornerRadiiIndependent(*viewModel, on); });
    corners->addWidget(independent_);
    const auto makeStepper = [&](const QString& key, const QString& identifier, double maximum) {
        auto* stepper = new ImageEditorInspectorValueStepper(key, 0, maximum, 1, true, cornerGroup_);
        stepper->setObjectName(identifier);
        corners->addWidget(stepper);
        return stepper;
    };
    smoothing_ = makeStepper(QStringLiteral("imageEditor.properties.shapeCornerSmoothingValue"),
                             QStringLiteral("image-editor-shape-corner-smoothing"), 100);
    connect(smoothing_, &ImageEditorInspectorValueStepper::stepRequested, this,
            [viewModel](double percent) { setShapeCornerSmoothing(*viewModel, percent); });
    // The maximum of 1 is a placeholder here and for the corner steppers; refreshCornerGroup sets
    // the real range before the group is first shown. The smoothing stepper keeps its 100, since
    // it works in percent.
    radius_ = makeStepper(QStringLiteral("imageEditor.properties.shapeCornerRadiusValue"),
                          QStringLiteral("image-editor-shape-corner-radius"), 1);
    connect(radius_, &ImageEditorInspectorValueStepper::stepRequested, this,
            [viewModel](double radius) { setShapeCornerRadius(*viewModel, radius); });
    for (ImageEditorRectangleCorner corner : allCases<ImageEditorRectangleCorner>()) {
        ImageEditorInspectorValueStepper* stepper =
            makeStepper(QString(), QStringLiteral("image-editor-shape-corner-") + toString(corner), 1);
        // The corner's title goes in as an argument, never as the format.
        stepper->setTitleFormatter([corner](double value) {
            return L10n::format(QStringLiteral("imageEditor.properties.shapeCornerValue"), title(corner),
                                ImageEditorInspectorNumbers::displayedInteger(value));
        });
        // The corner is captured by value because the loop variable is gone by the time a step is
        // requested.
        connect(stepper, &ImageEditorInspectorValueStepper::stepRequested, this,
                [viewModel, corner](double radius) { setShapeCornerRadiusAtCorner(*viewModel, corner, radius); });
        // The enum's value is the index, so the cases must stay within 0 to 3 to fit the array of
        // four.
        corners_[std::size_t(corner)] = stepper;
    }
    corners->addWidget(makeInspectorSectionDivider(cornerGroup_));
    cornerGroup_->hide();
    column->addWidget(cornerGroup_);

    // makeBlock hands back the very widget it was given, typed as QWidget, so the cast restores
    // the type it was created with.
    stack_ = static_cast<ImageEditorStackLayoutControls*>(
        makeBlock(stackBlock_, new ImageEditorStackLayoutControls(view_.viewModel(), stackBlock_)));
    column->addWidget(stackBlock_);
    stackChild_ = static_cast<ImageEditorStackChildLayoutControls*>(
        makeBlock(stackChildBlock_, new ImageEditorStackChildLayoutControls(view_.viewModel(), stackChildBlock_)));
    column->addWidget(stackChildBlock_);

    // The blocks read nothing of the view model but the selected layers.
    constexpr std::uint64_t groupsRead = 0;
    // makeStyleBlock uses the gate, so it must not run before this line.
    gate_ = new ImageEditorInspectorReadGate(*viewModel, groupsRead, *this, [this] { refreshFromViewModel(); });
    layerReadsChanged_ = ImageEditorInspectorReadGate::selectedLayerReadsChanged(*viewModel);
}

// Returns null when the content already exists, so repeated calls are harmless and a caller learns
// which call filled the block. The gate is told to watch the block here because these widgets did
// not exist when the gate was made.
QWidget* ImageEditorInspectorShapeSection::makeStyleBlock()
{
    if (style_)
        return nullptr;
    style_ = new ImageEditorShapeStyleSection(view_, styleBlock_);
    styleBlock_->layout()->addWidget(style_);
    styleBlock_->layout()->addWidget(makeInspectorSectionDivider(styleBlock_));
    gate_->watchEditsIn(*styleBlock_);
    return styleBlock_;
}

void ImageEditorInspectorShapeSection::showBlock(QWidget* block, bool shown)
{
    if (shown) {
        block->setVisible(true);
        return;
    }
    // isVisibleTo asks whether the block would show if the section did, so the test also works
    // while the section itself is hidden. A block already hidden skips the layout passes below.
    if (!block->isVisibleTo(this))
        return;
    block->setVisible(false);
    // The frame around the section keeps the height it was laid out at
    // unless asked again at once.
    layout()->activate();
    if (QWidget* frame = parentWidget(); frame && frame->layout())
        frame->layout()->activate();
}

void ImageEditorInspectorShapeSection::refreshFromViewModel()
{
    const int stopIndex = view_.state().selectedShapeGradientStopIndex;
    // exchange stores the new index and returns the old one: with 0 kept and stop 2 selected it
    // yields 0, so the stop is new, and a second call with 2 finds no change. The index is part of
    // the view's state, so the check of the selected layers does not cover it.
    const bool isNewStop = std::exchange(shownStopIndex_, stopIndex) != stopIndex;
    if (!gate_->shouldRefresh(layerReadsChanged_, isNewStop))
        return;
    const ImageEditorViewModel& viewModel = view_.viewModel();
    const bool isShape = isActiveLayerShape(viewModel);
    if (isShape) {
        // Must come before the next line, as style_ is null until the first shape layer is met.
        makeStyleBlock();
        style_->refreshFromViewModel();
    }
    showBlock(styleBlock_, isShape);
    refreshCornerGroup();
    const bool stacks = selectedStackLayout(viewModel).has_value();
    if (stacks)
        stack_->refreshFromViewModel();
    showBlock(stackBlock_, stacks);
    const bool isChild = selectedStackChildLayout(viewModel).has_value();
    if (isChild)
        stackChild_->refreshFromViewModel();
    showBlock(stackChildBlock_, isChild);
}

void ImageEditorInspectorShapeSection::refreshCornerGroup()
{
    const ImageEditorViewModel& viewModel = view_.viewModel();
    // An empty radius means the selection has no corner radius to edit; the group is hidden and
    // its widgets keep their last values.
    const std::optional<double> radius = selectedShapeCornerRadius(viewModel);
    if (!radius) {
        showBlock(cornerGroup_, false);
        return;
    }
    const bool independent = selectedShapeCornerRadiiAreIndependent(viewModel).value_or(false);
    {
        const QSignalBlocker blocker(independent_);
        independent_->setChecked(independent);
    }
    smoothing_->setShownValue(selectedShapeCornerSmoothingPercent(viewModel).value_or(0));
    // The steppers always run at least to 1, so an empty image still shows one.
    const double maximum = std::max(maximumShapeCornerRadius(viewModel), 1.0);
    // Either the single stepper or the four corner steppers show. Both sets get the range and
    // value anyway, so the hidden one is current when the box is toggled. A largest radius of 0.4
    // gives a range of 0 to 1, one of 60 gives 0 to 60.
    radius_->setVisible(!independent);
    radius_->setRange(0, maximum);
    radius_->setShownValue(*radius);
    for (ImageEditorRectangleCorner corner : allCases<ImageEditorRectangleCorner>()) {
        ImageEditorInspectorValueStepper* stepper = corners_[std::size_t(corner)];
        stepper->setVisible(independent);
        stepper->setRange(0, maximum);
        stepper->setShownValue(selectedShapeRadiusAtCorner(viewModel, corner));
    }
    // Shown last, once its rows are settled, so the group is laid out once
    // at the height of the rows it shows.
    cornerGroup_->setVisible(true);
}

} // namespace nilt
