/*
 * Builds one inspector row for a named property and keeps its widgets in step with the view model.
 * The constructor lays out the fixed parts and leaves the badges and the editor host empty, so
 * refresh must run before the row shows anything useful. Each refresh diagnoses the property,
 * rebuilds the editor when the property or its diagnosis differs from what was last built, and
 * then copies value and enabled state into whichever editor exists. User input goes the other way:
 * typing is stored as a draft under the row's name, and submitText, the switch, the picker and the
 * reset button write through the view model.
 */
#include "ui/inspector/ImageEditorFigmaComponentPropertyRow.h"

#include "editor/ImageEditorViewModel.h"
#include "figma/ImageEditorFigmaComponentPropertyEditing.h"
#include "figma/ImageEditorSelectedLayerFigmaQueries.h"
#include "platform/L10n.h"
#include "ui/controls/LayoutClearing.h"
#include "ui/inspector/ImageEditorInspectorControls.h"
#include "ui/workspace/EditorFonts.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace nilt {
namespace {

using Editor = NiltFigmaComponentPropertyEditorKind;

// The badge starts without text, which refresh supplies. Plain text format keeps any markup in a
// property's type or source from being rendered.
QLabel* makeBadge(const QString& identifier, QWidget* parent)
{
    auto* badge = new QLabel(parent);
    badge->setObjectName(identifier);
    badge->setTextFormat(Qt::PlainText);
    badge->setFont(editorSystemFont(9, QFont::Medium));
    badge->setFocusPolicy(Qt::NoFocus);
    badge->setStyleSheet(QStringLiteral("QLabel { background: rgb(74, 74, 74); color: rgb(173, 173, 173);"
                                        " border-radius: 7px; padding: 2px 6px; }"));
    return badge;
}

// The property as the row's lookups see it now; the one given when the
// layer no longer has it (the section drops such rows on its next pass).
NiltFigmaComponentProperty currentProperty(const ImageEditorViewModel& viewModel, const QString& name,
                                           const NiltFigmaComponentProperty& fallback)
{
    // The map is held in a local so that the iterator stays valid, and the match is returned by
    // value because the map ends with this function.
    const NiltFigmaComponentProperties properties = selectedLayerNiltFigmaComponentProperties(viewModel);
    const auto found = properties.find(name);
    return found == properties.end() ? fallback : found->second;
}

} // namespace

