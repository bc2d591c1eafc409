/*
 * Decides which layers a style command may change, which ones the style rows read, and why a
 * command has nothing to work on. Targets start from the selected ids, lose the layers that cannot
 * carry a style or are locked, and are then narrowed further for paste and for commands on
 * effects. An open targets scope keeps the selection's list until the view model announces a
 * change, and the one-argument layerStyleTargetIndices reads it from there. Availability checks
 * ask the same questions without building the list where one matching layer is enough. Styles are
 * compared in their stored form throughout.
 */
#include "styles/ImageEditorLayerStyleTargets.h"

#include "document/ImageEditorDocument.h"
#include "document/project/ImageEditorProjectLayerStyle.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorDocumentLayerSummary.h"
#include "editor/layers/ImageEditorSelectedLayerIndices.h"
#include "editor/styles/ImageEditorLayerStyleBuiltInPresetCatalog.h"
#include "editor/styles/ImageEditorLayerStylePresetPreferences.h"
#include "platform/L10n.h"

#include <QObject>

#include <algorithm>
#include <functional>

namespace nilt {

namespace {

// Counts the shown layers with the flag set: two of three give mixed, three of three give on.
ImageEditorLayerStyleSelectionState reducedFlag(const ImageEditorViewModel& viewModel,
                                                const std::function<bool(const ImageEditorLayerStyle&)>& flag)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::vector<qsizetype> targets = layerStyleShownIndices(viewModel);
    const auto count =
        std::ranges::count_if(targets, [&](qsizetype i) { return flag(document.layers[size_t(i)].style); });
    // Must come before the comparison below: with no layers both counts are 0, which would
    // otherwise read as on.
    if (count == 0)
        return ImageEditorLayerStyleSelectionState::off;
    return size_t(count) == targets.size() ? ImageEditorLayerStyleSelectionState::on
                                           : ImageEditorLayerStyleSelectionState::mixed;
}

// Joins area and effect name, so "history" and "stroke" give "imageEditor.history.layerStroke".
// The name must not be empty, since its first letter is written in place.
QString layerEffectTextKey(QStringView area, ImageEditorLayerStyleEffect effect)
{
    QString name = toString(effect);
    name[0] = name[0].toUpper();
    return QStringLiteral("imageEditor.%1.layer%2").arg(area, name);
}

// Looks for a selected layer that has an enabled effect and whose master switch equals the
// argument. With no such layer the answer is false for either argument.
bool anySelectedStyled(const ImageEditorViewModel& viewModel, bool effectsEnabled)
{
    const ImageEditorDocument& document = viewModel.document.get();
    return std::ranges::any_of(selectedStyledLayerIndices(viewModel), [&](qsizetype i) {
        return document.layers[size_t(i)].style->effectsEnabled == effectsEnabled;
    });
}

} // namespace

QString historyTitleKey(ImageEditorLayerStyleEffect effect) { return layerEffectTextKey(u"history", effect); }

QString actionTitleKey(ImageEditorLayerStyleEffect effect) { return layerEffectTextKey(u"action", effect); }

QStringList enabledEffectTitles(const ImageEditorLayerStyle& style)
{
    QStringList titles;
    for (ImageEditorLayerStyleEffect effect : enabledEffects(style))
        titles.append(L10n::string(actionTitleKey(effect)));
    return titles;
}

bool sameLayerStyle(const ImageEditorLayerStyle& a, const ImageEditorLayerStyle& b)
{
    return ImageEditorProjectLayerStyle::make(a) == ImageEditorProjectLayerStyle::make(b);
}

bool canCarryLayerStyle(const ImageEditorLayer& layer)
{
    return !layer.isGroup() && !layer.isAdjustmentLayer() && !layer.isFilterLayer();
}

std::vector<qsizetype> layerStyleTargetIndices(const ImageEditorViewModel& viewModel, const std::set<QUuid>& layerIDs)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::vector<qsizetype> result;
    for (const std::size_t i : document.layers.indicesOf(layerIDs)) {
        const ImageEditorLayer& layer = document.layers[i];
        // The kind test comes first because it is cheap, while the lock test has to look at the
        // layer's groups too. anyLayerStyleTarget applies the same two conditions, so a change to
        // one must be made in both.
        if (canCarryLayerStyle(layer) && !document.isLayerLockedInHierarchy(layer))
            result.push_back(qsizetype(i));
    }
    return result;
}

