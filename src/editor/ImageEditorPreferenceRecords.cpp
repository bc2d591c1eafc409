/*
 * Carries the editor's preferences between the stored defaults and the live settings, in both
 * directions. Reading takes two steps: load gathers the records into one value, and the apply
 * functions then write that value into the settings. Writing goes group by group: a persist
 * function takes the settings as they stand, builds the record or hands over the lists, and saves
 * them. The quick mask record has an apply function of its own, because it lands in the selection
 * settings while the other records land in the brush settings.
 */
#include "editor/ImageEditorPreferenceRecords.h"

#include "editor/state/ImageEditorBrushSettingControls.h"
#include "editor/state/ImageEditorBrushSettingsState.h"
#include "editor/state/ImageEditorSelectionSettingsState.h"
#include "editor/styles/ImageEditorLayerStyleBuiltInPresetCatalog.h"
#include "editor/styles/ImageEditorLayerStylePresetPreferences.h"
#include "platform/UserDefaults.h"

#include <set>

namespace nilt {
namespace {

// Usage lists without the ids that name neither a built-in nor a custom
// preset.
template <typename BuiltIns, typename Customs>
ImageEditorPresetUsageLists usageOfKnownPresets(const ImageEditorPresetUsageLists& usage, const BuiltIns& builtIns,
                                                const Customs& customs)
{
    // Both lists go into one set, so an id is known whichever list holds it, and one found in both
    // counts once. With built-ins a and b and a custom c the set is {a, b, c}; a favourite x then
    // matches nothing.
    std::set<QString> known;
    for (const auto& preset : builtIns)
        known.insert(preset.id);
    for (const auto& preset : customs)
        known.insert(preset.id);
    return ImageEditorPresetUsagePolicy::retainingKnownIDs(usage, known);
}

} // namespace

ImageEditorPreferenceRecords ImageEditorPreferenceRecords::load(const UserDefaults& defaults)
{
    ImageEditorPreferenceRecords records;
    records.quickMask = ImageEditorQuickMaskPreferences::load(defaults);
    records.brushDynamics = ImageEditorBrushDynamicsPreferences::load(defaults);
    records.retouchDynamics = ImageEditorRetouchDynamicsPreferences::load(defaults);
    records.brushPresets = ImageEditorBrushPresetPreferences::load(defaults);
    // Read without regard to the presets read just before, so these lists may still name presets
    // that no longer exist. They are matched only in applyPreferenceRecords.
    records.brushPresetUsage = ImageEditorBrushPresetUsagePreferences::load(defaults);
    records.layerStylePresets = ImageEditorLayerStylePresetPreferences::load(defaults);
    records.layerStylePresetUsage = ImageEditorLayerStylePresetUsagePreferences::load(defaults);
    return records;
}

void applyQuickMaskPreferences(ImageEditorSelectionSettingsState& state, const ImageEditorQuickMaskPreferences& record)
{
    state.quickMaskOverlayTarget = record.target;
    // The record holds its colour in a form of its own; color() gives the one the settings take.
    state.quickMaskOverlayColor = record.color.color();
    state.quickMaskOverlayOpacity = record.opacity;
}

void applyBrushDynamicsPreferences(ImageEditorBrushSettingsState& state,
                                   const ImageEditorBrushDynamicsPreferences& record)
{
    state.brushSize = record.brushSize;
    state.hardness = record.brushHardness;
    state.brushFlow = record.brushFlow;
    state.brushSpacing = record.brushSpacing;
    // Each entry pairs a member of the record with a member of the settings.
    // brushDynamicsPreferences walks the same entries the other way, so a control added there is
    // both read and saved, whereas a field written by name has to be added in both functions.
    forEachBrushSettingControl([&](const auto& field, auto control) { state.*control = record.*field.member; });
    state.paintBlendMode = record.paintBlendMode;
    state.paintAirbrushEnabled = record.paintAirbrushEnabled;
    state.historyBrushBlendMode = record.historyBrushBlendMode;
    state.pencilAutoEraseEnabled = record.pencilAutoEraseEnabled;
}

void applyRetouchDynamicsPreferences(ImageEditorBrushSettingsState& state,
                                     const ImageEditorRetouchDynamicsPreferences& record)
{
    state.retouchPressureControlsSize = record.pressureControlsSize;
    state.retouchPressureSensitivity = record.pressureSensitivity;
}

void applyPreferenceRecords(ImageEditorBrushSettingsState& state, const ImageEditorPreferenceRecords& records)
{
    applyBrushDynamicsPreferences(state, records.brushDynamics);
    applyRetouchDynamicsPreferences(state, records.retouchDynamics);

    // Has to come before the usage lists below, which are matched against
    // state.customBrushPresets. The other way round they would be matched against whatever presets
    // the settings held before, and favourites among the newly read ones would be dropped.
    state.customBrushPresets = records.brushPresets.presets;
    state.selectedBrushPresetID = records.brushPresets.selectedPresetID;

    // Usage may only name presets that exist: a favourite whose preset is
    // gone is dropped here, though the stored record keeps it until the next
    // write. The built-ins count, so they must never be missing.
    const ImageEditorPresetUsageLists brushUsage = usageOfKnownPresets(
        records.brushPresetUsage.lists(), ImageEditorBrushPreset::builtInPresets(), state.customBrushPresets.get());
    state.favoriteBrushPresetIDs = brushUsage.favoriteIDs;
    state.recentBrushPresetIDs = brushUsage.recentIDs;

    // The same order as for the brushes: the custom styles first, since the filter below reads
    // them back from the settings.
    state.customLayerStylePresets = records.layerStylePresets;
    const ImageEditorPresetUsageLists styleUsage =
        usageOfKnownPresets(records.layerStylePresetUsage.lists(), ImageEditorLayerStyleBuiltInPresetCatalog::presets(),
                            state.customLayerStylePresets.get());
    state.favoriteLayerStylePresetIDs = styleUsage.favoriteIDs;
    state.recentLayerStylePresetIDs = styleUsage.recentIDs;
}

// The inverse of applyBrushDynamicsPreferences, and it has to cover the same fields: one left out
// here keeps the record's default, which would then be saved over the user's setting.
ImageEditorBrushDynamicsPreferences brushDynamicsPreferences(const ImageEditorBrushSettingsState& state)
{
    ImageEditorBrushDynamicsPreferences record;
    record.brushSize = state.brushSize;
    record.brushHardness = state.hardness;
    record.brushFlow = state.brushFlow;
    record.brushSpacing = state.brushSpacing;
    forEachBrushSettingControl([&](const auto& field, auto control) { record.*field.member = (state.*control).get(); });
    record.paintBlendMode = state.paintBlendMode;
    record.paintAirbrushEnabled = state.paintAirbrushEnabled;
    record.historyBrushBlendMode = state.historyBrushBlendMode;
    record.pencilAutoEraseEnabled = state.pencilAutoEraseEnabled;
    return record;
}

ImageEditorRetouchDynamicsPreferences retouchDynamicsPreferences(const ImageEditorBrushSettingsState& state)
{
    // Filled by position, so the order has to follow the record's own: whether pressure controls
    // the size, then the sensitivity.
    return {state.retouchPressureControlsSize, state.retouchPressureSensitivity};
}

void persistBrushDynamicsPreferences(const ImageEditorBrushSettingsState& state, UserDefaults& defaults)
{
    // The whole record is built and saved, even when a single setting has changed.
    brushDynamicsPreferences(state).save(defaults);
}

void persistRetouchDynamicsPreferences(const ImageEditorBrushSettingsState& state, UserDefaults& defaults)
{
    retouchDynamicsPreferences(state).save(defaults);
}

void persistCustomBrushPresets(const ImageEditorBrushSettingsState& state, UserDefaults& defaults)
{
    // Starts with no selection, which is filled in only once the id is found among the presets
    // stored beside it. With custom presets c1 and c2, a selected c2 is saved; a selected built-in
    // b is saved as no selection.
    ImageEditorBrushPresetPreferences record{state.customBrushPresets, std::nullopt};
    const std::optional<QString>& selected = state.selectedBrushPresetID.get();
    if (selected && std::ranges::any_of(record.presets, [&](const auto& preset) { return preset.id == *selected; }))
        record.selectedPresetID = selected;
    record.save(defaults);
}

void persistBrushPresetUsage(const ImageEditorBrushSettingsState& state, UserDefaults& defaults)
{
    // Favourites and recents are saved together, whichever of them changed, and as the settings
    // hold them.
    ImageEditorBrushPresetUsagePreferences::save(defaults, state.favoriteBrushPresetIDs, state.recentBrushPresetIDs);
}

void persistCustomLayerStylePresets(const ImageEditorBrushSettingsState& state, UserDefaults& defaults)
{
    // Unlike the brush presets, the styles have no selected id to store, so the list goes out as
    // it is.
    ImageEditorLayerStylePresetPreferences::save(state.customLayerStylePresets, defaults);
}

void persistLayerStylePresetUsage(const ImageEditorBrushSettingsState& state, UserDefaults& defaults)
{
    ImageEditorLayerStylePresetUsagePreferences::save(defaults, state.favoriteLayerStylePresetIDs,
                                                      state.recentLayerStylePresetIDs);
}

} // namespace nilt
