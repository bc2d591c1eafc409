/*
 * Builds the path controls: rows of command buttons, a picker for how a subpath combines, and two
 * steppers for the selected anchor's position. Clicks, picks and steps call free functions on the
 * view model, and the section keeps no path state of its own. refreshFromViewModel carries the
 * state the other way, setting titles, enabled states, visibility and values from what the view
 * model answers.
 */
#include "ui/inspector/ImageEditorInspectorPathSection.h"

#include "editor/ImageEditorViewModel.h"
#include "layers/masks/ImageEditorPathMasks.h"
#include "platform/L10n.h"
#include "selection/ImageEditorPathSelectionBridge.h"
#include "ui/inspector/ImageEditorInspectorControls.h"
#include "ui/inspector/ImageEditorInspectorFlowLayout.h"
#include "ui/inspector/ImageEditorInspectorValueStepper.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/ImageEditorView.h"
#include "vector/ImageEditorPathAnchorEditing.h"
#include "vector/ImageEditorPathAvailability.h"
#include "vector/ImageEditorPathHandleEdits.h"
#include "vector/ImageEditorPathPainting.h"
#include "vector/ImageEditorPathStepping.h"
#include "vector/ImageEditorPathSubpathOperations.h"
#include "workspace/inspector/ImageEditorInspectorConditions.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <optional>
#include <string_view>

