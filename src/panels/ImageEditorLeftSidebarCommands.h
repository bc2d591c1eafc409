#pragma once

#include "editor/components/NiltLeftSidebarTab.h"

namespace nilt {

class ImageEditorViewModel;

// Shows a tab of the left sidebar. Leaving the current tab first finishes
// what the canvas had under way (an anchor drag rolls back, moved pixels
// are committed); the components tab also ends smart-filter mask editing,
// even when it is already shown.
void selectLeftSidebarTab(ImageEditorViewModel& viewModel, NiltLeftSidebarTab tab);

} // namespace nilt
