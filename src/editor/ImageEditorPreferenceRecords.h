#pragma once

#include "editor/paint/ImageEditorBrushDynamicsPreferences.h"
#include "editor/paint/ImageEditorBrushPresetPreferences.h"
#include "editor/paint/ImageEditorBrushPresetUsagePreferences.h"
#include "editor/paint/ImageEditorRetouchDynamicsPreferences.h"
#include "editor/selection/ImageEditorQuickMaskPreferences.h"
#include "editor/styles/ImageEditorLayerStylePreset.h"
#include "editor/styles/ImageEditorLayerStylePresetUsagePreferences.h"

#include <vector>

namespace nilt {

class UserDefaults;
struct ImageEditorBrushSettingsState;
struct ImageEditorSelectionSettingsState;

// The seven preference records an editor reads when it is set up, each
// already cleaned, or its fallback when absent or unreadable. Each record
// falls back on its own.
struct ImageEditorPreferenceRecords {
    ImageEditorQuickMaskPreferences quickMask;
    ImageEditorBrushDynamicsPreferences brushDynamics;
    ImageEditorRetouchDynamicsPreferences retouchDynamics;
    ImageEditorBrushPresetPreferences brushPresets;
    ImageEditorBrushPresetUsagePreferences brushPresetUsage;
    std::vector<ImageEditorLayerStylePreset> layerStylePresets;
    ImageEditorLayerStylePresetUsagePreferences layerStylePresetUsage;

    // Reads the records in that order. Only reads: never fails, reports
    // nothing and writes nothing back.
    static ImageEditorPreferenceRecords load(const UserDefaults& defaults);
};

// The quick mask overlay's target, colour and opacity from the record.
void applyQuickMaskPreferences(ImageEditorSelectionSettingsState& state, const ImageEditorQuickMaskPreferences& record);

// The record's 32 values written into the brush and paint settings, in the
// record's field order, through ordinary published writes.
void applyBrushDynamicsPreferences(ImageEditorBrushSettingsState& state,
                                   const ImageEditorBrushDynamicsPreferences& record);
void applyRetouchDynamicsPreferences(ImageEditorBrushSettingsState& state,
                                     const ImageEditorRetouchDynamicsPreferences& record);

// The set-up writes after the quick mask, in order: brush dynamics, retouch
// dynamics, the custom brush presets and the selected one, the brush preset
// favourites and recents (only ids of a built-in or custom brush preset
// kept), the custom layer style presets, and their favourites and recents
// (likewise). Run while persistence is still off, so nothing is written back.
void applyPreferenceRecords(ImageEditorBrushSettingsState& state, const ImageEditorPreferenceRecords& records);

// The records as the settings stand now.
ImageEditorBrushDynamicsPreferences brushDynamicsPreferences(const ImageEditorBrushSettingsState& state);
ImageEditorRetouchDynamicsPreferences retouchDynamicsPreferences(const ImageEditorBrushSettingsState& state);

// Store the records built from the settings (each sanitised on the way).
void persistBrushDynamicsPreferences(const ImageEditorBrushSettingsState& state, UserDefaults& defaults);
void persistRetouchDynamicsPreferences(const ImageEditorBrushSettingsState& state, UserDefaults& defaults);
// The custom presets, with the selected id only when it names one of them.
void persistCustomBrushPresets(const ImageEditorBrushSettingsState& state, UserDefaults& defaults);
void persistBrushPresetUsage(const ImageEditorBrushSettingsState& state, UserDefaults& defaults);
void persistCustomLayerStylePresets(const ImageEditorBrushSettingsState& state, UserDefaults& defaults);
void persistLayerStylePresetUsage(const ImageEditorBrushSettingsState& state, UserDefaults& defaults);

} // namespace nilt
