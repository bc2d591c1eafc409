#pragma once

#include <QtGlobal>

#include <optional>
#include <utility>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// Moving the path selection of the selected path layer without a pointer.
// Nothing here changes the document or records history.

// Every (subpath, anchor) pair of the path, subpath by subpath.
using ImageEditorPathAnchorList = std::vector<std::pair<qsizetype, qsizetype>>;

// The place of the selected anchor in `list`; nothing without a selected
// anchor or when the selection matches no pair.
[[nodiscard]] std::optional<qsizetype> selectedPathAnchorListPosition(const ImageEditorViewModel& viewModel,
                                                                      const ImageEditorPathAnchorList& list);
// The next or previous anchor over all subpaths, wrapping round; without a
// selection the first (next) or the last (previous).
void selectNextPathAnchor(ImageEditorViewModel& viewModel);
void selectPreviousPathAnchor(ImageEditorViewModel& viewModel);

// One selected path layer with more than one subpath.
[[nodiscard]] bool canCyclePathSubpaths(const ImageEditorViewModel& viewModel);
void selectNextPathSubpath(ImageEditorViewModel& viewModel);
void selectPreviousPathSubpath(ImageEditorViewModel& viewModel);
// The subpath `offset` places on, wrapping round, with its first anchor.
void selectPathSubpathByOffset(ImageEditorViewModel& viewModel, int offset);

} // namespace nilt
