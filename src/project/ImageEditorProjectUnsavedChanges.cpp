#include "project/ImageEditorProjectUnsavedChanges.h"

#include "editor/ImageEditorViewModel.h"
#include "project/ImageEditorProjectEncodedImageCache.h"

namespace nilt {

bool hasUnsavedChanges(const ImageEditorViewModel& viewModel)
{
    return hasUnsavedChanges(viewModel, cachedPNGImageEncoder());
}

bool hasUnsavedChanges(const ImageEditorViewModel& viewModel, const ImageEditorProjectImageEncoder& imageEncoder)
{
    const ImageEditorProjectSaveState& state = viewModel.documentLevel.projectSaveState;

    // Bitmaps are left out of the metadata, so empty bytes stand in for them
    // and nothing is encoded here. A failure only skips this pass.
    const ImageEditorProjectImageEncoder noImages = [](const PlatformImage&) {
        return std::optional<QByteArray>(QByteArray());
    };
    if (const auto light = makeProjectDocument(viewModel, noImages)) {
        if (const auto metadata = ImageEditorProjectSaveMetadata::make(*light); metadata && state.metadataDiffers(*metadata))
            return true;
    }

    const auto project = makeProjectDocument(viewModel, imageEncoder);
    if (!project)
        return true;
    if (state.contentCheckpoint) {
        const auto comparison = state.checkpointComparison(*project);
        if (!comparison)
            return true;
        if (*comparison == ImageEditorProjectCheckpointComparison::match)
            return false;
        if (*comparison == ImageEditorProjectCheckpointComparison::differs)
            return true;
    }
    const auto data = project->encodedData();
    if (!data)
        return true;
    return !state.dataMatches(*data);
}

} // namespace nilt
