/*
 * Shows the size constraints of the selected layer as one editable row per field, with a line for
 * each kind of conflict below them. All widgets are built once in the constructor;
 * refreshFromViewModel then only changes text, styling, visibility and enabled state. Typed text
 * lives as drafts in the view state, and the fields display those drafts and not the constraints
 * themselves. Focus is tracked in the same state, and a change of the focused field commits the
 * drafts of the others. Buttons that affect more than one field go through act, which settles
 * focus and drafts before the change and rereads both drafts and widgets after it.
 */
#include "ui/inspector/ImageEditorFigmaSizeConstraintsBlock.h"

#include "components/ImageEditorStackSizeConstraints.h"
#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "figma/ImageEditorSelectedLayerFigmaQueries.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "ui/inspector/ImageEditorInspectorControls.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/EditorFonts.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/inspector/ImageEditorFigmaSizeConstraintDraft.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace nilt {
namespace {

using Field = NiltFigmaSizeConstraintField;
using Conflict = NiltFigmaSizeConstraintConflict;

QString rowIdentifier(Field field, const char* suffix)
{
    return QStringLiteral("image-editor-figma-size-constraint-") + toString(field) + QLatin1String(suffix);
}

// With the default empty suffix this names the conflict line itself; "-resolve" names the button
// inside it.
QString conflictIdentifier(Conflict conflict, const char* suffix = "")
{
    return QStringLiteral("image-editor-figma-size-constraint-conflict-") + toString(conflict) + QLatin1String(suffix);
}

// The button has only an icon, so the same text serves as tooltip and as accessible name. It takes
// no focus, which means a click does not by itself end editing in a field.
QToolButton* makeIconButton(QStyle::StandardPixmap icon, const QString& key, const QString& identifier, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(L10n::string(key));
    button->setAccessibleName(L10n::string(key));
    button->setObjectName(identifier);
    return button;
}

// Null when nothing is selected. The pointer leads into the document's own layer list, so it
// should be used at once and not kept across a change to the document.
const ImageEditorLayer* selectedLayer(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    return index ? &document.layers[std::size_t(*index)] : nullptr;
}

} // namespace

