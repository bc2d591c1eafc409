#include "editor/state/ImageEditorWorkspaceState.h"

namespace nilt {

// Out of line: built inline, every file that includes the view model would
// instantiate each published member's machinery again.
ImageEditorWorkspaceState::ImageEditorWorkspaceState(ObservableObject* owner) : owner_(owner) {}

} // namespace nilt
