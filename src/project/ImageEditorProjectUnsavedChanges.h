#pragma once

#include "formats/project/ImageEditorProjectDocumentWriting.h"

#include <functional>
#include <optional>

namespace nilt {

class ImageEditorProjectEncodedImageCache;
class ImageEditorViewModel;

// Whether the editor state differs from its saved baseline, by content: a
// document edited and then brought back to the baseline is unchanged. Any
// failure on the way answers true, so a document is never taken for saved
// when the comparison cannot be made. The light fields and the selections,
// channels and comps are compared first without encoding any bitmap; only
// when they agree are the bitmaps looked at.
//
// The window asks after every burst of edits, so the plain form encodes no
// bitmap that the baseline or the shared PNG cache can answer for: a bitmap
// seen before gives its cached bytes, one with the pixels of the baseline's
// bitmap gives that bitmap's bytes, and one that provably encodes apart
// from the baseline's bitmap in its place makes the answer "changed"
// without being encoded. Only what none of these decides is encoded.
[[nodiscard]] bool hasUnsavedChanges(const ImageEditorViewModel& viewModel);
// The same through another cache, whose encoder must write PNG as the
// shared one does; it decides with the baseline's bitmaps only when the
// baseline was recorded through this cache.
[[nodiscard]] bool hasUnsavedChanges(const ImageEditorViewModel& viewModel,
                                     ImageEditorProjectEncodedImageCache& pngCache);
// The check with every bitmap turned into bytes by `imageEncoder`, apart
// from those whose payload the baseline left pending: they get that
// payload wherever encoding would give their bytes.
[[nodiscard]] bool hasUnsavedChanges(const ImageEditorViewModel& viewModel,
                                     const ImageEditorProjectImageEncoder& imageEncoder);

// The plain form's question about the state as it is now, answered when
// called, on any thread: it holds copies of the state and of the baseline
// (cheap, the images are shared), so the window may go on meanwhile. The
// check of a large document takes far longer than a frame. Its large
// bitmaps are lent rather than shared, so that a stroke begun meanwhile
// writes its layer in place, even one landing while the check reads that
// bitmap (the reading stops within a row or a band): a check that a write
// took one back from answers nothing, and is to be asked again about the
// state as it is then.
[[nodiscard]] std::function<std::optional<bool>()> unsavedChangesCheck(const ImageEditorViewModel& viewModel);
// The same through another cache, which must outlive the check; with a
// plain encoder, one that cannot stop, a write landing while a bitmap is
// encoded copies it.
[[nodiscard]] std::function<std::optional<bool>()> unsavedChangesCheck(const ImageEditorViewModel& viewModel,
                                                                       ImageEditorProjectEncodedImageCache& pngCache);

} // namespace nilt