// The last step is a refresh, so the block has correct text and visibility as soon as it exists.
// That call needs all rows and conflict lines in place, which is why it must stay at the end.
ImageEditorFigmaSizeConstraintsBlock::ImageEditorFigmaSizeConstraintsBlock(ImageEditorView& view, QWidget* parent)
    : QWidget(parent),
      view_(view)
{
    setObjectName(QStringLiteral("image-editor-figma-size-constraints"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    auto* heading = new QLabel(L10n::string(QStringLiteral("imageEditor.properties.figmaSizeConstraints")), this);
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(editorSystemFont(10, QFont::DemiBold));
    heading->setPalette(inspectorPrimaryTextPalette(heading->palette()));
    header->addWidget(heading);
    header->addStretch(1);
    resetAll_ = makeInspectorTextButton(QStringLiteral("imageEditor.action.resetAllFigmaSizeConstraints"),
                                        QStringLiteral("image-editor-figma-size-constraints-reset-all"), this);
    connect(resetAll_, &EditorButtonSurface::clicked, this,
            [this] { act([this] { resetFigmaSizeConstraints(view_.viewModel()); }); });
    header->addWidget(resetAll_);
    column->addLayout(header);

    // The enum value is used directly as the index into rows_, so the cases must run from zero and
    // fit the array. A new case needs a slot there as well.
    for (Field field : allCases<Field>()) {
        Row& row = rows_[std::size_t(field)];
        auto* line = new QHBoxLayout;
        line->setSpacing(7);
        auto* labelBlock = new QWidget(this);
        labelBlock->setMinimumWidth(76);
        auto* labels = new QHBoxLayout(labelBlock);
        labels->setContentsMargins(0, 0, 0, 0);
        labels->setSpacing(4);
        auto* name = new QLabel(L10n::string(localizationKey(field)), labelBlock);
        name->setTextFormat(Qt::PlainText);
        name->setFont(editorSystemFont(10, QFont::Medium));
        name->setPalette(inspectorPrimaryTextPalette(name->palette()));
        labels->addWidget(name);
        row.badge = new QLabel(labelBlock);
        row.badge->setObjectName(rowIdentifier(field, "-source"));
        row.badge->setTextFormat(Qt::PlainText);
        row.badge->setFont(editorSystemFont(9, QFont::Medium));
        row.badge->setStyleSheet(QStringLiteral("QLabel { background: rgb(74, 74, 74); color: rgb(173, 173, 173);"
                                                " border-radius: 7px; padding: 2px 6px; }"));
        labels->addWidget(row.badge);
        // A small marker that refreshFromViewModel shows only while the field is overridden,
        // together with the reset button.
        row.dot = new QWidget(labelBlock);
        row.dot->setFixedSize(5, 5);
        row.dot->setStyleSheet(QStringLiteral("background: rgb(64, 122, 199); border-radius: 2px;"));
        labels->addWidget(row.dot);
        line->addWidget(labelBlock);
        line->addStretch(1);

        row.field = new QLineEdit(this);
        row.field->setObjectName(rowIdentifier(field, "-field"));
        row.field->setPlaceholderText(L10n::string(QStringLiteral("imageEditor.properties.figmaSizeConstraintUnset")));
        QFont mono = inspectorValueFont();
        mono.setPointSize(10);
        row.field->setFont(mono);
        row.field->setFixedWidth(88);
        // The block watches its fields' focus through eventFilter. Without this line a field would
        // neither be recorded as focused nor commit on leaving.
        row.field->installEventFilter(this);
        connect(row.field, &QLineEdit::textEdited, this, [this, field](const QString& text) {
            view_.updateState([&](ImageEditorViewState& state) { state.figmaSizeConstraintDrafts[field] = text; });
        });
        // The field is committed explicitly because setFocusedField returns early when no field is
        // recorded as focused, and then nothing would be committed there.
        connect(row.field, &QLineEdit::returnPressed, this, [this, field] {
            commit(field);
            setFocusedField(std::nullopt);
        });
        line->addWidget(row.field);
        auto* unit = new QLabel(L10n::string(QStringLiteral("imageEditor.properties.pixelUnit")), this);
        unit->setFont(mono);
        unit->setPalette(inspectorSecondaryTextPalette(unit->palette()));
        line->addWidget(unit);
        row.clear = makeIconButton(QStyle::SP_LineEditClearButton,
                                   QStringLiteral("imageEditor.action.clearFigmaSizeConstraint"),
                                   rowIdentifier(field, "-clear"), this);
        // Clearing leaves the focus alone and renews only this field's draft, so text typed in
        // another row stays a draft.
        connect(row.clear, &QToolButton::clicked, this, [this, field] {
            setFigmaSizeConstraint(view_.viewModel(), field, std::nullopt);
            view_.updateState([&](ImageEditorViewState& state) {
                ImageEditorFigmaSizeConstraintDraft::refresh(state, view_.viewModel(), field, view_.locale());
            });
            refreshFromViewModel();
        });
        line->addWidget(row.clear);
        row.reset =
            makeIconButton(QStyle::SP_BrowserReload, QStringLiteral("imageEditor.action.resetFigmaSizeConstraint"),
                           rowIdentifier(field, "-reset"), this);
        // Focus is dropped first, which commits the pending drafts, this field's included. The
        // reset then comes after that commit and has the last word. With 120 typed but not
        // committed, 120 is committed, then the reset runs, and the draft is refreshed from the
        // result.
        connect(row.reset, &QToolButton::clicked, this, [this, field] {
            setFocusedField(std::nullopt);
            resetFigmaSizeConstraint(view_.viewModel(), field);
            view_.updateState([&](ImageEditorViewState& state) {
                ImageEditorFigmaSizeConstraintDraft::refresh(state, view_.viewModel(), field, view_.locale());
            });
            refreshFromViewModel();
        });
        line->addWidget(row.reset);
        column->addLayout(line);
    }

    // A widget wraps the layout so that the button and its stretch can be hidden as one.
    resolveAllLine_ = new QWidget(this);
    auto* resolveAll = new QHBoxLayout(resolveAllLine_);
    resolveAll->setContentsMargins(0, 0, 0, 0);
    resolveAll->addStretch(1);
    EditorButtonSurface* resolveAllButton = makeInspectorTextButton(
        QStringLiteral("imageEditor.action.resolveAllFigmaSizeConstraintConflicts"),
        QStringLiteral("image-editor-figma-size-constraint-conflicts-resolve-all"), resolveAllLine_);
    connect(resolveAllButton, &EditorButtonSurface::clicked, this,
            [this] { act([this] { resolveFigmaSizeConstraintConflicts(view_.viewModel()); }); });
    resolveAll->addWidget(resolveAllButton);
    column->addWidget(resolveAllLine_);

    // A line is made for each conflict up front, whether or not it applies, and
    // refreshFromViewModel shows those that are found. As with the rows, the enum value is the
    // index.
    for (Conflict conflict : allCases<Conflict>()) {
        auto* line = new QWidget(this);
        line->setObjectName(conflictIdentifier(conflict));
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        auto* text = new QLabel(QStringLiteral("\u26A0 ") + title(conflict), line);
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setFont(editorSystemFont(9));
        text->setStyleSheet(QStringLiteral("color: rgba(255, 149, 0, 235);"));
        layout->addWidget(text, 1);
        EditorButtonSurface* resolve =
            makeInspectorTextButton(QStringLiteral("imageEditor.action.resolveFigmaSizeConstraintConflict"),
                                    conflictIdentifier(conflict, "-resolve"), line);
        connect(resolve, &EditorButtonSurface::clicked, this, [this, conflict] {
            act([this, conflict] { resolveFigmaSizeConstraintConflict(view_.viewModel(), conflict); });
        });
        layout->addWidget(resolve);
        conflicts_[std::size_t(conflict)].line = line;
        column->addWidget(line);
    }

    auto* note = new QLabel(L10n::string(QStringLiteral("imageEditor.properties.figmaSizeConstraintsActive")), this);
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    note->setFont(editorSystemFont(9));
    note->setPalette(inspectorSecondaryTextPalette(note->palette()));
    column->addWidget(note);
    refreshFromViewModel();
}

// The returned line edit still belongs to this block, so callers must not delete it.
QLineEdit* ImageEditorFigmaSizeConstraintsBlock::field(NiltFigmaSizeConstraintField field) const
{
    return rows_[std::size_t(field)].field;
}

// The refresh afterwards puts the draft left by the commit back into the field and updates badges
// and conflict lines, since one field's new value can create or settle a conflict.
void ImageEditorFigmaSizeConstraintsBlock::commit(NiltFigmaSizeConstraintField field)
{
    view_.updateState([&](ImageEditorViewState& state) {
        ImageEditorFigmaSizeConstraintDraft::commit(state, view_.viewModel(), field, view_.locale());
    });
    refreshFromViewModel();
}

// Passing no field means that editing has ended. Any real change of focus commits drafts, so
// callers that are about to alter constraints call this first.
void ImageEditorFigmaSizeConstraintsBlock::setFocusedField(std::optional<NiltFigmaSizeConstraintField> field)
{
    // An unchanged field returns at once, so repeated focus events do not commit again.
    const std::optional<Field> before = view_.state().focusedFigmaSizeConstraintField;
    if (before == field)
        return;
    // The state is changed before clearFocus below, because clearing sends a FocusOut back through
    // eventFilter. By then the recorded field no longer matches, and the nested event does
    // nothing.
    view_.updateState([&](ImageEditorViewState& state) { state.focusedFigmaSizeConstraintField = field; });
    if (!field && before) {
        if (QLineEdit* edit = rows_[std::size_t(*before)].field; edit->hasFocus())
            edit->clearFocus();
    }
    // Leaving a field commits what was typed in every other one.
    for (Field other : allCases<Field>()) {
        // An empty optional is unequal to each field, so ending the editing commits all of them,
        // the one just left included. If a field is given, only that one is spared and its draft
        // stays open for typing.
        if (other != field)
            commit(other);
    }
}

// The order matters. Dropping the focus commits typed text, so the change works on current values;
// the drafts are then reread, and only after that are the widgets filled from them. Filling the
// widgets earlier would show the drafts from before the change.
void ImageEditorFigmaSizeConstraintsBlock::act(const std::function<void()>& change)
{
    setFocusedField(std::nullopt);
    change();
    view_.refreshFigmaSizeConstraintDrafts();
    refreshFromViewModel();
}

bool ImageEditorFigmaSizeConstraintsBlock::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        for (Field field : allCases<Field>()) {
            if (watched != rows_[std::size_t(field)].field)
                continue;
            // A FocusOut counts only while its field is still the recorded one, so a late event
            // cannot undo a focus that has already moved on.
            if (event->type() == QEvent::FocusIn)
                setFocusedField(field);
            else if (view_.state().focusedFigmaSizeConstraintField == field)
                setFocusedField(std::nullopt);
        }
    }
    // The event is only observed. Handing it to the base class lets the line edit still receive it
    // and handle its own caret and focus.
    return QWidget::eventFilter(watched, event);
}

