#pragma once

#include "document/filters/ImageEditorFilterApplication.h"

namespace nilt {

class ImageEditorViewModel;

// Filters that replace the selected layers' pixels (limited to the
// selection) as one undo step, and the last filter that can be repeated.
// Callers read the outcome from the status, the document and its history.

// Runs the filter panel's filter and remembers it as the last filter.
void applySelectedFilter(ImageEditorViewModel& viewModel);
// All or nothing: every target is filtered before any is written; a target
// the filter cannot render fails the run.
void applyFilterApplication(ImageEditorViewModel& viewModel, const ImageEditorFilterApplication& application,
                            bool recordsLastFilter);
// The recorded run again, whatever the panel holds now.
void repeatLastFilter(ImageEditorViewModel& viewModel);
[[nodiscard]] bool canRepeatLastFilter(const ImageEditorViewModel& viewModel);

} // namespace nilt
