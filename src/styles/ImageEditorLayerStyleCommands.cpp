/*
 * Turns layer style commands into edits of the document, presets and style clipboard. A typical
 * command gathers target layer indices, builds changed copies of their styles, passes the pairs to
 * one edit and then reports a status with the count. Commands that compare first leave out layers
 * already in the wanted state, and with nothing left they set a status without touching the
 * history. Presets, their usage lists and the copied style live on the view model outside the
 * document, so changing those adds no undo step. Index lists hold only while the layer order stays
 * the same, so they are gathered and used within one command.
 */
#include "styles/ImageEditorLayerStyleCommands.h"

#include "document/ImageEditorDocument.h"
#include "document/layers/ImageEditorLayerLookup.h"
#include "document/project/ImageEditorProjectLayerStyle.h"
#include "document/styles/ImageEditorLayerStyleEffect.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorPreferenceRecords.h"
#include "editor/ImageEditorPropertiesReveal.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/styles/ImageEditorLayerStylePresetPreferences.h"
#include "platform/L10n.h"
#include "styles/ImageEditorLayerStyleSetters.h"

#include <QUuid>

#include <algorithm>
#include <cmath>
#include <set>

namespace nilt {

namespace {

using Style = ImageEditorLayerStyle;

// A number typed as infinity reads as one but is no value to store.
int refuse(ImageEditorViewModel& viewModel)
{
    setStatus(viewModel, "imageEditor.status.valueNotFinite");
    return 0;
}

// A command that found its layers already as it would leave them.
int unchanged(ImageEditorViewModel& viewModel, const char* key)
{
    setStatus(viewModel, key);
    return 0;
}

// One undo step, the new styles in one write, one history entry.
void writeStyles(ImageEditorViewModel& viewModel, const std::vector<std::pair<qsizetype, Style>>& changes,
                 const QString& historyKey)
{
    // The styles in the list are finished copies, so the edit opens only when there is something
    // to write. An empty list would still commit a history entry, which is why callers test for
    // that first.
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    for (const auto& [index, style] : changes)
        document.layers.edit(size_t(index)).style = style;
    edit.commit(L10n::string(historyKey));
}

// Flips only the style's overall switch and leaves the flags of the single effects alone, so
// showing again brings back the same set of effects. Hiding three layers of which one is hidden
// already writes two and returns 2.
int setLayerEffectsVisible(ImageEditorViewModel& viewModel, bool visible, const std::vector<qsizetype>& indices,
                           const QString& historyKey, const QString& statusKey)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::vector<std::pair<qsizetype, Style>> changes;
    for (qsizetype index : indices) {
        Style style = document.layers[size_t(index)].style;
        if (style.effectsEnabled == visible)
            continue;
        style.effectsEnabled = visible;
        changes.emplace_back(index, std::move(style));
    }
    // An empty index list ends here as well, so it is reported as already shown or hidden.
    if (changes.empty())
        return unchanged(viewModel, visible ? "imageEditor.status.layerEffectsAlreadyShown"
                                            : "imageEditor.status.layerEffectsAlreadyHidden");
    writeStyles(viewModel, changes, historyKey);
    setStatusText(viewModel, L10n::format(statusKey, qsizetype(changes.size())));
    return int(changes.size());
}

// Picks from the whole document, whatever is selected. Layers without an enabled effect are left
// out, so they are neither written nor counted.
int setAllLayerEffectsVisible(ImageEditorViewModel& viewModel, bool visible, const QString& historyKey,
                              const QString& statusKey)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::vector<qsizetype> indices;
    for (size_t i = 0; i < document.layers.size(); ++i) {
        const Style& style = document.layers[i].style;
        if (hasEnabledEffect(style) && style.effectsEnabled != visible)
            indices.push_back(qsizetype(i));
    }
    if (indices.empty())
        return unchanged(viewModel, visible ? "imageEditor.status.layerEffectsAlreadyShown"
                                            : "imageEditor.status.layerEffectsAlreadyHidden");
    return setLayerEffectsVisible(viewModel, visible, indices, historyKey, statusKey);
}

void persistPresets(ImageEditorViewModel& viewModel)
{
    // Without a defaults store the presets change in the view model only, and nothing is written
    // here.
    if (UserDefaults* defaults = viewModel.documentLevel.workspacePreferencesDefaults)
        persistCustomLayerStylePresets(viewModel.brush, *defaults);
}

