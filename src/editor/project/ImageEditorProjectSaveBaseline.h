#pragma once

#include "formats/project/ImageEditorProjectContentCheckpoint.h"
#include "formats/project/ImageEditorProjectDocumentWriting.h"
#include "formats/project/ImageEditorProjectSaveMetadata.h"

#include <optional>

namespace nilt {

class ImageEditorProjectEncodedImageCache;
class ImageEditorViewModel;

// Makes the current editor state the saved baseline against which unsaved
// changes are judged: the encoded project bytes, with the save metadata and
// the content checkpoint beside them when they can be made. When the
// document cannot be built or encoded the empty save state is stored, so
// that every later check answers "changed". Nothing is reported. Encoded
// through a cache (the shared PNG cache by default), the baseline also
// keeps its bitmaps, so that the unsaved-changes check through the same
// cache compares pixels where it would otherwise encode them. Through a
// cache, bitmaps it does not hold yet are not encoded here: the baseline
// keeps pending payloads for them (see pendingPayload), so its bytes are for
// comparing only, never for writing.
void recordSavedBaseline(ImageEditorViewModel& viewModel);
void recordSavedBaseline(ImageEditorViewModel& viewModel, ImageEditorProjectEncodedImageCache& pngCache);
void recordSavedBaseline(ImageEditorViewModel& viewModel, const ImageEditorProjectImageEncoder& imageEncoder);

// The baseline parts of a project record that was built and encoded to
// `encodedData`: the metadata and the checkpoint, each absent when it cannot
// be made. The checkpoint keeps a shared copy of the bytes, so that once
// they are stored beside it a full comparison needs no encoding.
struct ImageEditorProjectBaselineParts {
    std::optional<ImageEditorProjectSaveMetadata> metadata;
    std::optional<ImageEditorProjectContentCheckpoint> contentCheckpoint;
};
[[nodiscard]] ImageEditorProjectBaselineParts makeBaselineParts(const ImageEditorProjectDocument& project,
                                                                const QByteArray& encodedData);

} // namespace nilt
