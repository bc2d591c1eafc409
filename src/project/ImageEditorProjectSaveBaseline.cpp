/*
 * Builds the project record from the view model, encodes it and stores the bytes as the baseline
 * in projectSaveState. The overload without an encoder uses the cached PNG one. A failure
 * overwrites the earlier baseline too, so no outdated one remains.
 */
#include "project/ImageEditorProjectSaveBaseline.h"

#include "editor/ImageEditorViewModel.h"
#include "project/ImageEditorProjectEncodedImageCache.h"

namespace nilt {

ImageEditorProjectBaselineParts makeBaselineParts(const ImageEditorProjectDocument& project)
{
    ImageEditorProjectBaselineParts parts;
    if (auto metadata = ImageEditorProjectSaveMetadata::make(project))
        parts.metadata = std::move(*metadata);
    if (auto checkpoint = ImageEditorProjectContentCheckpoint::make(project))
        parts.contentCheckpoint = std::move(*checkpoint);
    return parts;
}

void recordSavedBaseline(ImageEditorViewModel& viewModel)
{
    recordSavedBaseline(viewModel, cachedPNGImageEncoder());
}

void recordSavedBaseline(ImageEditorViewModel& viewModel, const ImageEditorProjectImageEncoder& imageEncoder)
{
    ImageEditorProjectSaveState& state = viewModel.documentLevel.projectSaveState;
    const auto project = makeProjectDocument(viewModel, imageEncoder);
    if (!project) {
        state = ImageEditorProjectSaveState();
        return;
    }
    auto data = project->encodedData();
    if (!data) {
        state = ImageEditorProjectSaveState();
        return;
    }
    // Made only once the encoding has succeeded, because the save state holds metadata and a
    // checkpoint only together with data.
    ImageEditorProjectBaselineParts parts = makeBaselineParts(*project);
    state.record(std::move(*data), std::move(parts.metadata), std::move(parts.contentCheckpoint));
}

} // namespace nilt