void persistUsage(ImageEditorViewModel& viewModel)
{
    if (UserDefaults* defaults = viewModel.documentLevel.workspacePreferencesDefaults)
        persistLayerStylePresetUsage(viewModel.brush, *defaults);
}

// Applying a ninth different preset drops the one used longest ago from the list.
constexpr size_t recentPresetLimit = 8;

} // namespace

void storeCopiedLayerStyle(ImageEditorViewModel& viewModel, const ImageEditorLayer& layer)
{
    // The style is stored by value, so editing or deleting the source layer later does not alter
    // what a paste writes. The id records which layer it came from.
    viewModel.documentLevel.copiedLayerStyle = layer.style;
    viewModel.documentLevel.copiedLayerStyleSourceID = layer.id;
    setStatus(viewModel, "imageEditor.status.layerStyleCopied");
}

int pasteCopiedLayerStyle(ImageEditorViewModel& viewModel, const std::vector<qsizetype>& targets)
{
    // The clipboard must be filled before this call, since it is dereferenced without a test;
    // pasteLayerStyle checks it first. Each target is written without comparing, so the returned
    // count is the number of targets passed in.
    const Style& style = *viewModel.documentLevel.copiedLayerStyle;
    std::vector<std::pair<qsizetype, Style>> changes;
    for (qsizetype index : targets)
        changes.emplace_back(index, style);
    writeStyles(viewModel, changes, QStringLiteral("imageEditor.history.layerStylePaste"));
    setStatusText(viewModel,
                  L10n::format(QStringLiteral("imageEditor.status.layerStylePasted"), qsizetype(changes.size())));
    return int(changes.size());
}

// Keeps the order of the given indices. A layer whose effects are all switched off is dropped even
// if its style holds other settings.
std::vector<qsizetype> styledLayerIndices(const ImageEditorViewModel& viewModel, const std::vector<qsizetype>& indices)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::vector<qsizetype> result;
    for (qsizetype i : indices) {
        if (hasEnabledEffect(document.layers[size_t(i)].style))
            result.push_back(i);
    }
    return result;
}

int clearLayerStyles(ImageEditorViewModel& viewModel, const std::vector<qsizetype>& targets)
{
    std::vector<std::pair<qsizetype, Style>> changes;
    // A default-constructed style replaces everything, including the settings of effects that were
    // switched off, not just the enabled flags.
    for (qsizetype index : targets)
        changes.emplace_back(index, Style());
    writeStyles(viewModel, changes, QStringLiteral("imageEditor.history.layerStyleClear"));
    setStatusText(viewModel,
                  L10n::format(QStringLiteral("imageEditor.status.layerStyleCleared"), qsizetype(changes.size())));
    return int(changes.size());
}

void toggleLayerStyleEffect(ImageEditorViewModel& viewModel, ImageEditorLayerStyleEffect effect)
{
    const std::vector<qsizetype> targets = layerStyleTargetIndices(viewModel);
    if (targets.empty()) {
        reportLayerStyleRefusal(viewModel);
        return;
    }
    const ImageEditorDocument& document = viewModel.document.get();
    // Worked out once for the whole selection before anything is written. With the effect on in
    // two of three layers the result is on for all three; only when all three have it does the
    // command switch it off.
    const bool on = !std::ranges::all_of(
        targets, [&](qsizetype i) { return enabledFlag(document.layers[size_t(i)].style, effect); });
    const ImageEditorLayerStyleChangeContext context{viewModel.colors.foregroundColor.get(),
                                                     viewModel.colors.backgroundColor.get(), document.globalLightAngle};
    std::vector<std::pair<qsizetype, Style>> changes;
    for (qsizetype index : targets) {
        Style style = document.layers[size_t(index)].style;
        enabledFlag(style, effect) = on;
        // Seeding runs for every target when switching on, including layers that had the effect
        // already in a mixed selection.
        if (on)
            seedLayerStyleColors(style, effect, context);
        changes.emplace_back(index, std::move(style));
    }
    writeStyles(viewModel, changes, historyTitleKey(effect));
    // An effect just added is there to be set: its controls come into view.
    if (on)
        requestPropertiesReveal(viewModel, ImageEditorPropertiesTopic::layerStyle, effect);
    // The history title of the effect also serves as its name in the status. The count covers all
    // targets, as none is skipped for being in the right state already.
    setStatusText(viewModel, L10n::format(on ? QStringLiteral("imageEditor.status.layerEffectAdded")
                                             : QStringLiteral("imageEditor.status.layerEffectRemoved"),
                                          L10n::string(historyTitleKey(effect)), qsizetype(changes.size())));
}

