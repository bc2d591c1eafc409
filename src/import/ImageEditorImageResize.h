#pragma once

namespace nilt {

class ImageEditorViewModel;

// The whole image resampled to `width` × `height` (rounded, halves away from
// zero): every layer's frame, its masks, the guides, slices and hotspots
// scale with the canvas, as one undo step ("imageEditor.history.imageResize").
// A size outside 8...12000, equal to the current one, or one a slice or a
// layer cannot follow reports "imageEditor.status.resizeInvalid" and changes
// nothing. The selection, whose edge would no longer meet the pixels, is
// dropped. In a window that runs work in the background, on a canvas past a
// frame's pixels, what redraws pixels (masks) runs on a worker under
// "imageEditor.status.imageResizeRunning" and the step lands after.
void resizeImage(ImageEditorViewModel& viewModel, double width, double height);
// resizeImage with the target image size the view model holds.
void resizeImageToTargets(ImageEditorViewModel& viewModel);

} // namespace nilt
