#include "ui/inspector/ImageEditorInspectorTextSection.h"

#include "document/ImageEditorTextAlignment.h"
#include "document/ImageEditorTextCase.h"
#include "document/ImageEditorTextContent.h"
#include "document/ImageEditorTextVerticalAlignment.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "ui/inspector/ImageEditorInspectorControls.h"
#include "ui/inspector/ImageEditorInspectorFlowLayout.h"
#include "ui/inspector/ImageEditorInspectorValueStepper.h"
#include "ui/panels/options-bar/ImageEditorFontFamilyPicker.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/ImageEditorView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace nilt {
namespace {

using TextState = ImageEditorTextToolState;

struct StepperSpec {
    const char* titleKey;
    Published<double> TextState::*setting;
    double minimum;
    double maximum;
    double step;
};

} // namespace

ImageEditorInspectorTextSection::ImageEditorInspectorTextSection(ImageEditorView& view, QWidget* parent)
    : QWidget(parent)
    , view_(view)
    , textField_(new QLineEdit(this))
{
    setObjectName(QStringLiteral("image-editor-inspector-text"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    TextState& text = view_.viewModel().textTool;

    column->addWidget(makeInspectorSectionDivider(this));
    textField_->setObjectName(QStringLiteral("image-editor-inspector-text-value"));
    textField_->setPlaceholderText(L10n::string(QStringLiteral("imageEditor.properties.textPlaceholder")));
    connect(textField_, &QLineEdit::textEdited, this, [&text](const QString& value) { text.textValue = value; });
    refreshes_.push_back([this, &text] {
        // Only a different text is set, so typing keeps its caret.
        if (textField_->text() != text.textValue.get())
            textField_->setText(text.textValue.get());
    });
    column->addWidget(textField_);
    column->addWidget(makeFontFamilyPicker(this, fontPickerUpdates_, view_.viewModel()));

    const auto addStepper = [&](QBoxLayout* layout, const StepperSpec& spec) {
        auto* stepper = new ImageEditorInspectorValueStepper(QLatin1String(spec.titleKey), spec.minimum, spec.maximum,
                                                             spec.step, true, this);
        stepper->setObjectName(QStringLiteral("image-editor-inspector-")
                               + QLatin1String(spec.titleKey).mid(QLatin1String("imageEditor.properties.").size()));
        connect(stepper, &ImageEditorInspectorValueStepper::stepRequested, this,
                [&text, setting = spec.setting](double value) { (text.*setting) = value; });
        refreshes_.push_back([stepper, &text, setting = spec.setting] { stepper->setShownValue((text.*setting).get()); });
        layout->addWidget(stepper);
    };
    const auto addPicker = [&]<typename E>(Published<E> TextState::*setting, const char* identifier) {
        auto* picker = new QComboBox(this);
        picker->setObjectName(QLatin1String(identifier));
        picker->setFocusPolicy(Qt::NoFocus);
        for (E value : allCases<E>())
            picker->addItem(title(value), int(value));
        connect(picker, &QComboBox::activated, this,
                [picker, &text, setting](int index) { (text.*setting) = E(picker->itemData(index).toInt()); });
        refreshes_.push_back([picker, &text, setting] {
            const int index = picker->findData(int((text.*setting).get()));
            if (picker->currentIndex() != index) {
                const QSignalBlocker blocker(picker);
                picker->setCurrentIndex(index);
            }
        });
        column->addWidget(picker);
        return picker;
    };
    const auto addToggle = [&](QBoxLayout* layout, const char* key, Published<bool> TextState::*setting) {
        QCheckBox* box = makeInspectorCheckBox(QLatin1String(key), QString(), this);
        connect(box, &QCheckBox::toggled, this, [&text, setting](bool on) { (text.*setting) = on; });
        refreshes_.push_back([box, &text, setting] {
            const QSignalBlocker blocker(box);
            box->setChecked((text.*setting).get());
        });
        layout->addWidget(box);
    };
    // The box commands of the selected text layers are not in this build:
    // listed, and disabled.
    const auto addUnavailable = [&](QWidget* control) {
        control->setEnabled(false);
        return control;
    };

    addStepper(column, {"imageEditor.properties.textSizeValue", &TextState::textSize,
                        ImageEditorTextContent::minimumFontSize, ImageEditorTextContent::maximumFontSize, 1});
    addPicker(&TextState::selectedTextAlignment, "image-editor-text-alignment");
    addPicker(&TextState::selectedTextCase, "image-editor-text-case");
    for (const auto& pair : {std::pair{std::pair{"imageEditor.properties.textBold", &TextState::textBold},
                                       std::pair{"imageEditor.properties.textItalic", &TextState::textItalic}},
                             std::pair{std::pair{"imageEditor.properties.textUnderline", &TextState::textUnderlined},
                                       std::pair{"imageEditor.properties.textStrikethrough",
                                                 &TextState::textStruckThrough}}}) {
        auto* row = new QHBoxLayout;
        addToggle(row, pair.first.first, pair.first.second);
        addToggle(row, pair.second.first, pair.second.second);
        row->addStretch(1);
        column->addLayout(row);
    }
    auto* spacing = new QHBoxLayout;
    addStepper(spacing, {"imageEditor.properties.textCharacterSpacingValue", &TextState::textCharacterSpacing, -8, 48, 1});
    addStepper(spacing, {"imageEditor.properties.textLineSpacingValue", &TextState::textLineSpacing, 0, 96, 1});
    column->addLayout(spacing);
    addStepper(column, {"imageEditor.properties.textParagraphSpacingValue", &TextState::textParagraphSpacing, 0, 400, 1});
    const double box = ImageEditorTextContent::maximumBoxDimension;
    addStepper(column, {"imageEditor.properties.textBoxWidthValue", &TextState::textBoxWidth, 0, box, 8});
    addStepper(column, {"imageEditor.properties.textBoxHeightValue", &TextState::textBoxHeight, 0, box, 8});
    column->addWidget(addUnavailable(makeInspectorCheckBox(QStringLiteral("imageEditor.properties.textBoxAutoHeight"),
                                                           QStringLiteral("image-editor-text-box-auto-height"), this)));
    column->addWidget(addUnavailable(makeInspectorCheckBox(
        QStringLiteral("imageEditor.properties.textBoxTruncateOverflow"),
        QStringLiteral("image-editor-text-box-truncate-overflow"), this)));
    addUnavailable(addPicker(&TextState::selectedTextVerticalAlignment, "image-editor-text-box-vertical-alignment"));
    for (const auto& keys : {std::pair{"imageEditor.action.textBoxFitContent", "imageEditor.action.textBoxExpandHeight"},
                             std::pair{"imageEditor.action.textConvertToPoint",
                                       "imageEditor.action.textConvertToParagraph"}}) {
        auto* rowWidget = new QWidget(this);
        auto* row = new ImageEditorInspectorFlowLayout(rowWidget);
        row->addWidget(addUnavailable(makeInspectorTextButton(QLatin1String(keys.first), QString(), rowWidget)));
        row->addWidget(addUnavailable(makeInspectorTextButton(QLatin1String(keys.second), QString(), rowWidget)));
        column->addWidget(rowWidget);
    }
    auto* indents = new QHBoxLayout;
    addStepper(indents, {"imageEditor.properties.textLeftIndentValue", &TextState::textLeftIndent, 0, 800, 4});
    addStepper(indents, {"imageEditor.properties.textRightIndentValue", &TextState::textRightIndent, 0, 800, 4});
    column->addLayout(indents);
    addStepper(column, {"imageEditor.properties.textFirstLineIndentValue", &TextState::textFirstLineIndent, -800, 800, 4});
}

void ImageEditorInspectorTextSection::refreshFromViewModel()
{
    for (const auto& refresh : refreshes_)
        refresh();
    fontPickerUpdates_.run();
}

} // namespace nilt
