#pragma once

#include "document/styles/ImageEditorBlendMode.h"

#include <QtGlobal>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorBrushSettingsState;
template <typename T>
class Published;

// The only writers of the brush and retouch settings that the options bar,
// the dynamics popovers and automation use. Each brings its value into range,
// stores it only when it differs from the stored one, and then saves its
// whole preference record at once, so a new window starts with the same
// brush. Percent values stay in percent; the stroke commits divide them.

// A setting of the brush settings table (ImageEditorBrushSettingFields.h),
// held to its field's range. A value that is not a number lands on the top,
// so a broken automation argument never leaves a setting below its floor.
void setBrushSetting(ImageEditorViewModel& viewModel, Published<double> ImageEditorBrushSettingsState::*setting,
                     double value);
void setBrushSetting(ImageEditorViewModel& viewModel, Published<bool> ImageEditorBrushSettingsState::*setting,
                     bool value);
void setBrushSetting(ImageEditorViewModel& viewModel, Published<qint64> ImageEditorBrushSettingsState::*setting,
                     qint64 value);
// Painting offers neither pass-through nor dissolve; either becomes normal.
void setPaintBlendMode(ImageEditorViewModel& viewModel, ImageEditorBlendMode mode);
// The history brush takes dissolve; only pass-through becomes normal.
void setHistoryBrushBlendMode(ImageEditorViewModel& viewModel, ImageEditorBlendMode mode);
void setPaintAirbrushEnabled(ImageEditorViewModel& viewModel, bool value);
void setPencilAutoEraseEnabled(ImageEditorViewModel& viewModel, bool value);
// These two save the retouch record only.
void setRetouchPressureControlsSize(ImageEditorViewModel& viewModel, bool value);
void setRetouchPressureSensitivity(ImageEditorViewModel& viewModel, double percent);

} // namespace nilt
