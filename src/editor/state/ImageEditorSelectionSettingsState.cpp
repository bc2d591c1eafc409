#include "editor/state/ImageEditorSelectionSettingsState.h"

namespace nilt {

// Out of line: built inline, every file that includes the view model would
// instantiate each published member's machinery again.
ImageEditorSelectionSettingsState::ImageEditorSelectionSettingsState(ObservableObject* owner) : owner_(owner) {}

} // namespace nilt
