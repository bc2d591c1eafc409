#pragma once

#include "document/vector/ImageEditorSavedPath.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// What the paths panel does with the document's saved paths. Selecting
// records nothing; the others are one undo step with their history entry.
// An id of no saved path reports "savedPathMissing" and changes nothing.
void selectSavedPath(ImageEditorViewModel& viewModel, const QUuid& id);
// Trimmed; an empty name is refused with its own status.
void renameSavedPath(ImageEditorViewModel& viewModel, const QUuid& id, const QString& name);
// Moves the path to `destination` and selects it; false (and no status)
// for a destination out of range or its own place.
bool reorderSavedPath(ImageEditorViewModel& viewModel, const QUuid& id, int destination, const QString& statusKey);
bool moveSavedPath(ImageEditorViewModel& viewModel, const QUuid& id, int destination);
void moveSavedPathUp(ImageEditorViewModel& viewModel, const QUuid& id);
void moveSavedPathDown(ImageEditorViewModel& viewModel, const QUuid& id);
void deleteSavedPath(ImageEditorViewModel& viewModel, const QUuid& id);
bool moveSavedPathToTop(ImageEditorViewModel& viewModel, const QUuid& id);
bool moveSavedPathToBottom(ImageEditorViewModel& viewModel, const QUuid& id);
// Shows or hides the path on the canvas: a view choice, so no undo step and
// no history entry; the selected path stays.
bool setSavedPathVisibility(ImageEditorViewModel& viewModel, const QUuid& id, bool visible);
// A hidden copy with a free copy name right after the source, selected.
std::optional<ImageEditorSavedPath> duplicateSavedPath(ImageEditorViewModel& viewModel, const QUuid& id);

[[nodiscard]] bool canMoveSelectedSavedPathUp(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canMoveSelectedSavedPathDown(const ImageEditorViewModel& viewModel);
// A selected path and room for one more.
[[nodiscard]] bool canDuplicateSelectedSavedPath(const ImageEditorViewModel& viewModel);

} // namespace nilt
