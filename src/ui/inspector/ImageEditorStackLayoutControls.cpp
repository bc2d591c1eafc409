/*
 * Builds the inspector rows that edit a stack group's auto layout and, in a second panel, the
 * sizing of a layer inside one. Control runs one way in the constructors, where each user change
 * is wired to one operation on the view model. It runs the other way in refreshFromViewModel,
 * which writes the view model's current values into the widgets. The handlers don't refresh the
 * panels themselves, so what an operation really did appears at the next refresh. Both
 * constructors end with a refresh, which needs every widget to exist already.
 */
#include "ui/inspector/ImageEditorStackLayoutControls.h"

#include "components/ImageEditorStackLayoutOperations.h"
#include "components/ImageEditorStackLayoutQueries.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "ui/controls/ImageEditorCasePicker.h"
#include "ui/inspector/ImageEditorInspectorControls.h"
#include "ui/inspector/ImageEditorInspectorValueStepper.h"
#include "ui/workspace/EditorButtonSurface.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace nilt {
namespace {

// Pairs each value's int with its title, in the order given, which is the form the segmented
// picker's constructor takes. That int comes back through caseRequested, where the handlers cast
// it to the enum again.
template <typename E>
std::vector<std::pair<int, QString>> casesOf(const std::vector<E>& values)
{
    std::vector<std::pair<int, QString>> cases;
    for (E value : values)
        cases.emplace_back(int(value), title(value));
    return cases;
}

// Copies the cases into a vector because casesOf and fillPicker both take one. E has to be named
// at the call, since there is no argument to deduce it from.
template <typename E>
std::vector<E> everyCase()
{
    const auto all = allCases<E>();
    return {all.begin(), all.end()};
}

// Fills the picker again only when its cases changed, then shows `shown`.
template <typename E>
void fillPicker(QComboBox* picker, const std::vector<E>& options, E shown)
{
    // Clearing, adding and selecting can all emit currentIndexChanged. Blocking the picker until
    // return keeps a refresh from being heard as a change made by the user.
    const QSignalBlocker blocker(picker);
    // The comparison goes by count, then by stored int in order; the titles play no part. Testing
    // the count first also keeps options[i] in range, because the loop is skipped when the counts
    // differ.
    bool same = picker->count() == int(options.size());
    for (int i = 0; same && i < picker->count(); ++i)
        same = picker->itemData(i).toInt() == int(options[std::size_t(i)]);
    if (!same) {
        picker->clear();
        for (E option : options)
            picker->addItem(title(option), int(option));
    }
    // Selects by stored int, not by position, since options may leave cases out. With options
    // whose ints are 0 and 2, showing 2 selects index 1. A value that isn't among the options
    // gives -1 from findData, which leaves the picker with nothing selected.
    picker->setCurrentIndex(picker->findData(int(shown)));
}

// The layout rows give their pickers the rest of the row.
QWidget* stackLayoutControlsLabelledRow(const QString& key, QWidget* control, QWidget* parent)
{
    return makeInspectorLabelledRow(key, control, parent, InspectorRowControlWidth::fill);
}

QLabel* makeControlsTitle(const QString& key, QWidget* parent)
{
    QLabel* title = makeInspectorSectionTitle(key, parent);
    // The panel title colour, as the other auto layout titles.
    title->setPalette(inspectorPrimaryTextPalette(title->palette()));
    return title;
}

} // namespace

ImageEditorInspectorSegmentedPicker::ImageEditorInspectorSegmentedPicker(
    const QString& identifier, const std::vector<std::pair<int, QString>>& cases, QWidget* parent)
    : QWidget(parent),
      group_(new QButtonGroup(this))
{
    setObjectName(identifier);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // Checking one button unchecks the previous one, and a click can't uncheck the current one. No
    // button is checked until the first setShownCase.
    group_->setExclusive(true);
    // The shown case on the accent, the others faintly lit.
    setStyleSheet(QStringLiteral(
        "QToolButton { background: rgba(255, 255, 255, 18); color: rgba(255, 255, 255, 209); border: none;"
        " border-radius: 4px; padding: 3px; }"
        "QToolButton:checked { background: rgba(64, 122, 199, 209); color: white; }"
        "QToolButton:disabled { color: rgba(255, 255, 255, 90); }"
        "QToolButton:checked:disabled { background: rgba(64, 122, 199, 90); }"));
    for (const auto& [value, text] : cases) {
        auto* button = new QToolButton(this);
        button->setText(text);
        button->setCheckable(true);
        // A click on a segment leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The case's int becomes the button's id, by which setShownCase and button() find it and
        // which idClicked reports. It must not be -1, because QButtonGroup then picks an id of its
        // own.
        group_->addButton(button, value);
        row->addWidget(button, 1);
    }
    // idClicked follows clicks, not setChecked, so showing a case from code never requests it.
    // When the signal comes the clicked button is already checked, so shownCase() gives the new
    // case before the view model has handled the request; the next refresh puts back the stored
    // one.
    connect(group_, &QButtonGroup::idClicked, this, [this](int value) { emit caseRequested(value); });
}

