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
    ImageEditorTool tool = ImageEditorTool::move; // for `tool`
    std::optional<NiltComponentKind> componentKind; // for `componentLibrary`
    // Only the payload of the case counts: the tool kept under the
    // component library does not tell two library modes apart.
    friend bool operator==(const NiltWorkspaceInputMode& a, const NiltWorkspaceInputMode& b)
    {
        if (a.kind != b.kind)
            return false;
        return a.kind == Case::tool ? a.tool == b.tool : a.componentKind == b.componentKind;
    }
};

[[nodiscard]] NiltWorkspaceInputMode workspaceInputMode(const ImageEditorViewModel& viewModel);

} // namespace nilt