void showLayerStyleControls(ImageEditorViewModel& viewModel)
{
    if (!hasLayerStyleTargets(viewModel)) {
        reportLayerStyleRefusal(viewModel);
        return;
    }
    requestPropertiesReveal(viewModel, ImageEditorPropertiesTopic::layerStyle);
    setStatus(viewModel, "imageEditor.status.layerStyleReady");
}

bool copyLayerStyle(ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> active = viewModel.document.get().selectedLayer();
    // Two refusals share this branch: no active layer, and an active layer that cannot carry a
    // style. Either way the earlier clipboard content stays.
    if (!active || !canCarryLayerStyle(*active)) {
        setStatus(viewModel,
                  active ? "imageEditor.status.layerStyleNotCarried" : "imageEditor.status.layerStyleNeedsLayer");
        return false;
    }
    storeCopiedLayerStyle(viewModel, *active);
    return true;
}

int pasteLayerStyle(ImageEditorViewModel& viewModel)
{
    if (!viewModel.documentLevel.copiedLayerStyle) {
        setStatus(viewModel, "imageEditor.status.layerStyleClipboardEmpty");
        return 0;
    }
    const std::vector<qsizetype> targets = layerStylePasteTargetIndices(
        viewModel, *viewModel.documentLevel.copiedLayerStyle, viewModel.document.get().selectedLayerIDs);
    if (targets.empty()) {
        // An empty target list has two causes. Without a layer that can take a style the refusal
        // explains why; otherwise the paste would change nothing, and that is reported instead.
        if (!hasLayerStyleTargets(viewModel)) {
            reportLayerStyleRefusal(viewModel);
            return 0;
        }
        return unchanged(viewModel, "imageEditor.status.layerStylePasteUnchanged");
    }
    return pasteCopiedLayerStyle(viewModel, targets);
}

int clearLayerStyle(ImageEditorViewModel& viewModel)
{
    // Only targets with an enabled effect are cleared, so a layer with none keeps its stored
    // settings and is not counted.
    const std::vector<qsizetype> targets = styledLayerIndices(viewModel, layerStyleTargetIndices(viewModel));
    if (targets.empty()) {
        reportLayerStyleRefusal(viewModel, true);
        return 0;
    }
    return clearLayerStyles(viewModel, targets);
}

// Builds a preset from the active layer's style, adds it to the custom list, saves the list and
// returns the new preset. The limit and the style are checked first, so a refusal leaves the list
// as it was.
std::optional<ImageEditorLayerStylePreset> createLayerStylePreset(ImageEditorViewModel& viewModel,
                                                                  const std::optional<QString>& name)
{
    const std::vector<ImageEditorLayerStylePreset>& presets = viewModel.brush.customLayerStylePresets.get();
    if (presets.size() >= ImageEditorLayerStylePresetPreferences::customPresetLimit) {
        setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.layerStylePresetLimitReached"),
                                              qsizetype(ImageEditorLayerStylePresetPreferences::customPresetLimit)));
        return std::nullopt;
    }
    const std::optional<ImageEditorLayer> active = viewModel.document.get().selectedLayer();
    if (!active || !canCarryLayerStyle(*active) || !hasEnabledEffect(active->style)) {
        setStatus(viewModel, "imageEditor.status.layerStylePresetRequiresStyle");
        return std::nullopt;
    }
    // A missing name, an empty one and one of blanks alone all lead to a generated name.
    QString chosen = name ? name->trimmed() : QString();
    if (chosen.isEmpty()) {
        // Numbering starts one past the current count and moves up while the name is taken. With
        // two presets it tries 3 first, and if a preset already bears that name it tries 4. Names
        // passed in are not compared with the existing ones.
        qsizetype n = qsizetype(presets.size()) + 1;
        const auto taken = [&](const QString& candidate) {
            return std::ranges::any_of(presets,
                                       [&](const ImageEditorLayerStylePreset& p) { return p.name == candidate; });
        };
        do {
            chosen = L10n::format(QStringLiteral("imageEditor.layerStylePreset.customName"), n++);
        } while (taken(chosen));
    }
    // The style is converted to its project form, which is also the form applyLayerStylePreset
    // compares with. The status and the return value use the sanitized preset, so they match what
    // was stored.
    const ImageEditorLayerStylePreset preset =
        ImageEditorLayerStylePreset{QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), chosen,
                                    ImageEditorProjectLayerStyle::make(active->style)}
            .sanitized();
    viewModel.brush.customLayerStylePresets.modify(
        [&](std::vector<ImageEditorLayerStylePreset>& list) { list.push_back(preset); });
    persistPresets(viewModel);
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.layerStylePresetCreated"), preset.name));
    return preset;
}

