/*
 * Turns the text typed for a size constraint into an edit of the selected layer. commit looks up
 * the draft, commitFor sorts it into clear, number or unreadable, and refresh then rewrites that
 * one draft from the model.
 */
#include "workspace/inspector/ImageEditorFigmaSizeConstraintDraft.h"

#include "components/ImageEditorStackSizeConstraints.h"
#include "workspace/ImageEditorWorkspaceHooks.h"
#include "workspace/state/ImageEditorViewState.h"

#include <cmath>

namespace nilt::ImageEditorFigmaSizeConstraintDraft {

Commit commitFor(const QString& draft, const QLocale& locale)
{
    const QString text = draft.trimmed();
    if (text.isEmpty())
        return Clear{};
    QLocale strict = locale;
    // Where the comma groups digits, "1,200" is refused and "1200" is read as 1200.
    strict.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = strict.toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return Unreadable{};
    return value;
}

void refresh(ImageEditorViewState& state, const ImageEditorViewModel& viewModel, NiltFigmaSizeConstraintField field,
             const QLocale& locale)
{
    // The refill below rewrites the draft of every field, so the typed texts are copied first and
    // all but this field's are put back.
    const std::map<NiltFigmaSizeConstraintField, QString> typed = state.figmaSizeConstraintDrafts;
    ImageEditorWorkspaceHooks::refreshFigmaSizeConstraintDrafts(state, viewModel, locale);
    for (const auto& [other, text] : typed) {
        if (other != field)
            state.figmaSizeConstraintDrafts[other] = text;
    }
}

void commit(ImageEditorViewState& state, ImageEditorViewModel& viewModel, NiltFigmaSizeConstraintField field,
            const QLocale& locale)
{
    // A field with no draft counts as blank and so clears its constraint.
    const auto draft = state.figmaSizeConstraintDrafts.find(field);
    const Commit outcome =
        commitFor(draft == state.figmaSizeConstraintDrafts.end() ? QString() : draft->second, locale);
    if (std::holds_alternative<Clear>(outcome))
        setFigmaSizeConstraint(viewModel, field, std::nullopt);
    else if (const double* value = std::get_if<double>(&outcome))
        setFigmaSizeConstraint(viewModel, field, *value);
    refresh(state, viewModel, field, locale);
}

} // namespace nilt::ImageEditorFigmaSizeConstraintDraft
