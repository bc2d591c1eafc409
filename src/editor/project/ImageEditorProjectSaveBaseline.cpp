#include "editor/project/ImageEditorProjectSaveBaseline.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/project/ImageEditorProjectBaselineBitmaps.h"
#include "editor/project/ImageEditorProjectDocumentFromEditor.h"
#include "editor/project/ImageEditorProjectEncodedImageCache.h"

namespace nilt {

ImageEditorProjectBaselineParts makeBaselineParts(const ImageEditorProjectDocument& project,
                                                  const QByteArray& encodedData)
{
    ImageEditorProjectBaselineParts parts;
    if (auto metadata = ImageEditorProjectSaveMetadata::make(project))
        parts.metadata = std::move(*metadata);
    if (auto checkpoint = ImageEditorProjectContentCheckpoint::make(project, encodedData))
        parts.contentCheckpoint = std::move(*checkpoint);
    return parts;
}

namespace {

// `bitmaps` gives the baseline's bitmaps once the document is built, or
// nothing when the encoder keeps no record of them.
void recordBaseline(ImageEditorViewModel& viewModel, const ImageEditorProjectImageEncoder& imageEncoder,
                    const std::function<std::optional<ImageEditorProjectBaselineBitmaps>()>& bitmaps)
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
    ImageEditorProjectBaselineParts parts = makeBaselineParts(*project, *data);
    state.record(std::move(*data), std::move(parts.metadata), std::move(parts.contentCheckpoint), bitmaps());
}

} // namespace

void recordSavedBaseline(ImageEditorViewModel& viewModel)
{
    recordSavedBaseline(viewModel, ImageEditorProjectEncodedImageCache::sharedPNG());
}

void recordSavedBaseline(ImageEditorViewModel& viewModel, ImageEditorProjectEncodedImageCache& pngCache)
{
    // Opening a large image must not wait for its PNG: what the cache does
    // not hold is recorded pending and encoded in the background, and the
    // check compares such bitmaps by their pixels.
    ImageEditorProjectBaselineBitmapRecorder recorder(pngCache, viewModel.document.get());
    recordBaseline(viewModel, recorder.encoder(), [&] { return recorder.bitmaps(viewModel.document.get()); });
}

void recordSavedBaseline(ImageEditorViewModel& viewModel, const ImageEditorProjectImageEncoder& imageEncoder)
{
    recordBaseline(viewModel, imageEncoder, [] { return std::optional<ImageEditorProjectBaselineBitmaps>(); });
}

} // namespace nilt
