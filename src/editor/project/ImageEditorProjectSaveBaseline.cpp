/*
 * Replaces the save state held in the view model's documentLevel with one taken from its present
 * contents, either recorded at once or left pending. Each path first hands the old state over to
 * be let go of, then fills the fresh one from a projectSource copy. The recording overloads differ
 * in where image bytes come from: a PNG cache through a recorder, or the caller's own encoder.
 */
#include "editor/project/ImageEditorProjectSaveBaseline.h"

#include "document/ImageEditorHistoryLettingGo.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/project/ImageEditorProjectBaselineBitmaps.h"
#include "editor/project/ImageEditorProjectBaselineRecording.h"
#include "editor/project/ImageEditorProjectDocumentFromEditor.h"
#include "editor/project/ImageEditorProjectEncodedImageCache.h"
#include "editor/project/ImageEditorProjectSaveState.h"

#include <utility>

namespace nilt {

namespace {

void recordBaseline(ImageEditorViewModel& viewModel, const ImageEditorProjectImageEncoder& imageEncoder,
                    const std::function<std::optional<ImageEditorProjectBaselineBitmaps>()>& bitmaps)
{
    // Must come first: run after the recording, it would throw the new baseline away.
    letGoOfSavedBaseline(viewModel);
    recordProjectBaseline(viewModel.documentLevel.projectSaveState, projectSource(viewModel), imageEncoder, bitmaps);
}

} // namespace

void letGoOfSavedBaseline(ImageEditorViewModel& viewModel)
{
    // The exchange leaves a default state in place, so a second call in a row hands over only an
    // empty one.
    ImageEditorHistoryLettingGo::laterWhole(
        std::exchange(viewModel.documentLevel.projectSaveState, ImageEditorProjectSaveState()));
}

void recordSavedBaselineLater(ImageEditorViewModel& viewModel)
{
    letGoOfSavedBaseline(viewModel);
    ImageEditorProjectSaveState& state = viewModel.documentLevel.projectSaveState;
    // Only `pending` is set; the other fields keep their defaults.
    state.pending = pendingProjectBaseline(projectSource(viewModel));
}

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
    // The callback holds the local recorder by reference, so it must not be called after this
    // function returns.
    recordBaseline(viewModel, recorder.encoder(), [&] {
        return recorder.bitmaps(viewModel.document.get(),
                                ImageEditorProjectBaselineBitmapRecorder::DigestsTaken::onPool);
    });
}

void recordSavedBaseline(ImageEditorViewModel& viewModel, const ImageEditorProjectImageEncoder& imageEncoder)
{
    // With no recorder here, the callback answers an empty optional.
    recordBaseline(viewModel, imageEncoder, [] { return std::optional<ImageEditorProjectBaselineBitmaps>(); });
}

} // namespace nilt
