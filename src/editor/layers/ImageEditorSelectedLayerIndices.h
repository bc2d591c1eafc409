#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// The positions of the view model's selected layers, bottom first (ids that
// name no layer left out): read by the first question after a write and
// shared by the questions until the next. A menu's opening asks a hundred
// rows about the selection, and the window's refresh after a selection
// change asks again from each panel; at thousands of selected layers each
// of those readings was a walk of the stack of its own.
[[nodiscard]] std::shared_ptr<const std::vector<std::size_t>>
keptSelectedLayerIndices(const ImageEditorViewModel& viewModel);
// The positions of the layers a command for "the selected layers, else the
// active one" acts on: the kept selection's above, or the active layer's
// when nothing is selected.
[[nodiscard]] std::shared_ptr<const std::vector<std::size_t>>
keptTargetLayerIndices(const ImageEditorViewModel& viewModel);
// Readings of the selection the answers above were made with, in the process.
[[nodiscard]] std::int64_t selectedLayerIndexReadings();

} // namespace nilt