std::vector<qsizetype> layerStyleTargetIndices(const ImageEditorViewModel& viewModel)
{
    // The scope's list is copied on return, so a caller may trim its result, as
    // styledLayerStyleTargetIndices does, without spoiling the shared answer.
    if (ImageEditorLayerStyleTargetsScope* scope = ImageEditorLayerStyleTargetsScope::open(viewModel))
        return scope->targets();
    return layerStyleTargetIndices(viewModel, viewModel.document.get().selectedLayerIDs);
}

std::vector<qsizetype> layerStyleShownIndices(const ImageEditorViewModel& viewModel)
{
    std::vector<qsizetype> result = layerStyleTargetIndices(viewModel);
    if (!result.empty())
        return result;
    // Reached when there are no targets; the lock test is left out here. The result can therefore
    // hold locked layers and suits reading, not writing.
    const ImageEditorDocument& document = viewModel.document.get();
    for (const std::size_t i : document.layers.indicesOf(document.selectedLayerIDs)) {
        if (canCarryLayerStyle(document.layers[i]))
            result.push_back(qsizetype(i));
    }
    return result;
}

namespace {
// Head of the chain of open scopes, linked through outer_ and shared by all view models. It has no
// locking.
ImageEditorLayerStyleTargetsScope* innermostTargetsScope = nullptr;
} // namespace

// Puts the scope at the head of the chain and drops its answer on each objectWillChange. The
// answer is worked out on the first call of targets(), so opening a scope costs no layer walk.
ImageEditorLayerStyleTargetsScope::ImageEditorLayerStyleTargetsScope(const ImageEditorViewModel& viewModel)
    : outer_(innermostTargetsScope),
      viewModel_(viewModel),
      invalidation_(QObject::connect(&viewModel, &ObservableObject::objectWillChange, [this](int) { answer_.reset(); }))
{
    innermostTargetsScope = this;
}

ImageEditorLayerStyleTargetsScope::~ImageEditorLayerStyleTargetsScope()
{
    // The connected lambda holds this, so it must be cut before the scope goes away. Restoring
    // outer_ is right only if scopes close in the reverse order of opening, as local variables do.
    QObject::disconnect(invalidation_);
    innermostTargetsScope = outer_;
}

ImageEditorLayerStyleTargetsScope* ImageEditorLayerStyleTargetsScope::open(const ImageEditorViewModel& viewModel)
{
    ImageEditorLayerStyleTargetsScope* found = nullptr;
    // The walk goes from the innermost scope outwards and does not stop at a match, so the last
    // one found is the outermost. With scopes opened for view models A, B, A, asking for A gives
    // the first, and the nested one shares its answer.
    for (ImageEditorLayerStyleTargetsScope* scope = innermostTargetsScope; scope; scope = scope->outer_) {
        if (&scope->viewModel_ == &viewModel)
            found = scope;
    }
    return found;
}

// The reference holds only until the next change drops the answer, so it must not be kept across
// an edit.
const std::vector<qsizetype>& ImageEditorLayerStyleTargetsScope::targets()
{
    // Calls the overload that takes ids; the other one would find this scope open and call back
    // here without end.
    if (!answer_)
        answer_ = layerStyleTargetIndices(viewModel_, viewModel_.document.get().selectedLayerIDs);
    return *answer_;
}

std::vector<qsizetype> styledLayerStyleTargetIndices(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::vector<qsizetype> result = layerStyleTargetIndices(viewModel);
    std::erase_if(result, [&](qsizetype i) { return !hasEnabledEffect(document.layers[size_t(i)].style); });
    return result;
}

std::vector<qsizetype> selectedStyledLayerIndices(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::vector<qsizetype> result;
    // Held in a variable so that it outlives the loop: before C++23, a temporary dereferenced in
    // the loop's header would be gone before the first step.
    const auto selected = keptSelectedLayerIndices(viewModel);
    for (const std::size_t i : *selected) {
        if (hasEnabledEffect(document.layers[i].style))
            result.push_back(qsizetype(i));
    }
    return result;
}

