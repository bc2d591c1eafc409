/*
 * Builds a column of text controls and keeps them in step with the view model. Each control gets a
 * signal handler that writes to the model and usually an entry in refreshes_ that reads the model
 * back into the control. Steppers, pickers and check boxes for settings store the value and then
 * call applyTextControlsToSelection, while the box controls and commands call operations on the
 * view model. refreshFromViewModel runs the stored refreshes in the order they were added, but
 * only when the read gate lets it through.
 */
#include "ui/inspector/ImageEditorInspectorTextSection.h"

#include "document/ImageEditorTextAlignment.h"
#include "document/ImageEditorTextCase.h"
#include "document/ImageEditorTextContent.h"
#include "document/ImageEditorTextVerticalAlignment.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "ui/controls/ImageEditorCasePicker.h"
#include "ui/controls/ImageEditorFontFamilyPicker.h"
#include "ui/inspector/ImageEditorInspectorControls.h"
#include "ui/inspector/ImageEditorInspectorFlowLayout.h"
#include "ui/inspector/ImageEditorInspectorReadGate.h"
#include "ui/inspector/ImageEditorInspectorValueStepper.h"
#include "ui/inspector/ImageEditorTextControlEdits.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/ImageEditorView.h"
#include "vector/ImageEditorTextBoxOperations.h"
#include "vector/ImageEditorTextBoxOverflow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace nilt {
namespace {

using TextState = ImageEditorTextToolState;

// The setting is a pointer to member, so one helper can bind a stepper to any numeric field of the
// tool state. titleKey must begin with "imageEditor.properties.", because addStepper cuts that
// many characters off without checking them.
struct StepperSpec {
    const char* titleKey;
    Published<double> TextState::*setting;
    double minimum;
    double maximum;
    double step;
};

} // namespace

