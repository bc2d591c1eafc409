#pragma once

#include "document/ImageEditorAdjustment.h"

#include <QString>

namespace nilt {

class ImageEditorViewModel;

// The localised name of an adjustment kind ("imageEditor.adjustment." and
// the case name).
[[nodiscard]] QString adjustmentTitleKey(ImageEditorAdjustment adjustment);

// Makes `adjustment` the one the properties panel edits, shows that panel
// and reports "imageEditor.status.adjustmentReady" with the kind's title.
// Changes no document: only applying the adjustment does.
void selectAdjustment(ImageEditorViewModel& viewModel, ImageEditorAdjustment adjustment);

} // namespace nilt
