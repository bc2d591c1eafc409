/*
 * Reads and changes the minimum and maximum sizes of the selected layer and keeps the affected
 * stack laid out. The public functions validate, drop changes that would have no effect and pass
 * an edit function to changeSelectedConstraints, which does the lock check, the recording of
 * defaults, the change, the relayout and the commit in that order. Single-field resets and single
 * conflicts go through setFigmaSizeConstraint, so they share its clamping. The remaining queries
 * compare the stored constraints with the recorded defaults.
 */
#include "components/ImageEditorStackSizeConstraints.h"

#include "components/ImageEditorStackLayoutOperations.h"
#include "components/ImageEditorStackLayoutQueries.h"
#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace nilt {
namespace {

constexpr double minimumConstraint = 1;
// The largest stored side a text box may have as well.
constexpr double maximumConstraint = 12000;

// The pointer goes into the current document. The functions that change constraints copy what they
// need from it before an edit begins.
const ImageEditorLayer* selectedLayer(const ImageEditorDocument& document)
{
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    return index ? &document.layers[std::size_t(*index)] : nullptr;
}

// `change` edits the selected layer's record in place (after the defaults
// are settled when `recordsDefaults`); the lock check, the undo step, the
// relayout, the history entry and the status around it.
void changeSelectedConstraints(ImageEditorViewModel& viewModel, bool recordsDefaults,
                               const std::function<void(ImageEditorLayer&)>& change, const QString& history,
                               const QString& status)
{
    const ImageEditorDocument& current = viewModel.document.get();
    const std::optional<qsizetype> index = current.selectedLayerIndex();
    if (!index)
        return;
    // Held as a copy of the id and layout, so it stays usable while the edit changes the layers.
    const auto target = sizeConstraintStackTarget(current, current.layers[std::size_t(*index)]);
    // Tested before the edit is opened, so a refusal leaves just the status behind. A layer with
    // no stack target has nothing to relay out and skips the test.
    if (target && !canRelayoutStack(current, target->first)) {
        setStatus(viewModel, "imageEditor.status.stackLayoutLocked");
        return;
    }
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    ImageEditorLayer& layer = document.layers.edit(std::size_t(*index));
    // Must come before the change, or the new value would be recorded as the default. A layer
    // storing 100 in a field without defaults, set to 150, gets 100 as its default and 150 as its
    // value, and a reset returns it to 100. Defaults that exist are left alone, so later changes
    // do not shift them.
    if (recordsDefaults && !layer.niltFigma->niltFigmaSizeConstraintDefaults)
        layer.niltFigma.edit().niltFigmaSizeConstraintDefaults =
            layer.niltFigma->niltFigmaSizeConstraints.value_or(NiltFigmaSizeConstraints::unconstrained());
    change(layer);
    // Runs inside the same edit, so the constraint and the layout it causes are committed
    // together.
    if (target)
        relayoutStackLayouts(document, target->first, target->second);
    edit.commit(history, status);
}

} // namespace

std::optional<std::pair<QUuid, ImageEditorStackLayout>> sizeConstraintStackTarget(const ImageEditorDocument& document,
                                                                                  const ImageEditorLayer& layer)
{
    // The parent stack wins: for a stack nested in another stack the outer one is the target. A
    // parent that is missing or has no stack layout falls through to the layer's own.
    if (layer.groupID) {
        const auto parent = std::ranges::find(document.layers, *layer.groupID, &ImageEditorLayer::id);
        if (parent != document.layers.end() && parent->stackLayout)
            return std::pair(parent->id, *parent->stackLayout);
    }
    if (layer.stackLayout)
        return std::pair(layer.id, *layer.stackLayout);
    return std::nullopt;
}

std::optional<NiltFigmaSizeConstraints>
selectedLayerNiltFigmaSizeConstraintDefaults(const ImageEditorViewModel& viewModel)
{
    const ImageEditorLayer* layer = selectedLayer(viewModel.document.get());
    return layer ? layer->niltFigma->niltFigmaSizeConstraintDefaults : std::nullopt;
}

void setFigmaSizeConstraint(ImageEditorViewModel& viewModel, NiltFigmaSizeConstraintField field,
                            std::optional<double> value)
{
    // Has to precede the clamp, which would turn infinity into 12000 and store it. An absent value
    // passes, since it means clearing the field.
    if (value && !std::isfinite(*value))
        return;
    const ImageEditorLayer* layer = selectedLayer(viewModel.document.get());
    if (!layer)
        return;
    // For example 0.4 becomes 1 and 20000 becomes 12000. The comparison below uses the clamped
    // number, so entering 20000 over a stored 12000 changes nothing.
    const std::optional<double> v =
        value ? std::optional(std::clamp(*value, minimumConstraint, maximumConstraint)) : std::nullopt;
    const NiltFigmaSizeConstraints current =
        layer->niltFigma->niltFigmaSizeConstraints.value_or(NiltFigmaSizeConstraints{});
    // Returns ahead of the lock check, so an unchanged value gives no locked status either.
    if (current.value(field) == v)
        return;
    const QString title = L10n::string(localizationKey(field));
    changeSelectedConstraints(
        viewModel, true,
        [&](ImageEditorLayer& edited) {
            // Starts from the full current record, so the other fields keep their values. When the
            // last value is cleared the record itself is removed, and readers therefore have to
            // treat an absent record like an empty one.
            NiltFigmaSizeConstraints next = current;
            next.setValue(v, field);
            edited.niltFigma.edit().niltFigmaSizeConstraints = next.isEmpty() ? std::nullopt : std::optional(next);
        },
        L10n::format(QStringLiteral("imageEditor.history.figmaSizeConstraintChanged"), title),
        L10n::format(QStringLiteral("imageEditor.status.figmaSizeConstraintUpdated"), title));
}

