#pragma once

#include "document/ImageEditorSelection.h"

#include <QString>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// The Select menu's modify and transform commands. Each runs one mask
// operation on the whole selection at the canvas size and commits the
// result as one undo step with its own history entry and status; a result
// equal to the selection only sets a status. Amounts come from the caller
// or, when none is given, from the options bar's `selectionModifyAmount`.

// The largest amount of Smooth; every other modify command goes to 64.
inline constexpr int smoothSelectionMaximumAmount = 16;
inline constexpr int selectionModifyMaximumAmount = 64;
// The largest nudge of the Select menu's Move commands.
inline constexpr int selectionNudgeMaximumDistance = 512;

// The selection a modify or transform command starts from; nothing (with
// the noSelection or selectionEmpty status) when there is none to work on.
[[nodiscard]] std::optional<ImageEditorSelection> selectionForModification(ImageEditorViewModel& viewModel);
// The amount in 1...maximum: the given one, else the options bar's rounded;
// 0 and below count as 1.
[[nodiscard]] int resolvedModifyAmount(const ImageEditorViewModel& viewModel, std::optional<qint64> amount,
                                       int maximum);

void expandSelection(ImageEditorViewModel& viewModel, std::optional<qint64> amount = {});
void contractSelection(ImageEditorViewModel& viewModel, std::optional<qint64> amount = {});
void expandOrContractSelection(ImageEditorViewModel& viewModel, bool expand, std::optional<qint64> amount = {});
void featherSelection(ImageEditorViewModel& viewModel, std::optional<qint64> amount = {});
void borderSelection(ImageEditorViewModel& viewModel, std::optional<qint64> amount = {});
void smoothSelection(ImageEditorViewModel& viewModel, std::optional<qint64> amount = {});
void removeSelectionSpeckles(ImageEditorViewModel& viewModel, std::optional<qint64> amount = {});
void fillSelectionHoles(ImageEditorViewModel& viewModel);

// Moves the outline by whole canvas pixels (x right, y down). A non-finite
// offset does nothing at all; a move that leaves nothing on the canvas
// removes the selection with an undo step.
void moveSelection(ImageEditorViewModel& viewModel, double dx, double dy);
// The marquee's move drag: a drag that ends where it began does nothing.
void moveSelectionByDrag(ImageEditorViewModel& viewModel, double dx, double dy);
// The nudge distance: `selectionModifyAmount` rounded, in 1...512.
[[nodiscard]] int selectionNudgeDistance(const ImageEditorViewModel& viewModel);
void moveSelectionLeft(ImageEditorViewModel& viewModel);
void moveSelectionRight(ImageEditorViewModel& viewModel);
// Up the screen: y decreasing.
void moveSelectionUp(ImageEditorViewModel& viewModel);
void moveSelectionDown(ImageEditorViewModel& viewModel);

void centerSelection(ImageEditorViewModel& viewModel, bool horizontal, bool vertical);
void centerSelectionHorizontally(ImageEditorViewModel& viewModel);
void centerSelectionVertically(ImageEditorViewModel& viewModel);
void centerSelectionOnCanvas(ImageEditorViewModel& viewModel);
// Mirrored within its own bounding box.
void flipSelection(ImageEditorViewModel& viewModel, bool horizontal);
void flipSelectionHorizontally(ImageEditorViewModel& viewModel);
void flipSelectionVertically(ImageEditorViewModel& viewModel);
// Quarter turns clockwise (negative: counter-clockwise), keeping the
// bounding box's top-left corner.
void rotateSelection(ImageEditorViewModel& viewModel, qint64 quarterTurns);
void rotateSelectionClockwise(ImageEditorViewModel& viewModel);
void rotateSelectionCounterclockwise(ImageEditorViewModel& viewModel);
void rotateSelection180(ImageEditorViewModel& viewModel);
void scaleSelection(ImageEditorViewModel& viewModel, const QString& historyKey, const QString& statusKey,
                    double factor);
void scaleSelectionUp(ImageEditorViewModel& viewModel);
void scaleSelectionDown(ImageEditorViewModel& viewModel);
void fitSelectionToCanvas(ImageEditorViewModel& viewModel);

} // namespace nilt