// Moves the check without the group emitting its toggle signals. A value that has no button leaves
// the earlier case checked.
void ImageEditorInspectorSegmentedPicker::setShownCase(int value)
{
    const QSignalBlocker blocker(group_);
    if (QAbstractButton* shown = group_->button(value))
        shown->setChecked(true);
}

// Gives -1 while no button is checked.
int ImageEditorInspectorSegmentedPicker::shownCase() const { return group_->checkedId(); }

// Gives null for a value that has no button. The button stays owned by the picker.
QAbstractButton* ImageEditorInspectorSegmentedPicker::button(int value) const { return group_->button(value); }

ImageEditorStackLayoutControls::ImageEditorStackLayoutControls(ImageEditorViewModel& viewModel, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel)
{
    setObjectName(QStringLiteral("image-editor-stack-layout-controls"));
    // The handlers copy this pointer, so the view model must outlive the panel. Each connection
    // made here uses the panel as its context and ends with it.
    ImageEditorViewModel* vm = &viewModel_;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(makeControlsTitle(QStringLiteral("imageEditor.properties.stackLayout"), this));

    axis_ = new ImageEditorInspectorSegmentedPicker(QStringLiteral("image-editor-stack-layout-axis"),
                                                    casesOf(everyCase<ImageEditorStackAxis>()), this);
    connect(axis_, &ImageEditorInspectorSegmentedPicker::caseRequested, this,
            [vm](int value) { setStackLayoutAxis(*vm, ImageEditorStackAxis(value)); });
    column->addWidget(
        stackLayoutControlsLabelledRow(QStringLiteral("imageEditor.properties.stackLayoutAxis"), axis_, this));

    wrap_ = new ImageEditorInspectorSegmentedPicker(QStringLiteral("image-editor-stack-layout-wrap"),
                                                    casesOf(everyCase<ImageEditorStackWrapMode>()), this);
    connect(wrap_, &ImageEditorInspectorSegmentedPicker::caseRequested, this,
            [vm](int value) { setStackLayoutWrapMode(*vm, ImageEditorStackWrapMode(value)); });
    column->addWidget(
        stackLayoutControlsLabelledRow(QStringLiteral("imageEditor.properties.stackLayoutWrap"), wrap_, this));

    // Stays empty until the refresh at the end of the constructor, because its options depend on
    // the layout's axis and wrap mode.
    crossTrack_ = makeCasePicker(QStringLiteral("image-editor-stack-layout-cross-track-alignment"), this);
    onCasePicked<ImageEditorStackCrossTrackAlignment>(
        crossTrack_, this,
        [vm](ImageEditorStackCrossTrackAlignment value) { setStackLayoutCrossTrackAlignment(*vm, value); });
    // The row is kept as well as its picker so that a refresh can hide the label together with it.
    crossTrackRow_ = stackLayoutControlsLabelledRow(
        QStringLiteral("imageEditor.properties.stackLayoutCrossTrackAlignment"), crossTrack_, this);
    column->addWidget(crossTrackRow_);

    primaryAlignment_ = makeCasePicker(QStringLiteral("image-editor-stack-layout-primary-alignment"), this);
    onCasePicked<ImageEditorStackPrimaryAlignment>(
        primaryAlignment_, this,
        [vm](ImageEditorStackPrimaryAlignment value) { setStackLayoutPrimaryAlignment(*vm, value); });
    column->addWidget(stackLayoutControlsLabelledRow(
        QStringLiteral("imageEditor.properties.stackLayoutPrimaryAlignment"), primaryAlignment_, this));

    crossAlignment_ = makeCasePicker(QStringLiteral("image-editor-stack-layout-cross-alignment"), this);
    onCasePicked<ImageEditorStackCrossAlignment>(crossAlignment_, this, [vm](ImageEditorStackCrossAlignment value) {
        setStackLayoutCrossAlignment(*vm, value);
    });
    column->addWidget(stackLayoutControlsLabelledRow(QStringLiteral("imageEditor.properties.stackLayoutCrossAlignment"),
                                                     crossAlignment_, this));

    auto* sizingRow = new QHBoxLayout;
    sizingRow->setSpacing(8);
    primarySizing_ = makeCasePicker(QStringLiteral("image-editor-stack-layout-primary-sizing"), this);
    onCasePicked<ImageEditorStackSizingMode>(
        primarySizing_, this, [vm](ImageEditorStackSizingMode value) { setStackLayoutPrimarySizingMode(*vm, value); });
    crossSizing_ = makeCasePicker(QStringLiteral("image-editor-stack-layout-cross-sizing"), this);
    onCasePicked<ImageEditorStackSizingMode>(
        crossSizing_, this, [vm](ImageEditorStackSizingMode value) { setStackLayoutCrossSizingMode(*vm, value); });
    sizingRow->addWidget(stackLayoutControlsLabelledRow(
        QStringLiteral("imageEditor.properties.stackLayoutPrimarySizing"), primarySizing_, this));
    sizingRow->addWidget(stackLayoutControlsLabelledRow(QStringLiteral("imageEditor.properties.stackLayoutCrossSizing"),
                                                        crossSizing_, this));
    column->addLayout(sizingRow);

    // The steppers differ only in label key, object name, minimum and operation. The handler holds
    // its own copy of apply, since the parameter is gone by the time a step is requested.
    const auto makeStepper = [this](const char* key, const char* identifier, double minimum,
                                    std::function<void(ImageEditorViewModel&, double)> apply) {
        auto* stepper = new ImageEditorInspectorValueStepper(QString::fromLatin1(key), minimum, 512, 1, true, this);
        stepper->setObjectName(QString::fromLatin1(identifier));
        connect(stepper, &ImageEditorInspectorValueStepper::stepRequested, this,
                [this, apply](double value) { apply(viewModel_, value); });
        return stepper;
    };
    // Spacing alone may go below zero; the counter spacing and the paddings start at 0.
    spacing_ = makeStepper("imageEditor.properties.stackLayoutSpacingValue", "image-editor-stack-layout-spacing", -256,
                           setStackLayoutSpacing);
    column->addWidget(spacing_);
    counterSpacing_ = makeStepper("imageEditor.properties.stackLayoutCounterSpacingValue",
                                  "image-editor-stack-layout-counter-spacing", 0, setStackLayoutCounterSpacing);
    column->addWidget(counterSpacing_);

    paddingTop_ = makeStepper("imageEditor.properties.stackLayoutPaddingTopValue",
                              "image-editor-stack-layout-padding-top", 0, setStackLayoutPaddingTop);
    paddingRight_ = makeStepper("imageEditor.properties.stackLayoutPaddingRightValue",
                                "image-editor-stack-layout-padding-right", 0, setStackLayoutPaddingRight);
    paddingBottom_ = makeStepper("imageEditor.properties.stackLayoutPaddingBottomValue",
                                 "image-editor-stack-layout-padding-bottom", 0, setStackLayoutPaddingBottom);
    paddingLeft_ = makeStepper("imageEditor.properties.stackLayoutPaddingLeftValue",
                               "image-editor-stack-layout-padding-left", 0, setStackLayoutPaddingLeft);
    auto* paddings = new QVBoxLayout;
    paddings->setSpacing(8);
    // Two lines of two: top and right, then bottom and left. Equal stretch gives both steppers of
    // a line the same share of its width.
    for (auto pair : {std::pair{paddingTop_, paddingRight_}, std::pair{paddingBottom_, paddingLeft_}}) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(pair.first, 1);
        row->addWidget(pair.second, 1);
        paddings->addLayout(row);
    }
    column->addLayout(paddings);

    reflow_ = makeInspectorTextButton(QStringLiteral("imageEditor.action.stackLayoutReflow"),
                                      QStringLiteral("image-editor-stack-layout-reflow"), this);
    connect(reflow_, &EditorButtonSurface::clicked, this, [vm] { reflowStackLayout(*vm); });
    // The alignment keeps the button at its own width instead of stretching it across the column.
    column->addWidget(reflow_, 0, Qt::AlignLeading);
    // Must stay last: the refresh dereferences the widget members, which hold no usable pointer
    // before they are assigned above, and it gives the pickers their first items.
    refreshFromViewModel();
}