ImageEditorInspectorTextSection::ImageEditorInspectorTextSection(ImageEditorView& view, QWidget* parent)
    : QWidget(parent),
      view_(view),
      textField_(new QLineEdit(this))
{
    setObjectName(QStringLiteral("image-editor-inspector-text"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The handlers and refreshes below capture this reference and run long after the constructor
    // returns. They refer to the view model's own textTool, not to a local, so the view model has
    // to outlive this section's use of them.
    TextState& text = view_.viewModel().textTool;

    column->addWidget(makeInspectorSectionDivider(this));
    textField_->setObjectName(QStringLiteral("image-editor-inspector-text-value"));
    textField_->setPlaceholderText(L10n::string(QStringLiteral("imageEditor.properties.textPlaceholder")));
    // textEdited fires for the user's edits only, not for setText, so the refresh below needs no
    // signal blocker.
    connect(textField_, &QLineEdit::textEdited, this, [&text](const QString& value) { text.textValue = value; });
    refreshes_.push_back([this, &text] {
        // Only a different text is set, so typing keeps its caret.
        if (textField_->text() != text.textValue.get())
            textField_->setText(text.textValue.get());
    });
    column->addWidget(textField_);
    // The font picker registers its refreshes in fontPickerUpdates_ instead of refreshes_, so
    // refreshFromViewModel has to run both.
    column->addWidget(makeFontFamilyPicker(this, fontPickerUpdates_, view_.viewModel()));

    // The helpers capture the constructor's locals by reference and may only be called inside it.
    // What they hand to connect or refreshes_ outlives them, so those lambdas copy the stepper
    // pointer and the member pointer.
    const auto addStepper = [&](QBoxLayout* layout, const StepperSpec& spec) {
        auto* stepper = new ImageEditorInspectorValueStepper(QLatin1String(spec.titleKey), spec.minimum, spec.maximum,
                                                             spec.step, true, this);
        // The object name reuses the end of the title key:
        // "imageEditor.properties.textBoxWidthValue" gives
        // "image-editor-inspector-textBoxWidthValue". Renaming a key therefore renames the widget
        // too.
        stepper->setObjectName(QStringLiteral("image-editor-inspector-")
                               + QLatin1String(spec.titleKey).mid(QLatin1String("imageEditor.properties.").size()));
        connect(stepper, &ImageEditorInspectorValueStepper::stepRequested, this,
                [this, &text, setting = spec.setting](double value) {
                    (text.*setting) = value;
                    // The setting is written first, because this call is handed only the view and
                    // not the new value.
                    applyTextControlsToSelection(view_);
                });
        refreshes_.push_back(
            [stepper, &text, setting = spec.setting] { stepper->setShownValue((text.*setting).get()); });
        layout->addWidget(stepper);
    };
    // E is deduced from the member pointer, so the items, the picked value and the shown case all
    // use the same enum. The picker is returned so that a caller can rewire it, as the vertical
    // alignment below does.
    const auto addPicker = [&]<typename E>(Published<E> TextState::*setting, const char* identifier) {
        QComboBox* picker = makeCasePicker(QLatin1String(identifier), this);
        addCaseItems<E>(picker);
        onCasePicked<E>(picker, this, [this, &text, setting](E value) {
            (text.*setting) = value;
            applyTextControlsToSelection(view_);
        });
        refreshes_.push_back([picker, &text, setting] { showCase(picker, (text.*setting).get()); });
        column->addWidget(picker);
        return picker;
    };
    const auto addToggle = [&](QBoxLayout* layout, const char* key, Published<bool> TextState::*setting) {
        QCheckBox* box = makeInspectorCheckBox(QLatin1String(key), QString(), this);
        connect(box, &QCheckBox::toggled, this, [this, &text, setting](bool on) {
            (text.*setting) = on;
            applyTextControlsToSelection(view_);
        });
        refreshes_.push_back([box, &text, setting] {
            // setChecked emits toggled when the state changes. Unblocked, selecting a plain layer
            // after a bold one would uncheck the box, and its handler would write the setting and
            // apply the controls to the selection during a mere refresh.
            const QSignalBlocker blocker(box);
            box->setChecked((text.*setting).get());
        });
        layout->addWidget(box);
    };

    addStepper(column, {"imageEditor.properties.textSizeValue", &TextState::textSize,
                        ImageEditorTextContent::minimumFontSize, ImageEditorTextContent::maximumFontSize, 1});
    addPicker(&TextState::selectedTextAlignment, "image-editor-text-alignment");
    addPicker(&TextState::selectedTextCase, "image-editor-text-case");
    // Two rows of two toggles: bold with italic, then underline with strikethrough. All four
    // settings are Published<bool>, so both outer pairs have one type and the braced list
    // compiles; a setting of another type would not fit in.
    for (const auto& pair :
         {std::pair{std::pair{"imageEditor.properties.textBold", &TextState::textBold},
                    std::pair{"imageEditor.properties.textItalic", &TextState::textItalic}},
          std::pair{std::pair{"imageEditor.properties.textUnderline", &TextState::textUnderlined},
                    std::pair{"imageEditor.properties.textStrikethrough", &TextState::textStruckThrough}}}) {
        auto* row = new QHBoxLayout;
        addToggle(row, pair.first.first, pair.first.second);
        addToggle(row, pair.second.first, pair.second.second);
        row->addStretch(1);
        column->addLayout(row);
    }
    auto* spacing = new QHBoxLayout;
    addStepper(spacing,
               {"imageEditor.properties.textCharacterSpacingValue", &TextState::textCharacterSpacing, -8, 48, 1});
    addStepper(spacing, {"imageEditor.properties.textLineSpacingValue", &TextState::textLineSpacing, 0, 96, 1});
    column->addLayout(spacing);
    addStepper(column,
               {"imageEditor.properties.textParagraphSpacingValue", &TextState::textParagraphSpacing, 0, 400, 1});
    const double box = ImageEditorTextContent::maximumBoxDimension;
    addStepper(column, {"imageEditor.properties.textBoxWidthValue", &TextState::textBoxWidth, 0, box, 8});
    addStepper(column, {"imageEditor.properties.textBoxHeightValue", &TextState::textBoxHeight, 0, box, 8});
    // The box controls act on the selected text layers at once, each click
    // one undo step; their state and availability are read on every refresh.
    ImageEditorViewModel* viewModel = &view_.viewModel();
    // Unlike addToggle, this stores no setting itself: the click goes to an operation and the
    // refresh asks the model for the state. The parameters are plain function pointers, so a
    // lambda passed here must not capture anything.
    const auto addBoxToggle = [&](const char* key, const char* identifier, void (*set)(ImageEditorViewModel&, bool),
                                  bool (*isOn)(const ImageEditorViewModel&),
                                  bool (*isAvailable)(const ImageEditorViewModel&)) {
        QCheckBox* box = makeInspectorCheckBox(QLatin1String(key), QLatin1String(identifier), this);
        connect(box, &QCheckBox::toggled, this, [viewModel, set](bool on) { set(*viewModel, on); });
        refreshes_.push_back([box, viewModel, isOn, isAvailable] {
            // Without the blocker, a refresh that changes the check mark would call the operation
            // again and edit the layers without a click.
            const QSignalBlocker blocker(box);
            box->setChecked(isOn(*viewModel));
            box->setEnabled(isAvailable(*viewModel));
        });
        column->addWidget(box);
    };
    // Each toggle is enabled only while its own index list is not empty, so the two can differ for
    // the same selection.
    addBoxToggle("imageEditor.properties.textBoxAutoHeight", "image-editor-text-box-auto-height", setTextBoxAutoHeight,
                 isSelectedTextBoxAutoHeightOn,
                 [](const ImageEditorViewModel& model) { return !selectedParagraphTextLayerIndices(model).empty(); });
    addBoxToggle("imageEditor.properties.textBoxTruncateOverflow", "image-editor-text-box-truncate-overflow",
                 setTextBoxTruncation, isSelectedTextBoxTruncationOn,
                 [](const ImageEditorViewModel& model) { return !selectedFixedTextBoxIndices(model).empty(); });
    QComboBox* vertical =
        addPicker(&TextState::selectedTextVerticalAlignment, "image-editor-text-box-vertical-alignment");
    // The picker's own binding would only store the setting: a choice goes
    // through the operation, which stores it and aligns the fixed boxes.
    disconnect(vertical, &QComboBox::activated, this, nullptr);
    connect(vertical, &QComboBox::activated, this, [vertical, viewModel](int index) {
        // The index is only the row in the list; the enum value is stored as an integer in the
        // item's data, so the rows need not follow the enum's numbering.
        setTextBoxVerticalAlignment(*viewModel, ImageEditorTextVerticalAlignment(vertical->itemData(index).toInt()));
    });
    // A second refresh for the same picker: the one from addPicker sets the shown case, this one
    // only the enabled state.
    refreshes_.push_back([vertical, viewModel] { vertical->setEnabled(canSetTextBoxVerticalAlignment(*viewModel)); });

    auto* overflow = new QLabel(this);
    overflow->setObjectName(QStringLiteral("image-editor-text-box-overflow"));
    overflow->setTextFormat(Qt::PlainText);
    overflow->setText(QStringLiteral("\u26A0 ")
                      + L10n::string(QStringLiteral("imageEditor.properties.textBoxOverflow")));
    QFont overflowFont = overflow->font();
    overflowFont.setPointSizeF(10);
    overflowFont.setWeight(QFont::DemiBold);
    overflow->setFont(overflowFont);
    QPalette overflowPalette = overflow->palette();
    QColor orange(255, 149, 0);
    orange.setAlphaF(0.94f);
    overflowPalette.setColor(QPalette::WindowText, orange);
    overflow->setPalette(overflowPalette);
    // The text never changes after construction, only the visibility. While hidden, the label
    // takes no room in the column.
    refreshes_.push_back([overflow, viewModel] { overflow->setVisible(isSelectedTextBoxOverflowing(*viewModel)); });
    column->addWidget(overflow);

    // The callables are std::function because they capture the mode they were made for, which a
    // plain function pointer as in addBoxToggle cannot do.
    struct BoxCommand {
        const char* key;
        std::function<void(ImageEditorViewModel&)> run;
        std::function<bool(const ImageEditorViewModel&)> isAvailable;
    };
    using Fit = ImageEditorTextBoxFitMode;
    using Mode = ImageEditorTextLayoutMode;
    // The action and its availability test share one mode, so a button is enabled exactly while
    // the target list for its own mode is not empty. The key stays empty until titled fills it in.
    const auto fit = [](Fit mode) {
        return BoxCommand{
            "", [mode](ImageEditorViewModel& model) { fitTextBoxes(model, mode); },
            [mode](const ImageEditorViewModel& model) { return !textBoxFitTargetIndices(model, mode).empty(); }};
    };
    const auto convert = [](Mode mode) {
        return BoxCommand{"", [mode](ImageEditorViewModel& model) { convertTextLayers(model, mode); },
                          [mode](const ImageEditorViewModel& model) {
                              return !textLayoutConversionTargetIndices(model, mode).empty();
                          }};
    };
    // Takes the command by value and returns the changed copy, so the one built by fit or convert
    // can be passed in directly.
    const auto titled = [](BoxCommand command, const char* key) {
        command.key = key;
        return command;
    };
    const std::pair<BoxCommand, BoxCommand> commandRows[] = {
        {titled(fit(Fit::fitContent), "imageEditor.action.textBoxFitContent"),
         titled(fit(Fit::expandHeight), "imageEditor.action.textBoxExpandHeight")},
        {titled(convert(Mode::point), "imageEditor.action.textConvertToPoint"),
         titled(convert(Mode::paragraph), "imageEditor.action.textConvertToParagraph")},
    };
    for (const auto& [first, second] : commandRows) {
        auto* rowWidget = new QWidget(this);
        auto* row = new ImageEditorInspectorFlowLayout(rowWidget);
        // The braced list copies both commands, and those copies end with the loop. The connection
        // and the refresh therefore keep their own copies of run and isAvailable.
        for (const BoxCommand& command : {first, second}) {
            EditorButtonSurface* button = makeInspectorTextButton(QLatin1String(command.key), QString(), rowWidget);
            connect(button, &QAbstractButton::clicked, this, [viewModel, run = command.run] { run(*viewModel); });
            refreshes_.push_back([button, viewModel, isAvailable = command.isAvailable] {
                button->setEnabled(isAvailable(*viewModel));
            });
            row->addWidget(button);
        }
        column->addWidget(rowWidget);
    }
    auto* indents = new QHBoxLayout;
    addStepper(indents, {"imageEditor.properties.textLeftIndentValue", &TextState::textLeftIndent, 0, 800, 4});
    addStepper(indents, {"imageEditor.properties.textRightIndentValue", &TextState::textRightIndent, 0, 800, 4});
    column->addLayout(indents);
    addStepper(column,
               {"imageEditor.properties.textFirstLineIndentValue", &TextState::textFirstLineIndent, -800, 800, 4});

    // One bit per state group, at the position groupIndex gives: an index of 5 would give the mask
    // 32. A further group the controls come to read needs its bit added here, or its writes are
    // not part of what the gate is told to watch.
    constexpr std::uint64_t groupsRead = std::uint64_t(1) << groupIndex(ImageEditorStateGroup::textTool);
    // gate_ has no value before this line, and refreshFromViewModel uses it without a check, so
    // the section must not be refreshed earlier in the constructor. The callback leads back to the
    // same method, which asks the gate again.
    gate_ = new ImageEditorInspectorReadGate(*viewModel, groupsRead, *this, [this] { refreshFromViewModel(); });
    layerReadsChanged_ = ImageEditorInspectorReadGate::selectedLayerReadsChanged(*viewModel);
}

void ImageEditorInspectorTextSection::refreshFromViewModel()
{
    // The gate gets the layer check as well as its group mask, since the box controls depend on
    // the selected layers and not only on the text settings.
    if (!gate_->shouldRefresh(layerReadsChanged_))
        return;
    // The order of insertion counts where a control has two entries: the vertical picker first
    // shows its case and then gets its enabled state.
    for (const auto& refresh : refreshes_)
        refresh();
    fontPickerUpdates_.run();
}

} // namespace nilt