void resetFigmaSizeConstraint(ImageEditorViewModel& viewModel, NiltFigmaSizeConstraintField field)
{
    const std::optional<NiltFigmaSizeConstraints> defaults = selectedLayerNiltFigmaSizeConstraintDefaults(viewModel);
    if (!defaults)
        return;
    // A default without a value arrives as an empty optional and clears the field.
    setFigmaSizeConstraint(viewModel, field, defaults->value(field));
}

void resetFigmaSizeConstraints(ImageEditorViewModel& viewModel)
{
    const ImageEditorLayer* layer = selectedLayer(viewModel.document.get());
    if (!layer || !layer->niltFigma->niltFigmaSizeConstraintDefaults)
        return;
    const NiltFigmaSizeConstraints defaults = *layer->niltFigma->niltFigmaSizeConstraintDefaults;
    // An absent record is compared as an empty one, so a layer without constraints whose defaults
    // are empty counts as already reset.
    if (layer->niltFigma->niltFigmaSizeConstraints.value_or(NiltFigmaSizeConstraints{}) == defaults)
        return;
    // Nothing is recorded, because the guard above has established that defaults exist. The record
    // is replaced as a whole, which makes one history entry instead of one per field.
    changeSelectedConstraints(
        viewModel, false,
        [&](ImageEditorLayer& edited) {
            edited.niltFigma.edit().niltFigmaSizeConstraints =
                defaults.isEmpty() ? std::nullopt : std::optional(defaults);
        },
        L10n::string(QStringLiteral("imageEditor.history.figmaSizeConstraintsReset")),
        L10n::string(QStringLiteral("imageEditor.status.figmaSizeConstraintsReset")));
}

void resolveFigmaSizeConstraintConflict(ImageEditorViewModel& viewModel, NiltFigmaSizeConstraintConflict conflict)
{
    const ImageEditorLayer* layer = selectedLayer(viewModel.document.get());
    if (!layer || !layer->niltFigma->niltFigmaSizeConstraints)
        return;
    const NiltFigmaSizeConstraints constraints = *layer->niltFigma->niltFigmaSizeConstraints;
    const std::vector<NiltFigmaSizeConstraintConflict> conflicts = constraints.conflicts();
    // The caller's conflict may be out of date. Unless it still holds, the maximum must stay as it
    // is, since the call below would overwrite it with the minimum.
    if (std::ranges::find(conflicts, conflict) == conflicts.end())
        return;
    const std::optional<double> minimum = constraints.value(minimumField(conflict));
    if (!minimum)
        return;
    // With a minimum of 300 and a maximum of 200, the maximum becomes 300. The history and status
    // are those of an ordinary change to the maximum field.
    setFigmaSizeConstraint(viewModel, maximumField(conflict), minimum);
}

void resolveFigmaSizeConstraintConflicts(ImageEditorViewModel& viewModel)
{
    const ImageEditorLayer* layer = selectedLayer(viewModel.document.get());
    if (!layer || !layer->niltFigma->niltFigmaSizeConstraints
        || layer->niltFigma->niltFigmaSizeConstraints->conflicts().empty())
        return;
    // Worked out before the edit, so the conflicts are settled together in one history entry.
    const NiltFigmaSizeConstraints resolved = layer->niltFigma->niltFigmaSizeConstraints->resolvingConflicts();
    changeSelectedConstraints(
        viewModel, true, [&](ImageEditorLayer& edited) { edited.niltFigma.edit().niltFigmaSizeConstraints = resolved; },
        L10n::string(QStringLiteral("imageEditor.history.figmaSizeConstraintConflictsResolved")),
        L10n::string(QStringLiteral("imageEditor.status.figmaSizeConstraintConflictsResolved")));
}

bool isFigmaSizeConstraintOverridden(const ImageEditorViewModel& viewModel, NiltFigmaSizeConstraintField field)
{
    const ImageEditorLayer* layer = selectedLayer(viewModel.document.get());
    if (!layer || !layer->niltFigma->niltFigmaSizeConstraintDefaults)
        return false;
    // An absent record means the field has no value. A default of 100 that was cleared locally
    // therefore counts as overridden.
    const std::optional<double> current = layer->niltFigma->niltFigmaSizeConstraints
                                              ? layer->niltFigma->niltFigmaSizeConstraints->value(field)
                                              : std::nullopt;
    return current != layer->niltFigma->niltFigmaSizeConstraintDefaults->value(field);
}

bool hasOverriddenFigmaSizeConstraints(const ImageEditorViewModel& viewModel)
{
    return std::ranges::any_of(allCases<NiltFigmaSizeConstraintField>(), [&](NiltFigmaSizeConstraintField field) {
        return isFigmaSizeConstraintOverridden(viewModel, field);
    });
}

NiltFigmaSizeConstraintSourcePresentation
niltFigmaSizeConstraintSourcePresentation(const ImageEditorViewModel& viewModel, NiltFigmaSizeConstraintField field)
{
    using P = NiltFigmaSizeConstraintSourcePresentation;
    const ImageEditorLayer* layer = selectedLayer(viewModel.document.get());
    // Without defaults there is nothing to compare with, so the answer depends solely on whether a
    // value is stored.
    if (!layer || !layer->niltFigma->niltFigmaSizeConstraintDefaults) {
        const bool hasValue = layer && layer->niltFigma->niltFigmaSizeConstraints
                              && layer->niltFigma->niltFigmaSizeConstraints->value(field);
        return hasValue ? P::localOnly : P::unset;
    }
    // Once defaults exist, a field with no value in either record reads as importedDefault, not as
    // unset.
    return isFigmaSizeConstraintOverridden(viewModel, field) ? P::overridden : P::importedDefault;
}

} // namespace nilt