void applyLayerStylePreset(ImageEditorViewModel& viewModel, const ImageEditorLayerStylePreset& preset)
{
    const std::vector<qsizetype> targets = layerStyleTargetIndices(viewModel);
    // Usage is recorded as soon as there are targets, before the styles are compared, so choosing
    // a preset that is already applied still moves it to the front. Without targets the list stays
    // as it was.
    if (!targets.empty()) {
        viewModel.brush.recentLayerStylePresetIDs.modify([&](std::vector<QString>& ids) {
            // Erasing before inserting keeps each id in the list once: applying C to the list A,
            // B, C gives C, A, B.
            std::erase(ids, preset.id);
            ids.insert(ids.begin(), preset.id);
            if (ids.size() > recentPresetLimit)
                ids.resize(recentPresetLimit);
        });
        persistUsage(viewModel);
    }
    const ImageEditorDocument& document = viewModel.document.get();
    const Style style = preset.layerStyle();
    std::vector<std::pair<qsizetype, Style>> changes;
    for (qsizetype index : targets) {
        // Both sides are compared in project form, because the preset holds its style that way.
        // Layers that match already are neither written nor counted.
        if (!(ImageEditorProjectLayerStyle::make(document.layers[size_t(index)].style) == preset.style))
            changes.emplace_back(index, style);
    }
    if (changes.empty()) {
        if (targets.empty())
            reportLayerStyleRefusal(viewModel);
        else
            setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.layerStylePresetAlreadyApplied"),
                                                  preset.name));
        return;
    }
    writeStyles(viewModel, changes, QStringLiteral("imageEditor.history.layerStylePresetApply"));
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.layerStylePresetApplied"), preset.name,
                                          qsizetype(changes.size())));
}

void deleteLayerStylePreset(ImageEditorViewModel& viewModel, const QString& id)
{
    const std::vector<ImageEditorLayerStylePreset>& presets = viewModel.brush.customLayerStylePresets.get();
    const auto found = std::ranges::find_if(presets, [&](const ImageEditorLayerStylePreset& p) { return p.id == id; });
    // An id outside the custom list ends the command silently, and the favourite and recent lists
    // keep it.
    if (found == presets.end())
        return;
    // The name is copied before the list is modified, since found points into that list and must
    // not be used after the erase.
    const QString removedName = found->name;
    viewModel.brush.customLayerStylePresets.modify([&](std::vector<ImageEditorLayerStylePreset>& list) {
        list.erase(std::ranges::find_if(list, [&](const ImageEditorLayerStylePreset& p) { return p.id == id; }));
    });
    persistPresets(viewModel);
    bool usageChanged = false;
    // The id is also taken out of the favourites and recents so that neither refers to a deleted
    // preset. Usage is saved once at the end, and only if one of the two lists held it.
    for (auto* list : {&viewModel.brush.favoriteLayerStylePresetIDs, &viewModel.brush.recentLayerStylePresetIDs}) {
        if (std::ranges::find(list->get(), id) != list->get().end()) {
            list->modify([&](std::vector<QString>& ids) { std::erase(ids, id); });
            usageChanged = true;
        }
    }
    if (usageChanged)
        persistUsage(viewModel);
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.layerStylePresetDeleted"), removedName));
}

int toggleSelectedLayerEffectsVisibility(ImageEditorViewModel& viewModel)
{
    // Having no styled layer in the selection is refused here, before the show or hide command
    // could report it as already done.
    if (!hasSelectedStyledLayers(viewModel)) {
        reportLayerStyleRefusal(viewModel, true);
        return 0;
    }
    return areSelectedLayerEffectsVisible(viewModel) ? hideSelectedLayerEffects(viewModel)
                                                     : showSelectedLayerEffects(viewModel);
}

int showSelectedLayerEffects(ImageEditorViewModel& viewModel)
{
    return setLayerEffectsVisible(viewModel, true, selectedStyledLayerIndices(viewModel),
                                  QStringLiteral("imageEditor.history.layerEffectsShowSelected"),
                                  QStringLiteral("imageEditor.status.layerEffectsShownSelected"));
}

int hideSelectedLayerEffects(ImageEditorViewModel& viewModel)
{
    return setLayerEffectsVisible(viewModel, false, selectedStyledLayerIndices(viewModel),
                                  QStringLiteral("imageEditor.history.layerEffectsHideSelected"),
                                  QStringLiteral("imageEditor.status.layerEffectsHiddenSelected"));
}

