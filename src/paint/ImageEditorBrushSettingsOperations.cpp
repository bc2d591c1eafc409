/*
 * Setters for single brush and retouch settings, each of which brings the value into its permitted
 * form, stores it and saves the preferences record it belongs to. They all end in one store step
 * that writes and saves only on a change. Settings from the shared control table get their range
 * there, while blend modes, switches and the retouch sensitivity have setters of their own.
 */
#include "paint/ImageEditorBrushSettingsOperations.h"

#include "editor/ImageEditorPreferenceRecords.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/Published.h"
#include "editor/state/ImageEditorBrushSettingControls.h"

#include <algorithm>
#include <type_traits>

namespace nilt {

namespace {

void saveBrushRecord(ImageEditorViewModel& viewModel)
{
    if (UserDefaults* defaults = viewModel.documentLevel.workspacePreferencesDefaults)
        persistBrushDynamicsPreferences(viewModel.brush, *defaults);
}

void saveRetouchRecord(ImageEditorViewModel& viewModel)
{
    if (UserDefaults* defaults = viewModel.documentLevel.workspacePreferencesDefaults)
        persistRetouchDynamicsPreferences(viewModel.brush, *defaults);
}

// Comes after clamping or substitution, so a value that ends up equal to the stored one causes
// neither a property update nor a save. The save runs last because it reads the brush state.
template <typename T>
void store(ImageEditorViewModel& viewModel, Published<T>& property, T value, void (*save)(ImageEditorViewModel&))
{
    if (property.get() == value)
        return;
    property.set(std::move(value));
    save(viewModel);
}

// Finds the table entry for the given property and clamps to that entry's range. The setting must
// be in the table, since its limits come from nowhere else.
template <typename T>
void storeBrushSetting(ImageEditorViewModel& viewModel, Published<T> ImageEditorBrushSettingsState::*setting, T value)
{
    [[maybe_unused]] bool declared = false;
    forEachBrushSettingControl([&](const auto& field, auto control) {
        // The table mixes value types, and member pointers of different types cannot be compared,
        // so other types are dropped at compile time.
        if constexpr (std::is_same_v<decltype(control), Published<T> ImageEditorBrushSettingsState::*>) {
            // Leaves only this call of the lambda; the walk goes on to the next control.
            if (control != setting)
                return;
            declared = true;
            // Booleans have no range and pass unchanged. Integers are clamped to the bounds
            // converted to their own type.
            if constexpr (std::is_floating_point_v<T>)
                value = field.range.clamped(value);
            else if constexpr (!std::is_same_v<T, bool>)
                value = std::clamp(value, T(field.range.lower), T(field.range.upper));
        }
    });
    Q_ASSERT(declared);
    store(viewModel, viewModel.brush.*setting, value, saveBrushRecord);
}

} // namespace

// One overload per value type; the type of the member pointer picks it.
void setBrushSetting(ImageEditorViewModel& viewModel, Published<double> ImageEditorBrushSettingsState::*setting,
                     double value)
{
    storeBrushSetting(viewModel, setting, value);
}

void setBrushSetting(ImageEditorViewModel& viewModel, Published<bool> ImageEditorBrushSettingsState::*setting,
                     bool value)
{
    storeBrushSetting(viewModel, setting, value);
}

void setBrushSetting(ImageEditorViewModel& viewModel, Published<qint64> ImageEditorBrushSettingsState::*setting,
                     qint64 value)
{
    storeBrushSetting(viewModel, setting, value);
}

void setPaintBlendMode(ImageEditorViewModel& viewModel, ImageEditorBlendMode mode)
{
    // A mode that is not offered turns into normal instead of being ignored: choosing dissolve
    // while another mode is set changes the brush to normal.
    const bool offered = mode != ImageEditorBlendMode::passThrough && mode != ImageEditorBlendMode::dissolve;
    store(viewModel, viewModel.brush.paintBlendMode, offered ? mode : ImageEditorBlendMode::normal, saveBrushRecord);
}

void setHistoryBrushBlendMode(ImageEditorViewModel& viewModel, ImageEditorBlendMode mode)
{
    // Only pass-through is replaced here; dissolve is kept, unlike for the paint brush.
    store(viewModel, viewModel.brush.historyBrushBlendMode,
          mode == ImageEditorBlendMode::passThrough ? ImageEditorBlendMode::normal : mode, saveBrushRecord);
}

void setPaintAirbrushEnabled(ImageEditorViewModel& viewModel, bool value)
{
    store(viewModel, viewModel.brush.paintAirbrushEnabled, value, saveBrushRecord);
}

void setPencilAutoEraseEnabled(ImageEditorViewModel& viewModel, bool value)
{
    store(viewModel, viewModel.brush.pencilAutoEraseEnabled, value, saveBrushRecord);
}

void setRetouchPressureControlsSize(ImageEditorViewModel& viewModel, bool value)
{
    store(viewModel, viewModel.brush.retouchPressureControlsSize, value, saveRetouchRecord);
}

void setRetouchPressureSensitivity(ImageEditorViewModel& viewModel, double percent)
{
    // Retouch settings go to their own record, so this must use the retouch save.
    store(viewModel, viewModel.brush.retouchPressureSensitivity, ImageEditorBrushSettingTable::percent.clamped(percent),
          saveRetouchRecord);
}

} // namespace nilt
