#include "project/ImageEditorProjectSaveBaseline.h"

#include "editor/ImageEditorViewModel.h"

namespace nilt {

void recordSavedBaseline(ImageEditorViewModel& viewModel)
{
    viewModel.documentLevel.projectSaveState = ImageEditorProjectSaveState();
}

} // namespace nilt