int showAllLayerEffects(ImageEditorViewModel& viewModel)
{
    return setAllLayerEffectsVisible(viewModel, true, QStringLiteral("imageEditor.history.layerEffectsShowAll"),
                                     QStringLiteral("imageEditor.status.layerEffectsShownAll"));
}

int hideAllLayerEffects(ImageEditorViewModel& viewModel)
{
    return setAllLayerEffectsVisible(viewModel, false, QStringLiteral("imageEditor.history.layerEffectsHideAll"),
                                     QStringLiteral("imageEditor.status.layerEffectsHiddenAll"));
}

// Light angles, global light and effect scaling ------------------------------

double normalizedLightAngle(double degrees)
{
    double r = std::fmod(degrees, 360.0);
    if (r > 180)
        r -= 360;
    else if (r < -180)
        r += 360;
    return r;
}

// Switches the light effect on for the targets and sets its angle. If at least one target follows
// the global light, the document's global angle moves too, which also reaches following layers
// outside the targets; the returned count does not include those.
int setLayerStyleLightAngle(ImageEditorViewModel& viewModel, double degrees, ImageEditorLayerLightEffect effect)
{
    const std::vector<qsizetype> targets = layerStyleTargetIndices(viewModel);
    if (targets.empty()) {
        reportLayerStyleRefusal(viewModel);
        return 0;
    }
    if (!std::isfinite(degrees))
        return refuse(viewModel);
    const double a = normalizedLightAngle(degrees);
    const ImageEditorDocument& document = viewModel.document.get();
    // Read from the current styles, before the copies below are altered. One following layer among
    // the targets is enough to move the global angle.
    const bool anyFollows = std::ranges::any_of(
        targets, [&](qsizetype i) { return usesGlobalLightFlag(document.layers[size_t(i)].style, effect); });
    // The angle is compared after folding, so 480 with the global light at 120 is no move.
    const bool globalMoves = anyFollows && std::abs(document.globalLightAngle - a) > 0.001;
    const ImageEditorLayerStyleChangeContext context{viewModel.colors.foregroundColor.get(),
                                                     viewModel.colors.backgroundColor.get(), document.globalLightAngle};

    std::vector<std::pair<qsizetype, Style>> changes;
    for (qsizetype index : targets) {
        const Style& current = document.layers[size_t(index)].style;
        Style style = current;
        switchLayerStyleEffectOn(style, styleEffect(effect), std::nullopt, context);
        setOwnLightAngle(style, effect, a);
        // A following layer may have an identical style and still look different once the global
        // angle moves, so it is counted as changed too.
        if (!sameLayerStyle(style, current) || (globalMoves && usesGlobalLightFlag(current, effect)))
            changes.emplace_back(index, std::move(style));
    }
    if (!globalMoves && changes.empty())
        return unchanged(viewModel, "imageEditor.status.layerStyleAngleUnchanged");

    // The global angle and the styles go through one edit, so a single undo takes back both. This
    // is why writeStyles is not used here; the commit carries the status as well.
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& updated = edit.document();
    if (globalMoves)
        updated.globalLightAngle = a;
    for (auto& [index, style] : changes)
        updated.layers.edit(size_t(index)).style = std::move(style);
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerStyle")),
                L10n::string(QStringLiteral("imageEditor.status.layerStyleUpdated")));
    return int(changes.size());
}

// Moves the document's angle alone and writes no layer style. An angle that is not finite or is
// within 0.001 of the current one returns the empty result without an edit; otherwise the edit is
// committed even if no effect follows the light.
ImageEditorGlobalLightUpdateResult setGlobalLightAngle(ImageEditorViewModel& viewModel, double degrees)
{
    if (!std::isfinite(degrees))
        return {};
    const double a = normalizedLightAngle(degrees);
    const ImageEditorDocument& document = viewModel.document.get();
    if (std::abs(document.globalLightAngle - a) <= 0.001)
        return {};
    ImageEditorGlobalLightUpdateResult result;
    result.didUpdate = true;
    std::set<QUuid> affected;
    // Indexed by the enum value, so the order here must match the enumerators. A further light
    // effect needs its own entry, or the index runs past the array.
    qint64* const counts[] = {&result.shadowLayerCount, &result.innerShadowLayerCount, &result.bevelLayerCount};
    for (const ImageEditorLayer& layer : document.layers) {
        for (ImageEditorLayerLightEffect effect : allCases<ImageEditorLayerLightEffect>()) {
            if (enabledFlag(layer.style, styleEffect(effect)) && usesGlobalLightFlag(layer.style, effect)) {
                ++*counts[size_t(effect)];
                // The set counts a layer once however many of its effects follow: a shadow and a
                // bevel on one layer give one affected layer and two affected effects.
                affected.insert(layer.id);
            }
        }
    }
    result.affectedLayerCount = qint64(affected.size());
    result.affectedEffectCount = result.shadowLayerCount + result.innerShadowLayerCount + result.bevelLayerCount;

    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& updated = edit.document();
    updated.globalLightAngle = a;
    // The status shows whole degrees, so 29.6 reads as 30 while the document keeps 29.6.
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.globalLight")),
                L10n::format(QStringLiteral("imageEditor.status.globalLight"), qsizetype(std::round(a))));
    return result;
}

