#pragma once

namespace nilt {

class ImageEditorViewModel;

// The live slider edits of layer opacity, blend-if and mask properties, as
// far as the undo machinery drives them: the sliders that open them arrive
// with the layers panel.

// True while an opacity, blend-if or mask-property transaction is open.
[[nodiscard]] bool isLayerPropertyTransactionActive(const ImageEditorViewModel& viewModel);
// Ends the open transactions (opacity, blend-if, mask property, in that
// order): one that changed its layers keeps its step and gets its history
// entry; one that did not drops its step and gives back the redo history it
// parked.
void finishLayerPropertyTransactions(ImageEditorViewModel& viewModel);
// Closes every transaction and empties its parked redo history without
// touching the document or the stacks.
void resetLayerPropertyTransactions(ImageEditorViewModel& viewModel);
// Undo or redo during a slider edit: puts the document of the edit's step
// back and ends the edit, which then finds no change. False when no edit is
// open.
bool rollBackLayerPropertyTransaction(ImageEditorViewModel& viewModel);

} // namespace nilt
