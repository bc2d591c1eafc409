#pragma once

#include "formats/project/ImageEditorProjectDocumentWriting.h"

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
// comparing only, never for writing. The baseline it replaces goes as
// letGoOfSavedBaseline says.
void recordSavedBaseline(ImageEditorViewModel& viewModel);
void recordSavedBaseline(ImageEditorViewModel& viewModel, ImageEditorProjectEncodedImageCache& pngCache);
void recordSavedBaseline(ImageEditorViewModel& viewModel, const ImageEditorProjectImageEncoder& imageEncoder);

// Gives up the window's saved baseline for the one about to be recorded
// over a new document: what it kept (a pending baseline's copy of the
// document it replaced, the bitmaps it shared, their payloads) is freed on
// the letting-go thread, as that document is, for it may be the last to
// hold a layer's pixels as they were saved or opened.
void letGoOfSavedBaseline(ImageEditorViewModel& viewModel);

// The same baseline as the first form, taken now but encoded only when
// first asked for (by the unsaved-changes check, mostly on a worker): a
// document just opened shows without waiting for its whole record.
void recordSavedBaselineLater(ImageEditorViewModel& viewModel);

} // namespace nilt
