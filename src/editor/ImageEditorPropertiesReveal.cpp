#include "editor/ImageEditorPropertiesReveal.h"

#include "editor/ImageEditorSideTable.h"
#include "editor/ImageEditorStateGroup.h"
#include "editor/ImageEditorViewModel.h"

namespace nilt {
namespace {

// Beside the editors rather than in them: only the window that opens the
// panel reads it.
ImageEditorSideTable<ImageEditorPropertiesReveal>& reveals()
{
    static ImageEditorSideTable<ImageEditorPropertiesReveal> all;
    return all;
}

} // namespace

void requestPropertiesReveal(ImageEditorViewModel& viewModel, ImageEditorPropertiesTopic topic,
                             std::optional<ImageEditorLayerStyleEffect> effect)
{
    ImageEditorPropertiesReveal& reveal = reveals()[viewModel];
    reveal = {reveal.serial + 1, topic, effect};
    viewModel.workspace.isPropertiesPanelVisible = true;
    // The panel may be shown already: the window still hears of the request.
    viewModel.announceWillChange(groupIndex(ImageEditorStateGroup::workspace));
}

ImageEditorPropertiesReveal lastPropertiesReveal(const ImageEditorViewModel& viewModel)
{
    const ImageEditorPropertiesReveal* reveal = reveals().find(viewModel);
    return reveal ? *reveal : ImageEditorPropertiesReveal{};
}

} // namespace nilt
