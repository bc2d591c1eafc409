#pragma once

namespace nilt {

class ImageEditorViewModel;

// The whole image resampled to `width` × `height` (rounded, halves away from
// zero): every layer's frame, its masks, the guides, slices and hotspots
// scale with the canvas, as one undo step ("imageEditor.history.imageResize").
// A size outside 8...12000, equal to the current one, or one a slice or a
// layer cannot follow reports "imageEditor.status.resizeInvalid" and changes
// nothing. The selection, whose edge would no longer meet the pixels, is
// dropped.
void resizeImage(ImageEditorViewModel& viewModel, double width, double height);
// resizeImage with the target image size the view model holds.
void resizeImageToTargets(ImageEditorViewModel& viewModel);

} // namespace nilt