std::vector<qsizetype> layerStylePasteTargetIndices(const ImageEditorViewModel& viewModel,
                                                    const ImageEditorLayerStyle& style, const std::set<QUuid>& layerIDs)
{
    const ImageEditorDocument& document = viewModel.document.get();
    // Converted once, ahead of the loop, since every candidate is compared with it.
    const ImageEditorProjectLayerStyle stored = ImageEditorProjectLayerStyle::make(style);
    const std::optional<QUuid>& sourceID = viewModel.documentLevel.copiedLayerStyleSourceID;
    std::vector<qsizetype> result;
    for (qsizetype i : layerStyleTargetIndices(viewModel, layerIDs)) {
        const ImageEditorLayer& layer = document.layers[size_t(i)];
        // The source layer is skipped by id, even if its style has been changed since the copy. Of
        // targets A, B and C, with A the source and B already styled alike, only C remains.
        if (sourceID && *sourceID == layer.id)
            continue;
        if (ImageEditorProjectLayerStyle::make(layer.style) == stored)
            continue;
        result.push_back(i);
    }
    return result;
}

namespace {

// Whether a selected layer is a style target that `also` holds for: the
// first one found answers, and a menu opening asks each row's question of
// the selection kept for the document as it is.
template <typename Also>
bool anyLayerStyleTarget(const ImageEditorViewModel& viewModel, Also also)
{
    const ImageEditorDocument& document = viewModel.document.get();
    return std::ranges::any_of(*keptSelectedLayerIndices(viewModel), [&](std::size_t i) {
        const ImageEditorLayer& layer = document.layers[i];
        // The lock test comes last, so the walk up the groups is made only for layers that pass
        // the other two.
        return canCarryLayerStyle(layer) && also(layer) && !document.isLayerLockedInHierarchy(layer);
    });
}

} // namespace

const char* layerStyleRefusalKey(const ImageEditorViewModel& viewModel)
{
    if (hasLayerStyleTargets(viewModel))
        return nullptr;
    const ImageEditorDocument& document = viewModel.document.get();
    const std::vector<std::size_t> selected = document.layers.indicesOf(document.selectedLayerIDs);
    if (selected.empty())
        return "imageEditor.status.layerStyleNeedsLayer";
    // There are no targets at this point, so a selected layer that can carry a style must have
    // failed the lock test. If none can, the kind of layer is the reason.
    const bool anyCarries =
        std::ranges::any_of(selected, [&](std::size_t i) { return canCarryLayerStyle(document.layers[i]); });
    return anyCarries ? "imageEditor.status.layerStyleTargetsLocked" : "imageEditor.status.layerStyleNotCarried";
}

const char* layerEffectsRefusalKey(const ImageEditorViewModel& viewModel)
{
    // The lack of targets is reported first; "no effects" is given only when there are targets and
    // none has an enabled effect.
    if (const char* key = layerStyleRefusalKey(viewModel))
        return key;
    return hasStyledTargetLayers(viewModel) ? nullptr : "imageEditor.status.layerEffectsNone";
}

void reportLayerStyleRefusal(ImageEditorViewModel& viewModel, bool needsEffects)
{
    const char* key = needsEffects ? layerEffectsRefusalKey(viewModel) : layerStyleRefusalKey(viewModel);
    // A null key means the selection does have what the command needs, yet the caller found no
    // target.
    setStatus(viewModel, key ? key : "imageEditor.status.layerStyleTargetsLocked");
}

bool hasLayerStyleTargets(const ImageEditorViewModel& viewModel)
{
    return anyLayerStyleTarget(viewModel, [](const ImageEditorLayer&) { return true; });
}

bool hasStyledTargetLayers(const ImageEditorViewModel& viewModel)
{
    return anyLayerStyleTarget(viewModel, [](const ImageEditorLayer& layer) { return hasEnabledEffect(layer.style); });
}

// Looks at the kind of the active layer only, so it can be true for a locked layer that is not a
// style target.
bool activeLayerSupportsLayerStyle(const ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> active = viewModel.document.get().selectedLayer();
    return active && canCarryLayerStyle(*active);
}

