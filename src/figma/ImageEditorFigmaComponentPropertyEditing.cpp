/*
 * Reads, filters and changes the component properties of the selected layer. Two maps on the layer
 * drive it all: the current properties and the imported defaults, and a property counts as
 * overridden when its default exists and differs from it. The setters and resets first look up the
 * selection and the property, then check the lock, and pass through one shared writer that makes a
 * single committed edit. The queries look the selection up anew on each call and leave the
 * document alone.
 */
#include "figma/ImageEditorFigmaComponentPropertyEditing.h"

#include "document/ImageEditorDocument.h"
#include "document/figma/NiltFigmaComponentPropertyDiagnosis.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/NiltFigmaComponentPropertyApplication.h"
#include "editor/figma/ImageEditorLayerDescendants.h"
#include "platform/L10n.h"

#include <optional>
#include <set>
#include <utility>

namespace nilt {
namespace {

// Null when nothing is selected. The pointer leads into the document's own layers, so use it for
// reading and do not hold it across an edit.
const ImageEditorLayer* selectedLayer(const ImageEditorDocument& document)
{
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    return index ? &document.layers[std::size_t(*index)] : nullptr;
}

// The layers whose text may follow a property: a group with all its descendants. A layer that is
// no group gives an empty set, and the writer passes that layer by its index instead.
std::set<QUuid> textMembers(const ImageEditorDocument& document, const ImageEditorLayer& layer)
{
    return layer.isGroup() ? layerAndDescendantIDs(document, layer.id) : std::set<QUuid>{};
}

void reportLocked(ImageEditorViewModel& viewModel) { setStatus(viewModel, "imageEditor.status.layerLocked"); }

// Stores the pairs in the selected layer (re-texting its text layers) as one
// change that keeps the rendered caches of the layers it does not touch.
// `recordDefault` names a property whose imported value is kept, as its
// default, before its first change.
void writeProperties(ImageEditorViewModel& viewModel, qsizetype index,
                     const std::vector<std::pair<QString, NiltFigmaComponentProperty>>& pairs, const QString& history,
                     const QString& status, const std::optional<QString>& recordDefault = std::nullopt)
{
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    // This has to come before the new values are applied, because it reads the current property as
    // the default; afterwards it would record the new value. try_emplace leaves an existing
    // default alone: editing "Buy" to "Pay" and then to "Go" still keeps "Buy". The name must
    // exist in the properties, since at() throws otherwise; the setter has looked it up by then.
    if (recordDefault) {
        ImageEditorLayer& layer = document.layers.edit(std::size_t(index));
        layer.niltFigma.edit().niltFigmaComponentPropertyDefaults.try_emplace(
            *recordDefault, layer.niltFigma->niltFigmaComponentProperties.at(*recordDefault));
    }
    const std::set<QUuid> members = textMembers(document, document.layers[std::size_t(index)]);
    applyNiltFigmaComponentPropertyValues(document, pairs, index, members);
    // Raised before the commit, so it is already set when the edit is committed.
    viewModel.preservesRenderedImageCachesForNextDocumentMutation = true;
    edit.commit(history, status);
}

} // namespace

bool canEditSelectedLayerNiltFigmaComponentProperties(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const ImageEditorLayer* layer = selectedLayer(document);
    return layer && !layer->niltFigma->niltFigmaComponentProperties.empty()
           && !document.arePixelsLockedInHierarchy(*layer);
}

bool isNiltFigmaComponentPropertyOverridden(const ImageEditorViewModel& viewModel, const QString& name,
                                            const NiltFigmaComponentProperty& property)
{
    const ImageEditorLayer* layer = selectedLayer(viewModel.document.get());
    if (!layer)
        return false;
    // The whole record is compared, so a differing type or list of preferred values counts as well
    // as a differing value. A name without a default is never overridden. The property is the
    // caller's and need not be the one stored in the layer.
    const auto found = layer->niltFigma->niltFigmaComponentPropertyDefaults.find(name);
    return found != layer->niltFigma->niltFigmaComponentPropertyDefaults.end() && !(found->second == property);
}

std::vector<QString> overriddenNiltFigmaComponentPropertyKeys(const ImageEditorViewModel& viewModel)
{
    std::vector<QString> keys;
    const ImageEditorLayer* layer = selectedLayer(viewModel.document.get());
    if (!layer)
        return keys;
    // The map is ordered by QString's operator<, which compares code units:
    // "Zoom" before "alpha".
    for (const auto& [name, property] : layer->niltFigma->niltFigmaComponentProperties) {
        // The same test as isNiltFigmaComponentPropertyOverridden, applied to the stored property.
        // Each returned name therefore has a default, which resetting all overrides relies on.
        const auto found = layer->niltFigma->niltFigmaComponentPropertyDefaults.find(name);
        if (found != layer->niltFigma->niltFigmaComponentPropertyDefaults.end() && !(found->second == property))
            keys.push_back(name);
    }
    return keys;
}

NiltFigmaComponentPropertySourcePresentation
niltFigmaComponentPropertySourcePresentation(const ImageEditorViewModel& viewModel, const QString& name,
                                             const NiltFigmaComponentProperty& property)
{
    using P = NiltFigmaComponentPropertySourcePresentation;
    // With no selected layer the answer is localOnly, the same as for a name without a default.
    // The remaining two cases differ only in whether the property still equals its default.
    const ImageEditorLayer* layer = selectedLayer(viewModel.document.get());
    if (!layer || !layer->niltFigma->niltFigmaComponentPropertyDefaults.contains(name))
        return P::localOnly;
    return isNiltFigmaComponentPropertyOverridden(viewModel, name, property) ? P::overridden : P::importedDefault;
}

QString foldedNiltFigmaSearchText(const QString& text)
{
    // Compatibility decomposition splits an accented letter into its base
    // and its combining marks, which are then dropped.
    const QString decomposed = text.trimmed().normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const QChar::Category category = c.category();
        if (category != QChar::Mark_NonSpacing && category != QChar::Mark_SpacingCombining
            && category != QChar::Mark_Enclosing)
            folded.append(c);
    }
    // Folding comes last, on the bare base letters: " Élan " is trimmed, loses its accent and ends
    // as "elan".
    return folded.toCaseFolded();
}

