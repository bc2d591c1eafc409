#pragma once

#include "project/ImageEditorProjectDocumentWriting.h"

namespace nilt {

class ImageEditorViewModel;

// Whether the editor state differs from its saved baseline, by content: a
// document edited and then brought back to the baseline is unchanged. Any
// failure on the way answers true, so a document is never taken for saved
// when the comparison cannot be made. The light fields and the selections,
// channels and comps are compared first without encoding any bitmap; only
// when they agree are the bitmaps encoded, through the cache by default, so
// that only bitmaps changed since they were last encoded cost a PNG encode.
[[nodiscard]] bool hasUnsavedChanges(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool hasUnsavedChanges(const ImageEditorViewModel& viewModel,
                                     const ImageEditorProjectImageEncoder& imageEncoder);

} // namespace nilt
