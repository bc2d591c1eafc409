#pragma once

#include "editor/ImageEditorLiveGestures.h"

namespace nilt {

class ImageEditorViewModel;

// The end of a move of selected pixels as the undo machinery drives it; the
// move's start and steps arrive with the selection tools.

// Keeps a move that changed something as one undo step and history entry,
// recorded against the document the move started from; a move that changed
// nothing puts that document back and records nothing.
void commitPixelSelectionMove(ImageEditorViewModel& viewModel);
// Puts the document the move started from back. False when no move is open.
bool cancelPixelSelectionMove(ImageEditorViewModel& viewModel);
// Forgets the move, the document as it stands.
void discardPixelSelectionMove(ImageEditorViewModel& viewModel);
[[nodiscard]] bool isPixelSelectionMoveOpen(const ImageEditorViewModel& viewModel);

// The move as it registers itself when it begins.
inline constexpr ImageEditorLiveGesture pixelSelectionMoveGesture{
    .finish = commitPixelSelectionMove,
    .discard = discardPixelSelectionMove,
    .cancel = cancelPixelSelectionMove,
    .isOpen = isPixelSelectionMoveOpen,
};

} // namespace nilt