// The name is moved into name_, so the body must read the member and not the emptied parameter. It
// is also the key for drafts, lookups and writes, and it ends each object name: a row named Size
// becomes image-editor-figma-property-row-Size.
ImageEditorFigmaComponentPropertyRow::ImageEditorFigmaComponentPropertyRow(ImageEditorView& view, QString name,
                                                                           QWidget* parent)
    : QWidget(parent),
      view_(view),
      name_(std::move(name))
{
    setObjectName(QStringLiteral("image-editor-figma-property-row-") + name_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto* header = new QHBoxLayout;
    header->setSpacing(7);
    auto* title = new QLabel(name_, this);
    title->setTextFormat(Qt::PlainText);
    title->setFont(editorSystemFont(10, QFont::Medium));
    title->setPalette(inspectorPrimaryTextPalette(title->palette()));
    header->addWidget(title);
    header->addStretch(1);
    typeBadge_ = makeBadge(QStringLiteral("image-editor-figma-property-type-") + name_, this);
    header->addWidget(typeBadge_);
    sourceBadge_ = makeBadge(QStringLiteral("image-editor-figma-property-source-") + name_, this);
    header->addWidget(sourceBadge_);
    reset_ = new QPushButton(L10n::string(QStringLiteral("imageEditor.properties.figmaComponentPropertyReset")), this);
    reset_->setObjectName(QStringLiteral("image-editor-figma-property-reset-") + name_);
    reset_->setFont(editorSystemFont(9));
    // Without focus of its own, the button can be clicked while the caret stays in the text field.
    reset_->setFocusPolicy(Qt::NoFocus);
    connect(reset_, &QPushButton::clicked, this, [this] { resetNiltFigmaComponentProperty(view_.viewModel(), name_); });
    header->addWidget(reset_);
    column->addLayout(header);

    // The editor gets a host with its own layout, so a rebuild can swap what is inside while its
    // place between header and diagnostic stays fixed.
    editorHost_ = new QWidget(this);
    auto* editorLayout = new QVBoxLayout(editorHost_);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(editorHost_);

    diagnostic_ = new QLabel(this);
    diagnostic_->setObjectName(QStringLiteral("image-editor-figma-property-diagnostic-") + name_);
    diagnostic_->setTextFormat(Qt::PlainText);
    diagnostic_->setWordWrap(true);
    diagnostic_->setFont(editorSystemFont(9));
    diagnostic_->setPalette(inspectorSecondaryTextPalette(diagnostic_->palette()));
    column->addWidget(diagnostic_);
}

// The property passed in must be the one called name_, since the source, override and draft
// lookups below use the name and the rest uses the argument.
void ImageEditorFigmaComponentPropertyRow::refresh(const NiltFigmaComponentProperty& property)
{
    const ImageEditorViewModel& viewModel = view_.viewModel();
    const NiltFigmaComponentPropertyDiagnosis diagnosis = diagnose(property);
    const bool editable = canEditSelectedLayerNiltFigmaComponentProperties(viewModel);

    const NiltFigmaComponentPropertyTypePresentation type = typePresentation(property);
    typeBadge_->setText(type.shownText());
    typeBadge_->setToolTip(
        L10n::format(QStringLiteral("imageEditor.properties.figmaComponentPropertyType.rawHelp"), type.rawType));
    const QString source = title(niltFigmaComponentPropertySourcePresentation(viewModel, name_, property));
    sourceBadge_->setText(source);
    sourceBadge_->setToolTip(source);
    reset_->setVisible(isNiltFigmaComponentPropertyOverridden(viewModel, name_, property));
    // Visibility follows the override alone, while a click also needs an editable layer and a
    // writable property. An overridden property that cannot be written shows a disabled button.
    reset_->setEnabled(editable && diagnosis.writable);

    // Both records are empty at first, and an empty optional never equals a value, so the first
    // refresh always builds an editor.
    if (builtProperty_ != property || builtDiagnosis_ != diagnosis)
        rebuildEditor(property, diagnosis);
    if (text_) {
        // A draft wins over the stored value, so a refresh in the middle of typing does not wipe
        // it. With 12 stored and a draft of 120, the field shows 120; without a draft it shows 12.
        // setText does not emit textEdited, so filling the field creates no draft.
        const auto& drafts = view_.state().figmaComponentPropertyDrafts;
        const auto draft = drafts.find(name_);
        const QString shown = draft == drafts.end() ? property.value : draft->second;
        // Typing keeps the draft equal to the field, so its caret stays.
        if (text_->text() != shown)
            text_->setText(shown);
        text_->setEnabled(editable);
    }
    if (toggle_) {
        const QSignalBlocker blocker(toggle_);
        // Only the exact text "true" checks the box; "True" or "1" leaves it unchecked. The
        // blocker keeps the change from being signalled as if it came from the user.
        toggle_->setChecked(property.value == QLatin1String("true"));
        toggle_->setEnabled(editable);
    }
    // The picker needs no value update here: a changed value makes the property differ from the
    // built one, and the rebuild above has then already chosen the right entry.
    if (picker_)
        picker_->setEnabled(editable);

    diagnostic_->setVisible(diagnosis.diagnostic.has_value());
    if (diagnosis.diagnostic)
        diagnostic_->setText(title(*diagnosis.diagnostic));
}

void ImageEditorFigmaComponentPropertyRow::rebuildEditor(const NiltFigmaComponentProperty& property,
                                                         const NiltFigmaComponentPropertyDiagnosis& diagnosis)
{
    // Recorded before the early return below, so a kept text field also counts as up to date.
    // Otherwise each later refresh would rebuild again, and submitText would fall back to an old
    // property.
    builtProperty_ = property;
    builtDiagnosis_ = diagnosis;
    QLayout* layout = editorHost_->layout();
    // The text field keeps its widget (and its caret) while it stays a text field.
    if (text_ && diagnosis.editor == Editor::text)
        return;
    deleteLayoutItemsLater(layout);
    // refresh finds the live editor by testing these pointers, so all of them are cleared before
    // the switch sets the one that applies. A pointer left over would lead to a widget that is
    // being removed.
    text_ = nullptr;
    toggle_ = nullptr;
    picker_ = nullptr;
    readOnly_ = nullptr;
    switch (diagnosis.editor) {
    case Editor::text:
        text_ = new QLineEdit(editorHost_);
        text_->setObjectName(QStringLiteral("image-editor-figma-property-text-") + name_);
        text_->setPlaceholderText(L10n::string(QStringLiteral("imageEditor.properties.figmaComponentPropertyValue")));
        text_->setFont(editorSystemFont(10));
        // textEdited reports typing but not setText, so only the user's own changes become drafts.
        connect(text_, &QLineEdit::textEdited, this, [this](const QString& text) {
            view_.updateState([&](ImageEditorViewState& state) { state.figmaComponentPropertyDrafts[name_] = text; });
        });
        connect(text_, &QLineEdit::returnPressed, this, [this] { submitText(); });
        layout->addWidget(text_);
        break;
    case Editor::boolean:
        toggle_ = makeInspectorCheckBox(QStringLiteral("imageEditor.properties.figmaComponentPropertyEnabled"),
                                        QStringLiteral("image-editor-figma-property-boolean-") + name_, editorHost_);
        toggle_->setFont(editorSystemFont(10));
        // clicked is used because setChecked in refresh does not emit it. Only a user's click
        // writes to the view model.
        connect(toggle_, &QCheckBox::clicked, this,
                [this](bool on) { setNiltFigmaComponentPropertyBoolean(view_.viewModel(), name_, on); });
        layout->addWidget(toggle_);
        break;
    case Editor::picker: {
        picker_ = new QComboBox(editorHost_);
        picker_->setObjectName(QStringLiteral("image-editor-figma-property-picker-") + name_);
        picker_->setFocusPolicy(Qt::NoFocus);
        picker_->setAccessibleName(L10n::string(QStringLiteral("imageEditor.properties.figmaComponentPropertyValue")));
        // Without a selected preferred value, the current value heads the
        // list and stands for no key: choosing it writes nothing.
        if (!diagnosis.selectionKey)
            picker_->addItem(property.value, QVariant());
        for (const NiltFigmaComponentPreferredValue& value : property.preferredValues)
            picker_->addItem(preferredValueTitle(value.key, value.name, property), value.key);
        // With three preferred values and no selection key the list has four entries and index 0
        // is the current value. With the key of the second value it has three entries and findData
        // gives 1. A key that is not in the list gives -1, which leaves the picker without a
        // current entry.
        const int selected = diagnosis.selectionKey ? picker_->findData(*diagnosis.selectionKey) : 0;
        picker_->setCurrentIndex(selected);
        // activated comes from a user's choice and not from setCurrentIndex above, so building the
        // list writes nothing. The heading entry carries an invalid QVariant and is skipped.
        connect(picker_, &QComboBox::activated, this, [this](int index) {
            const QVariant key = picker_->itemData(index);
            if (key.isValid())
                setNiltFigmaComponentPropertyValue(view_.viewModel(), name_, key.toString());
        });
        layout->addWidget(picker_);
        break;
    }
    case Editor::readOnly: {
        readOnly_ = new QLabel(property.value, editorHost_);
        readOnly_->setObjectName(QStringLiteral("image-editor-figma-property-read-only-") + name_);
        readOnly_->setTextFormat(Qt::PlainText);
        QFont font = inspectorValueFont();
        font.setPointSize(10);
        readOnly_->setFont(font);
        readOnly_->setPalette(inspectorPrimaryTextPalette(readOnly_->palette()));
        // The value cannot be edited but can still be selected with the mouse and copied.
        readOnly_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(readOnly_);
        break;
    }
    }
}

// Submits the draft if there is one. Otherwise it takes the value the view model holds now, then
// the one the editor was built for, and last an empty property's value. The result is copied
// before the write, so it does not depend on the draft map staying unchanged.
void ImageEditorFigmaComponentPropertyRow::submitText()
{
    const auto& drafts = view_.state().figmaComponentPropertyDrafts;
    const auto draft = drafts.find(name_);
    const QString value =
        draft != drafts.end()
            ? draft->second
            : currentProperty(view_.viewModel(), name_, builtProperty_.value_or(NiltFigmaComponentProperty{})).value;
    setNiltFigmaComponentPropertyValue(view_.viewModel(), name_, value);
}

} // namespace nilt
