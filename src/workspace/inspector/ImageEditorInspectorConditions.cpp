#include "workspace/inspector/ImageEditorInspectorConditions.h"

#include "editor/ImageEditorViewModel.h"

namespace nilt {

bool isSinglePathLayerSelected(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (document.selectedLayerIDs.size() != 1 || !document.selectedLayerID)
        return false;
    // Found by the list's table of ids: the panel asks at every refresh, and
    // a walk met each of 10,000 layers.
    const std::optional<std::size_t> index = document.layers.indexOf(*document.selectedLayerID);
    if (!index)
        return false;
    const auto* shape = document.layers[*index].kind.get<ImageEditorLayerKind::Shape>();
    return shape && shape->content.kind == ImageEditorShapeKind::path && !shape->content.allSubpaths().empty();
}

} // namespace nilt
