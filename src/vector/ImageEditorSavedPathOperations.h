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

// The working path is the selected layer's path, when it is a path shape:
// its subpaths on the canvas with the shape's closed flag, sanitized for the
// canvas. Nothing for any other layer or when nothing usable is left.
[[nodiscard]] std::optional<ImageEditorSavedPath>
workingPathAsSavedPath(const ImageEditorViewModel& viewModel, const QUuid& id, const QString& name, bool isVisible);
[[nodiscard]] bool canCaptureWorkingPath(const ImageEditorViewModel& viewModel);
// A working path and room for one more saved path.
[[nodiscard]] bool canCreateSavedPath(const ImageEditorViewModel& viewModel);
// Trimmed and cut to 80 characters; nothing when absent or blank.
[[nodiscard]] std::optional<QString> normalizedSavedPathName(const std::optional<QString>& name);
[[nodiscard]] std::optional<ImageEditorSavedPath> selectedSavedPath(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::optional<qsizetype> selectedSavedPathIndex(const ImageEditorViewModel& viewModel);

// Saves the working path as a new hidden saved path at the end of the list,
// named `name` or the first free default name, and selects it.
std::optional<ImageEditorSavedPath> createSavedPath(ImageEditorViewModel& viewModel,
                                                    const std::optional<QString>& name = std::nullopt);
// Replaces a saved path's subpaths and closed flag by the working path,
// keeping its id, name and visibility. True without a step when nothing
// would change.
bool updateSavedPath(ImageEditorViewModel& viewModel, const QUuid& id);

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