void ImageEditorFigmaSizeConstraintsBlock::refreshFromViewModel()
{
    const ImageEditorViewModel& viewModel = view_.viewModel();
    const ImageEditorLayer* layer = selectedLayer(viewModel);
    // The layer is tested before it is dereferenced, so no selection hides the block just as a
    // layer without a source ID does. A hidden block skips the rest, and its rows keep old content
    // until it is shown again.
    const bool shown = layer && layer->niltFigma->niltFigmaSourceID;
    setVisible(shown);
    if (!shown)
        return;
    resetAll_->setVisible(hasOverriddenFigmaSizeConstraints(viewModel));
    const std::optional<NiltFigmaSizeConstraints> constraints = selectedLayerNiltFigmaSizeConstraints(viewModel);
    const ImageEditorViewState& state = view_.state();
    for (Field field : allCases<Field>()) {
        Row& row = rows_[std::size_t(field)];
        const bool overridden = isFigmaSizeConstraintOverridden(viewModel, field);
        const QString badge = title(niltFigmaSizeConstraintSourcePresentation(viewModel, field));
        row.badge->setText(badge);
        row.badge->setToolTip(badge);
        row.dot->setVisible(overridden);
        row.reset->setVisible(overridden);
        // There is something to clear only when constraints exist and this field has a value in
        // them.
        row.clear->setEnabled(constraints && constraints->value(field));
        const QString outline = overridden ? QStringLiteral("QLineEdit { border: 1px solid rgba(64, 122, 199, 191);"
                                                            " border-radius: 4px; }")
                                           : QString();
        // Set only when it changes: a new style sheet re-polishes the field
        // under the caret.
        if (row.field->styleSheet() != outline)
            row.field->setStyleSheet(outline);
        // A field without a draft entry becomes empty, which brings up its placeholder. Equal text
        // is not set again, since setText would move the caret to the end while the user types.
        const auto draft = state.figmaSizeConstraintDrafts.find(field);
        const QString text = draft == state.figmaSizeConstraintDrafts.end() ? QString() : draft->second;
        if (row.field->text() != text)
            row.field->setText(text);
    }
    // Without constraints the list is empty, so all conflict lines and the resolve-all line are
    // hidden.
    const std::vector<Conflict> found = constraints ? constraints->conflicts() : std::vector<Conflict>{};
    // With a single conflict, the button on its own line is enough. From two on, the shared button
    // appears as well.
    resolveAllLine_->setVisible(found.size() >= 2);
    for (Conflict conflict : allCases<Conflict>())
        conflicts_[std::size_t(conflict)].line->setVisible(std::ranges::find(found, conflict) != found.end());
}

} // namespace nilt