bool canPasteLayerStyle(const ImageEditorViewModel& viewModel)
{
    const auto& copied = viewModel.documentLevel.copiedLayerStyle;
    // A copied style is not enough: at least one target must actually change, so pasting onto the
    // source layer alone is unavailable.
    return copied
           && !layerStylePasteTargetIndices(viewModel, *copied, viewModel.document.get().selectedLayerIDs).empty();
}

bool canClearLayerStyle(const ImageEditorViewModel& viewModel) { return hasStyledTargetLayers(viewModel); }

bool hasSelectedStyledLayers(const ImageEditorViewModel& viewModel)
{
    return !selectedStyledLayerIndices(viewModel).empty();
}

bool areSelectedLayerEffectsVisible(const ImageEditorViewModel& viewModel)
{
    // The first test is needed because "none switched off" also holds when no styled layer is
    // selected.
    return hasSelectedStyledLayers(viewModel) && !anySelectedStyled(viewModel, false);
}

// Hide and show can both be available: with one styled layer's effects on and another's off, each
// has something to change.
bool canHideSelectedLayerEffects(const ImageEditorViewModel& viewModel) { return anySelectedStyled(viewModel, true); }
bool canShowSelectedLayerEffects(const ImageEditorViewModel& viewModel) { return anySelectedStyled(viewModel, false); }
bool canHideAllLayerEffects(const ImageEditorViewModel& viewModel)
{
    // Asks about the whole document, not the selection, from its layer summary.
    return documentLayerSummary(viewModel).anyStyledWithEffectsOn;
}
bool canShowAllLayerEffects(const ImageEditorViewModel& viewModel)
{
    return documentLayerSummary(viewModel).anyStyledWithEffectsOff;
}

bool canCreateLayerStylePreset(const ImageEditorViewModel& viewModel)
{
    // At the limit no further preset may be added, whatever the active layer is.
    if (viewModel.brush.customLayerStylePresets.get().size()
        >= ImageEditorLayerStylePresetPreferences::customPresetLimit)
        return false;
    const std::optional<ImageEditorLayer> active = viewModel.document.get().selectedLayer();
    return active && canCarryLayerStyle(*active) && hasEnabledEffect(active->style);
}

std::optional<ImageEditorLayerStylePreset> matchingLayerStylePreset(const ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> active = viewModel.document.get().selectedLayer();
    if (!active)
        return std::nullopt;
    // Presets hold their style in stored form, so the active layer's is converted once and
    // compared directly.
    const ImageEditorProjectLayerStyle stored = ImageEditorProjectLayerStyle::make(active->style);
    for (const ImageEditorLayerStylePreset& preset : viewModel.brush.customLayerStylePresets.get()) {
        if (preset.style == stored)
            return preset;
    }
    for (const ImageEditorLayerStylePreset& preset : ImageEditorLayerStyleBuiltInPresetCatalog::presets()) {
        if (preset.style == stored)
            return preset;
    }
    return std::nullopt;
}

double effectScalePercent(const ImageEditorLayerStyle& style) { return style.effectScale * 100; }

double layerEffectsScalePercent(const ImageEditorViewModel& viewModel)
{
    const std::vector<qsizetype> styled = selectedStyledLayerIndices(viewModel);
    // Guards front(), which must not be called on an empty list. When several styled layers
    // differ, the first one's scale stands for all.
    if (styled.empty())
        return 100;
    return effectScalePercent(viewModel.document.get().layers[size_t(styled.front())].style);
}

double globalLightAngle(const ImageEditorViewModel& viewModel) { return viewModel.document.get().globalLightAngle; }

ImageEditorLayerStyleSelectionState layerStyleGlobalLightState(const ImageEditorViewModel& viewModel,
                                                               ImageEditorLayerLightEffect effect)
{
    // Which flag is read depends on the effect, so the choice goes through usesGlobalLightFlag
    // rather than a member pointer as below.
    return reducedFlag(viewModel, [effect](const ImageEditorLayerStyle& s) { return usesGlobalLightFlag(s, effect); });
}

ImageEditorLayerStyleSelectionState layerStyleFlagState(const ImageEditorViewModel& viewModel,
                                                        bool ImageEditorLayerStyle::*flag)
{
    return reducedFlag(viewModel, [flag](const ImageEditorLayerStyle& s) { return s.*flag; });
}

} // namespace nilt
