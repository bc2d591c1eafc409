#pragma once

#include "document/ImageEditorSlice.h"

#include <vector>

namespace nilt {

class ImageEditorViewModel;

// With the export scoped to a slice: the format, scale and file-name suffix
// of the exported slice's first usable preset; the first slice when the
// chosen one is gone; the composited scope when no slice is left.
void syncExportSettingsWithSelectedSlice(ImageEditorViewModel& viewModel);
// The sync above, after a change that installed another document, when its
// slices differ from `previousSlices`.
void syncExportSettingsAfterSlicesChange(ImageEditorViewModel& viewModel,
                                         const std::vector<ImageEditorSlice>& previousSlices);

} // namespace nilt
