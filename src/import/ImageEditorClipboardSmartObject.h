#pragma once

class QMimeData;

namespace nilt {

class ImageEditorViewModel;

// The clipboard's image as a new embedded smart object, fitted into the
// canvas (never enlarged) on top of the stack, in one undo step. Smart
// objects embed an image: a clipboard holding only copied layers (their
// archive) fails with "imageEditor.status.pasteSmartObjectNeedsImage" and
// changes nothing.
bool pasteClipboardAsSmartObject(ImageEditorViewModel& viewModel, const QMimeData* mimeData);

} // namespace nilt