namespace nilt {

namespace {

using Operation = ImageEditorPathComponentOperation;

// The enum value indexes the name table and the name found there ends the localization key, so a
// new operation needs both a name and a string under that key.
QString operationTitle(Operation operation)
{
    return L10n::string(QStringLiteral("imageEditor.pathComponentOperation.")
                        + QString::fromLatin1(EnumNames<Operation>::names[std::size_t(operation)]));
}

} // namespace

ImageEditorInspectorPathSection::ImageEditorInspectorPathSection(ImageEditorView& view, QWidget* parent)
    : QWidget(parent),
      view_(view)
{
    setObjectName(QStringLiteral("image-editor-inspector-path-properties"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(makeInspectorSectionTitle(QStringLiteral("imageEditor.properties.pathAnchors"), this));
    // Each button calls one path operation, which checks again, records its
    // own history and status, and changes nothing when it cannot act.
    ImageEditorViewModel* viewModel = &view_.viewModel();
    // One button: its localization key, the operation it runs and the test that enables it.
    // Without a test the button is left out of availability_, and refreshes never change its
    // enabled state. Both are plain function pointers, so a lambda used here must not capture
    // anything.
    struct Command {
        const char* key;
        void (*run)(ImageEditorViewModel&);
        bool (*isAvailable)(const ImageEditorViewModel&) = nullptr;
    };
    // Makes one wrapping row of buttons and adds it to the given layout. It captures the
    // constructor's locals by reference, so it may only be called while the constructor runs.
    const auto row = [&](std::initializer_list<Command> commands, QBoxLayout* into) {
        auto* rowWidget = new QWidget(this);
        auto* layout = new ImageEditorInspectorFlowLayout(rowWidget);
        for (const Command& command : commands) {
            EditorButtonSurface* button = makeInspectorTextButton(QLatin1String(command.key), QString(), rowWidget);
            // This button is kept apart because its title changes between open and close on
            // refresh. It is found by its key, so renaming the key in the row below means renaming
            // it here too.
            if (std::string_view(command.key) == "imageEditor.action.pathClose")
                openOrClose_ = button;
            // The function pointer is copied into the handler, since the command list is gone by
            // the time of a click. The view model is held as a raw pointer and must outlive this
            // section.
            connect(button, &QAbstractButton::clicked, this, [viewModel, run = command.run] { run(*viewModel); });
            if (command.isAvailable)
                availability_.push_back({button, command.isAvailable});
            layout->addWidget(button);
        }
        into->addWidget(rowWidget);
    };
    // These two carry no availability test, so they stay enabled whatever the selection; the same
    // goes for smoothing and clearing handles below.
    row({{"imageEditor.action.pathAnchorPrevious", selectPreviousPathAnchor},
         {"imageEditor.action.pathAnchorNext", selectNextPathAnchor}},
        column);
    row({{"imageEditor.action.pathAnchorSmooth", smoothSelectedPathAnchor},
         {"imageEditor.action.pathAnchorClearHandles", clearSelectedPathAnchorHandles},
         {"imageEditor.action.pathAnchorSymmetric", makeSelectedPathHandlesSymmetric,
          canMakeSelectedPathHandlesSymmetric}},
        column);
    row({{"imageEditor.action.pathAnchorInsert", insertPathAnchorAfterSelectedAnchor, canInsertPathAnchor},
         {"imageEditor.action.pathAnchorDelete", deleteSelectedPathAnchor, canDeleteSelectedPathAnchor},
         {"imageEditor.action.pathClose", togglePathClosed, canToggleSelectedPathClosed}},
        column);
    row({{"imageEditor.action.pathSubpathPrevious", selectPreviousPathSubpath, canCyclePathSubpaths},
         {"imageEditor.action.pathSubpathNext", selectNextPathSubpath, canCyclePathSubpaths}},
        column);
    // The lambdas bind the direction: -1 moves the subpath one place earlier in the order, 1 one
    // place later.
    row({{"imageEditor.action.pathSubpathMoveEarlier", [](ImageEditorViewModel& vm) { reorderSelectedSubpath(vm, -1); },
          canMoveSelectedSubpathBackward},
         {"imageEditor.action.pathSubpathMoveLater", [](ImageEditorViewModel& vm) { reorderSelectedSubpath(vm, 1); },
          canMoveSelectedSubpathForward}},
        column);

    // How the selected subpath combines with those before it; only a closed
    // path has components.
    componentRow_ = new QWidget(this);
    auto* componentLayout = new QHBoxLayout(componentRow_);
    componentLayout->setContentsMargins(0, 0, 0, 0);
    QLabel* componentTitle = makeInspectorCaption(componentRow_);
    componentTitle->setText(L10n::string(QStringLiteral("imageEditor.properties.pathComponentOperation")));
    componentLayout->addWidget(componentTitle);
    componentPicker_ = new QComboBox(componentRow_);
    componentPicker_->setObjectName(QStringLiteral("image-editor-path-component-operation"));
    // Without focus, the picker does not take the keyboard away from the widget that has it.
    componentPicker_->setFocusPolicy(Qt::NoFocus);
    // Each item carries its operation as data, and both the handler and the refresh go by that
    // data, so neither depends on the order of the items.
    for (Operation operation : allCases<Operation>())
        componentPicker_->addItem(operationTitle(operation), int(operation));
    // activated fires only when the user picks an item. The setCurrentIndex call in
    // refreshFromViewModel does not raise it, so showing a path's operation never writes it back.
    connect(componentPicker_, &QComboBox::activated, this, [this, viewModel](int index) {
        setSelectedSubpathComponentOperation(*viewModel, Operation(componentPicker_->itemData(index).toInt()));
    });
    componentLayout->addWidget(componentPicker_, 1);
    column->addWidget(componentRow_);

    row({{"imageEditor.action.pathSubpathDuplicate", duplicateSelectedSubpath, canEditSelectedSubpath},
         {"imageEditor.action.pathReverse", reverseSelectedPathSubpath, canReverseSelectedSubpath},
         {"imageEditor.action.pathSubpathDelete", deleteSelectedPathSubpath, canDeleteSelectedSubpath}},
        column);
    auto* nudgeBlock = new QVBoxLayout;
    nudgeBlock->setSpacing(4);
    QLabel* nudge = makeInspectorCaption(this);
    nudge->setText(L10n::string(QStringLiteral("imageEditor.properties.pathSubpathNudge")));
    nudgeBlock->addWidget(nudge);
    // One document pixel a click; y grows downwards.
    row({{"imageEditor.action.pathSubpathNudgeLeft", [](ImageEditorViewModel& vm) { moveSelectedSubpath(vm, -1, 0); },
          canEditSelectedSubpath},
         {"imageEditor.action.pathSubpathNudgeRight", [](ImageEditorViewModel& vm) { moveSelectedSubpath(vm, 1, 0); },
          canEditSelectedSubpath}},
        nudgeBlock);
    row({{"imageEditor.action.pathSubpathNudgeUp", [](ImageEditorViewModel& vm) { moveSelectedSubpath(vm, 0, -1); },
          canEditSelectedSubpath},
         {"imageEditor.action.pathSubpathNudgeDown", [](ImageEditorViewModel& vm) { moveSelectedSubpath(vm, 0, 1); },
          canEditSelectedSubpath}},
        nudgeBlock);
    column->addLayout(nudgeBlock);
    row({{"imageEditor.action.pathStroke", strokePath, canStrokePath}}, column);
    row({{"imageEditor.action.pathFill", fillPath, canFillPath}}, column);
    row({{"imageEditor.action.pathSelection", makeSelectionFromPath, canMakeSelectionFromPath}}, column);
    row({{"imageEditor.action.pathVectorMask", makeVectorMaskFromPath, canMakeVectorMaskFromPath}}, column);
    row({{"imageEditor.action.pathLayerMask", makeLayerMaskFromPath, canMakeLayerMaskFromPath}}, column);

    // The selected anchor's place on the canvas; every click is one move.
    anchorPosition_ = new QWidget(this);
    anchorPosition_->setObjectName(QStringLiteral("image-editor-path-anchor-coordinates"));
    auto* positionRow = new QHBoxLayout(anchorPosition_);
    positionRow->setContentsMargins(0, 0, 0, 0);
    anchorX_ = new ImageEditorInspectorValueStepper(QStringLiteral("imageEditor.properties.pathAnchorXValue"), 0, 1, 1,
                                                    true, anchorPosition_);
    anchorX_->setObjectName(QStringLiteral("image-editor-path-anchor-x"));
    anchorY_ = new ImageEditorInspectorValueStepper(QStringLiteral("imageEditor.properties.pathAnchorYValue"), 0, 1, 1,
                                                    true, anchorPosition_);
    anchorY_->setObjectName(QStringLiteral("image-editor-path-anchor-y"));
    // The handlers pass on the requested position as it comes; the steppers get their shown value
    // from the next refresh.
    connect(anchorX_, &ImageEditorInspectorValueStepper::stepRequested, this,
            [viewModel](double x) { setSelectedPathAnchorX(*viewModel, x); });
    connect(anchorY_, &ImageEditorInspectorValueStepper::stepRequested, this,
            [viewModel](double y) { setSelectedPathAnchorY(*viewModel, y); });
    positionRow->addWidget(anchorX_);
    positionRow->addWidget(anchorY_);
    positionRow->addStretch(1);
    column->addWidget(anchorPosition_);
}

// The constructor reads nothing from the path, so button states, row visibility and anchor values
// are first set here. Each call reads everything again, with no check for what has changed.
void ImageEditorInspectorPathSection::refreshFromViewModel()
{
    // One button serves both directions; its title follows the path.
    const bool closed = isSelectedPathClosed(view_.viewModel());
    const QString title = L10n::string(closed ? QStringLiteral("imageEditor.action.pathOpen")
                                              : QStringLiteral("imageEditor.action.pathClose"));
    // The text is set only when it differs, which spares the button needless updates on repeated
    // refreshes.
    if (openOrClose_ && openOrClose_->text() != title)
        openOrClose_->setText(title);
    const ImageEditorViewModel& viewModel = view_.viewModel();
    // Each test is asked again with the current view model, so a button follows the selection only
    // as often as this method runs.
    for (const auto& [button, isAvailable] : availability_)
        button->setEnabled(isAvailable(viewModel));

    // No value means there is no component operation to show: the row is hidden and the picker
    // keeps its last item until a value comes back.
    const std::optional<Operation> operation = selectedSubpathComponentOperation(viewModel);
    componentRow_->setVisible(operation.has_value());
    if (operation) {
        // findData turns the operation into its item index, the reverse of the itemData lookup in
        // the picker's handler.
        componentPicker_->setCurrentIndex(componentPicker_->findData(int(*operation)));
        componentPicker_->setEnabled(canSetSubpathComponentOperation(viewModel));
        // Only the first subpath has nothing before it to continue.
        if (auto* model = qobject_cast<QStandardItemModel*>(componentPicker_->model()))
            if (QStandardItem* item = model->item(componentPicker_->findData(int(Operation::continuePrevious))))
                item->setEnabled(canApplySubpathComponentOperation(viewModel, Operation::continuePrevious));
    }

    const std::optional<QPointF> anchor = selectedPathAnchor(viewModel);
    anchorPosition_->setVisible(anchor.has_value());
    const QSizeF canvas = viewModel.document.get().canvasSize;
    // The limits follow the canvas and are set before the values, so a position is shown against
    // the current size. On an 800 by 600 canvas x runs from 0 to 800 and y from 0 to 600.
    anchorX_->setRange(0, canvas.width());
    anchorY_->setRange(0, canvas.height());
    // Without a selected anchor the row is already hidden, and 0 merely fills the steppers.
    anchorX_->setShownValue(anchor ? anchor->x() : 0);
    anchorY_->setShownValue(anchor ? anchor->y() : 0);
}

bool ImageEditorInspectorPathSection::isShownInInspector() const
{
    // Shown only while a single path layer is selected, the case that the commands above work on.
    return isSinglePathLayerSelected(view_.viewModel());
}

} // namespace nilt