NiltFigmaComponentPropertyFilterResult filterNiltFigmaComponentProperties(const ImageEditorViewModel& viewModel,
                                                                          bool overridesOnly, bool diagnosticsOnly,
                                                                          const QString& query)
{
    NiltFigmaComponentPropertyFilterResult result;
    const QString needle = foldedNiltFigmaSearchText(query);
    // Decided before the layer is looked up, so a filter reads as active even with nothing
    // selected. A query of spaces alone folds to nothing and does not activate it.
    result.isActive = overridesOnly || diagnosticsOnly || !needle.isEmpty();
    const ImageEditorLayer* layer = selectedLayer(viewModel.document.get());
    if (!layer)
        return result;
    // Counted before any filter, so the list can say, for example, 2 of 7.
    result.totalCount = int(layer->niltFigma->niltFigmaComponentProperties.size());
    for (const auto& [name, property] : layer->niltFigma->niltFigmaComponentProperties) {
        // The filters add up: with both flags on and a query, a property must be overridden, have
        // a diagnostic and match the text to be listed.
        if (overridesOnly) {
            const auto found = layer->niltFigma->niltFigmaComponentPropertyDefaults.find(name);
            if (found == layer->niltFigma->niltFigmaComponentPropertyDefaults.end() || found->second == property)
                continue;
        }
        if (diagnosticsOnly && !diagnose(property).diagnostic)
            continue;
        // Both sides are folded the same way and a part is enough: the query "elan" finds a
        // property named "Élan vital".
        if (!needle.isEmpty() && !foldedNiltFigmaSearchText(name).contains(needle)
            && !foldedNiltFigmaSearchText(property.value).contains(needle))
            continue;
        result.visibleKeys.push_back(name);
    }
    return result;
}

