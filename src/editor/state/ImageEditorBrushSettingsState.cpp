#include "editor/state/ImageEditorBrushSettingsState.h"

namespace nilt {

// Out of line: built inline, every file that includes the view model would
// instantiate each published member's machinery again.
ImageEditorBrushSettingsState::ImageEditorBrushSettingsState(ObservableObject* owner) : owner_(owner) {}

} // namespace nilt