void ImageEditorStackLayoutControls::refreshFromViewModel()
{
    // Empty when the selection has no stack layout to show. The optional is kept beside the
    // defaulted copy below because the wrap and visibility tests must tell a missing layout from
    // one with default values.
    const std::optional<ImageEditorStackLayout> layout = selectedStackLayout(viewModel_);
    // Without a layout every picker shows its first case and every stepper 0.
    const ImageEditorStackLayout shown = layout.value_or(ImageEditorStackLayout{});
    const bool wraps = layout && layout->wrapMode == ImageEditorStackWrapMode::wrap;
    axis_->setShownCase(int(shown.axis));
    wrap_->setShownCase(int(shown.wrapMode));
    // Wrapping can be changed only on a horizontal layout. A vertical one still shows its stored
    // mode, but greyed out. Testing layout first keeps an empty optional from being read.
    wrap_->setEnabled(layout && layout->axis == ImageEditorStackAxis::horizontal);
    crossTrackRow_->setVisible(wraps);
    // The options follow axis and wrap mode, so changing either can rebuild this list. It is
    // filled even while its row is hidden, so the row is up to date when it appears.
    fillPicker(crossTrack_, crossTrackAlignmentOptions(shown.axis, shown.wrapMode), shown.crossTrackAlignment);
    fillPicker(primaryAlignment_, everyCase<ImageEditorStackPrimaryAlignment>(), shown.primaryAlignment);
    // These options depend on the axis alone.
    fillPicker(crossAlignment_, crossAlignmentOptions(shown.axis), shown.crossAlignment);
    fillPicker(primarySizing_, everyCase<ImageEditorStackSizingMode>(), shown.primarySizingMode);
    fillPicker(crossSizing_, everyCase<ImageEditorStackSizingMode>(), shown.crossSizingMode);
    spacing_->setShownValue(shown.spacing);
    // Shown under the same condition as the cross track row, and likewise given its value while
    // hidden.
    counterSpacing_->setVisible(wraps);
    counterSpacing_->setShownValue(shown.counterSpacing);
    paddingTop_->setShownValue(shown.paddingTop);
    paddingRight_->setShownValue(shown.paddingRight);
    paddingBottom_->setShownValue(shown.paddingBottom);
    paddingLeft_->setShownValue(shown.paddingLeft);
    // Asks the view model afresh, since having a layout is not by itself the test for a reflow.
    reflow_->setEnabled(canReflowSelectedStackLayout(viewModel_));
}

