#pragma once

#include <QUuid>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// A saved path made a selection (combined by the options bar's mode), or
// painted into the selected pixel layer itself with the foreground colour.
// Each refuses with its own status and changes nothing then.
bool selectionFromSavedPath(ImageEditorViewModel& viewModel, const QUuid& id);
bool fillSavedPath(ImageEditorViewModel& viewModel, const QUuid& id);
bool strokeSavedPath(ImageEditorViewModel& viewModel, const QUuid& id);

// The one selected pixel layer whose pixels may change.
[[nodiscard]] std::optional<qsizetype> savedPathRenderTargetIndex(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canMakeSelectionFromSelectedSavedPath(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canFillSelectedSavedPath(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canStrokeSelectedSavedPath(const ImageEditorViewModel& viewModel);

} // namespace nilt
