#pragma once

#include "editor/project/ImageEditorProjectBaselineBitmaps.h"
#include "editor/project/ImageEditorProjectDocumentFromEditor.h"
#include "formats/project/ImageEditorProjectContentCheckpoint.h"
#include "formats/project/ImageEditorProjectSaveMetadata.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace nilt {

class ImageEditorProjectPendingBaseline;
struct ImageEditorProjectSaveState;

// A baseline of `source` encoded through the shared PNG cache when first
// asked for; the copy goes once encoded.
[[nodiscard]] std::shared_ptr<const ImageEditorProjectPendingBaseline>
pendingProjectBaseline(ImageEditorProjectSource source);

// The metadata's shell digest (ImageEditorProjectSaveMetadata::shellDigest)
// of the record of `source`, made from its fields beside the layers alone,
// at no cost per layer; empty when they cannot be encoded. Any thread.
[[nodiscard]] QByteArray projectShellDigest(const ImageEditorProjectSource& source);

// The baseline parts of a project record whose encoding has the digest
// `dataDigest` (projectEncodingDigest): that digest, and the metadata and the
// checkpoint, each absent when it cannot be made. The checkpoint is made
// beside the digest, so that once they are stored together a full
// comparison needs no encoding.
struct ImageEditorProjectBaselineParts {
    QByteArray dataDigest;
    std::optional<ImageEditorProjectSaveMetadata> metadata;
    std::optional<ImageEditorProjectContentCheckpoint> contentCheckpoint;
};
[[nodiscard]] ImageEditorProjectBaselineParts makeBaselineParts(const ImageEditorProjectDocument& project,
                                                                QByteArray dataDigest);

// Records the baseline of `source` into `state` (see recordSavedBaseline);
// `bitmaps` gives its bitmaps once the document is built, or nothing when
// the encoder keeps no record of them. With `lent`, `source` is a copy whose
// bitmaps it lent, and `serials` name the records the copy was made of
// (ImageEditorProjectLayerKeys::later). Reads `source` only, freezing its
// records; any thread.
void recordProjectBaseline(ImageEditorProjectSaveState& state, const ImageEditorProjectSource& source,
                           const ImageEditorProjectImageEncoder& imageEncoder,
                           const std::function<std::optional<ImageEditorProjectBaselineBitmaps>()>& bitmaps,
                           const ImageEditorProjectLentBitmaps* lent = nullptr,
                           std::vector<std::uint64_t> serials = {});

} // namespace nilt
