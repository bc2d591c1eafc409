#pragma once

#include "document/filters/ImageEditorFilterSettings.h"

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorSmartFilter;

// The settings the next filter command runs with: the non-optional
// parameters from their controls, the optional ones only where the selected
// filter reads them (absent otherwise), normalised. The controls themselves
// keep whatever they hold.
[[nodiscard]] ImageEditorFilterSettings currentFilterSettings(const ImageEditorViewModel& viewModel);
// The filter panel's controls from a settings record (normalised first); a
// parameter the record leaves out takes the value derived from the current
// strength. The filter and strength are not written.
void loadFilterControlsFromSettings(ImageEditorViewModel& viewModel, const ImageEditorFilterSettings& settings);
// One smart filter into the controls, marked as the loaded one.
void loadSmartFilterIntoFilterControls(ImageEditorViewModel& viewModel, const ImageEditorSmartFilter& smartFilter);
// The selected layer's last smart filter, else the selected filter layer;
// the controls keep their values for any other layer.
void loadFilterControlsFromSelectedLayer(ImageEditorViewModel& viewModel);

} // namespace nilt