int toggleLayerStyleUsesGlobalLight(ImageEditorViewModel& viewModel, ImageEditorLayerLightEffect effect)
{
    // A mixed selection is not fully on, so it is switched on everywhere; only a selection that is
    // on throughout is switched off.
    return setLayerStyleUsesGlobalLight(
        viewModel, layerStyleGlobalLightState(viewModel, effect) != ImageEditorLayerStyleSelectionState::on, effect);
}

int setLayerStyleGradientOverlayAngle(ImageEditorViewModel& viewModel, double degrees)
{
    if (!std::isfinite(degrees)) {
        // With bad input, missing targets are reported ahead of the bad number, the same
        // precedence as in setLayerStyleLightAngle.
        if (!hasLayerStyleTargets(viewModel)) {
            reportLayerStyleRefusal(viewModel);
            return 0;
        }
        return refuse(viewModel);
    }
    const double a = normalizedLightAngle(degrees);
    return updateLayerStyleTargets(viewModel, [a](Style& s, const ImageEditorLayerStyleChangeContext&) {
        // Setting the angle also switches the gradient overlay on, so the new angle applies to an
        // active effect.
        enabledFlag(s, ImageEditorLayerStyleEffect::gradientOverlay) = true;
        s.gradientOverlayAngle = a;
    });
}

// Changes no style and adds no history; it brings the style controls into view for a scale to be
// entered.
void beginLayerEffectsScale(ImageEditorViewModel& viewModel)
{
    if (!hasStyledTargetLayers(viewModel)) {
        reportLayerStyleRefusal(viewModel, true);
        return;
    }
    requestPropertiesReveal(viewModel, ImageEditorPropertiesTopic::layerStyle);
    setStatus(viewModel, "imageEditor.status.layerEffectsScaleReady");
}

// Sets the scale outright rather than multiplying the present one, so asking for 200 twice leaves
// the second call with nothing to change. The number is tested before the targets here, so bad
// input is reported even without a styled layer.
int scaleLayerEffects(ImageEditorViewModel& viewModel, double percent)
{
    if (!std::isfinite(percent))
        return refuse(viewModel);
    const std::vector<qsizetype> styled = styledLayerStyleTargetIndices(viewModel);
    if (styled.empty()) {
        reportLayerStyleRefusal(viewModel, true);
        return 0;
    }
    // Held between 1 and 1000 percent: 0.5 becomes 1 and is stored as 0.01, while 1500 becomes
    // 1000 and is stored as 10.
    const double p = percent < 1 ? 1 : (percent >= 1000 ? 1000 : percent);
    const double scale = p / 100;
    const ImageEditorDocument& document = viewModel.document.get();
    std::vector<std::pair<qsizetype, Style>> changes;
    for (qsizetype index : styled) {
        Style style = document.layers[size_t(index)].style;
        // The tolerance keeps rounding noise from counting as a change: a layer at 1.5 is skipped
        // when 150 is entered.
        if (std::abs(style.effectScale - scale) > 0.0001) {
            style.effectScale = scale;
            changes.emplace_back(index, std::move(style));
        }
    }
    if (changes.empty())
        return unchanged(viewModel, "imageEditor.status.layerEffectsScaleUnchanged");
    writeStyles(viewModel, changes, QStringLiteral("imageEditor.history.layerEffectsScale"));
    // Only the message rounds the percentage, so 66.6 is shown as 67 but stored as 0.666.
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.layerEffectsScaled"),
                                          qsizetype(changes.size()), qsizetype(std::round(p))));
    return int(changes.size());
}

} // namespace nilt
