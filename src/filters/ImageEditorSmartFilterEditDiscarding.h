#pragma once

namespace nilt {

class ImageEditorViewModel;

// The Escape key's hook: throws away the loaded smart filter's pending
// edits (the controls take its stored values again) and reports it; false
// when nothing was pending, so the key passes on.
bool discardPendingSmartFilterChanges(ImageEditorViewModel& viewModel);

} // namespace nilt
