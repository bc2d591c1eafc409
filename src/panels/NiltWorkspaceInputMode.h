#pragma once

#include "document/ImageEditorTool.h"
#include "document/components/NiltComponentKind.h"

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// What the workspace's input works on: a tool, or the component library
// while the left sidebar shows the components tab.
struct NiltWorkspaceInputMode {
    enum class Case { tool, componentLibrary };
    Case kind = Case::tool;
    ImageEditorTool tool = ImageEditorTool::move;               // for `tool`
    std::optional<NiltComponentKind> componentKind;             // for `componentLibrary`
    friend bool operator==(const NiltWorkspaceInputMode&, const NiltWorkspaceInputMode&) = default;
};

[[nodiscard]] NiltWorkspaceInputMode workspaceInputMode(const ImageEditorViewModel& viewModel);

} // namespace nilt