// Works like the stack panel above. Both pickers offer the same sizing enum, but each calls its
// own operation, so the two axes change independently.
ImageEditorStackChildLayoutControls::ImageEditorStackChildLayoutControls(ImageEditorViewModel& viewModel,
                                                                         QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel)
{
    setObjectName(QStringLiteral("image-editor-stack-child-layout-controls"));
    ImageEditorViewModel* vm = &viewModel_;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(makeControlsTitle(QStringLiteral("imageEditor.properties.stackChildLayout"), this));
    primarySizing_ = makeCasePicker(QStringLiteral("image-editor-stack-child-primary-sizing"), this);
    onCasePicked<ImageEditorStackChildSizingMode>(
        primarySizing_, this, [vm](ImageEditorStackChildSizingMode mode) { setStackChildPrimarySizing(*vm, mode); });
    column->addWidget(stackLayoutControlsLabelledRow(QStringLiteral("imageEditor.properties.stackChildPrimarySizing"),
                                                     primarySizing_, this));
    crossSizing_ = makeCasePicker(QStringLiteral("image-editor-stack-child-cross-sizing"), this);
    onCasePicked<ImageEditorStackChildSizingMode>(
        crossSizing_, this, [vm](ImageEditorStackChildSizingMode mode) { setStackChildCrossSizing(*vm, mode); });
    column->addWidget(stackLayoutControlsLabelledRow(QStringLiteral("imageEditor.properties.stackChildCrossSizing"),
                                                     crossSizing_, this));
    refreshFromViewModel();
}

void ImageEditorStackChildLayoutControls::refreshFromViewModel()
{
    using Mode = ImageEditorStackChildSizingMode;
    // With no child layout to show, the pickers fall back to the values of a default one.
    const ImageEditorStackChildLayout child =
        selectedStackChildLayout(viewModel_).value_or(ImageEditorStackChildLayout{});
    fillPicker(primarySizing_, everyCase<Mode>(), child.sizingMode());
    // The cross axis is held as a single flag, so this picker shows one of two cases: true selects
    // fill, false selects fixed. The primary mode comes from sizingMode() instead.
    fillPicker(crossSizing_, everyCase<Mode>(), child.stretchesCrossAxis ? Mode::fill : Mode::fixed);
}

} // namespace nilt