NiltFigmaComponentPropertyUpdateResult setNiltFigmaComponentPropertyValue(ImageEditorViewModel& viewModel,
                                                                          const QString& name, const QString& value)
{
    using R = NiltFigmaComponentPropertyUpdateResult;
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    if (!index)
        return R::notFound;
    const ImageEditorLayer& layer = document.layers[std::size_t(*index)];
    const auto found = layer.niltFigma->niltFigmaComponentProperties.find(name);
    if (found == layer.niltFigma->niltFigmaComponentProperties.end())
        return R::notFound;
    // Copied out of the map, so that the type and preferred values used below do not depend on an
    // entry the write replaces.
    const NiltFigmaComponentProperty old = found->second;
    // The lock is tested only once the property is known to exist, so a wrong name gives notFound
    // even on a locked layer.
    if (!canEditSelectedLayerNiltFigmaComponentProperties(viewModel)) {
        reportLocked(viewModel);
        return R::locked;
    }
    const std::optional<NiltFigmaComponentPropertyAcceptedWrite> accepted = writeResolution(old, value);
    if (!accepted) {
        setStatus(viewModel, "imageEditor.status.figmaComponentPropertyInvalidValue");
        return R::invalid;
    }
    // Returns before any edit is opened, so a value that means the same as the old one adds no
    // undo step and records no default.
    if (accepted->semanticallyUnchanged)
        return R::unchanged;
    // Only the value changes, and it is the accepted one rather than the raw argument; type and
    // preferred values carry over. The last argument has the current property recorded as default
    // if it has none.
    writeProperties(viewModel, *index,
                    {{name, NiltFigmaComponentProperty{old.type, accepted->value, old.preferredValues}}},
                    L10n::format(QStringLiteral("imageEditor.history.figmaComponentPropertyChanged"), name),
                    L10n::format(QStringLiteral("imageEditor.status.figmaComponentPropertyUpdated"), name), name);
    return R::changed;
}

NiltFigmaComponentPropertyUpdateResult setNiltFigmaComponentPropertyBoolean(ImageEditorViewModel& viewModel,
                                                                            const QString& name, bool value)
{
    // The flag travels as text through the ordinary setter, so it meets the same lookup, lock and
    // value checks.
    return setNiltFigmaComponentPropertyValue(viewModel, name,
                                              value ? QStringLiteral("true") : QStringLiteral("false"));
}

void resetNiltFigmaComponentProperty(ImageEditorViewModel& viewModel, const QString& name)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    if (!index)
        return;
    const ImageEditorLayer& layer = document.layers[std::size_t(*index)];
    const auto current = layer.niltFigma->niltFigmaComponentProperties.find(name);
    const auto imported = layer.niltFigma->niltFigmaComponentPropertyDefaults.find(name);
    // Nothing to reset returns silently, and before the lock check: a locked layer is reported
    // only when the reset would have changed something.
    if (current == layer.niltFigma->niltFigmaComponentProperties.end()
        || imported == layer.niltFigma->niltFigmaComponentPropertyDefaults.end() || current->second == imported->second)
        return;
    if (!canEditSelectedLayerNiltFigmaComponentProperties(viewModel)) {
        reportLocked(viewModel);
        return;
    }
    // A copy, since the map entry belongs to the document about to be edited. No default needs
    // recording in this write, as one is already there.
    const NiltFigmaComponentProperty restored = imported->second;
    writeProperties(viewModel, *index, {{name, restored}},
                    L10n::format(QStringLiteral("imageEditor.history.figmaComponentPropertyChanged"), name),
                    L10n::format(QStringLiteral("imageEditor.status.figmaComponentPropertyUpdated"), name));
}

void resetAllNiltFigmaComponentPropertyOverrides(ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    if (!index || document.layers[std::size_t(*index)].niltFigma->niltFigmaComponentProperties.empty())
        return;
    // Gathered ahead of the lock check, so a locked layer without overrides gives no message.
    const std::vector<QString> keys = overriddenNiltFigmaComponentPropertyKeys(viewModel);
    if (keys.empty())
        return;
    if (!canEditSelectedLayerNiltFigmaComponentProperties(viewModel)) {
        reportLocked(viewModel);
        return;
    }
    const ImageEditorLayer& layer = document.layers[std::size_t(*index)];
    std::vector<std::pair<QString, NiltFigmaComponentProperty>> pairs;
    // at() cannot throw here, because a key is listed only when its default was found and the
    // document has not changed since.
    for (const QString& key : keys)
        pairs.emplace_back(key, layer.niltFigma->niltFigmaComponentPropertyDefaults.at(key));
    // All pairs go in one write: three overridden properties make one undo step, with 3 in its
    // status.
    const qsizetype count = qsizetype(pairs.size());
    writeProperties(viewModel, *index, pairs,
                    L10n::string(QStringLiteral("imageEditor.history.figmaComponentPropertyOverridesResetAll")),
                    L10n::format(QStringLiteral("imageEditor.status.figmaComponentPropertyOverridesResetAll"), count));
}

} // namespace nilt
