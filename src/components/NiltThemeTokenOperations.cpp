#include "components/NiltThemeTokenOperations.h"

#include "components/NiltComponentThemeBuiltInTokens.h"
#include "editor/ImageEditorViewModel.h"

namespace nilt {

NiltComponentThemeTokens currentNiltThemeTokens(const ImageEditorViewModel& viewModel)
{
    if (const auto& snapshot = viewModel.workspace.niltLocalThemeTokenSnapshot.get())
        if (const auto tokens = makeTokens(*snapshot))
            return *tokens;
    return builtInTokens(viewModel.workspace.niltComponentTheme.get());
}

} // namespace nilt
