#pragma once

#include "document/vector/ImageEditorSavedPathClipboardFormat.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <cstddef>
#include <optional>

class QClipboard;
class QMimeData;

namespace nilt {

class ImageEditorViewModel;

[[nodiscard]] std::optional<ImageEditorSavedPathClipboardPayload>
readSavedPathPasteboard(const ImageEditorViewModel& viewModel, const QMimeData* mimeData);
[[nodiscard]] bool hasSavedPathOnClipboard(const QClipboard* clipboard = nullptr);

// The naming of new, duplicated and pasted saved paths.
[[nodiscard]] QString defaultSavedPathName(const ImageEditorViewModel& viewModel);
[[nodiscard]] QString uniqueSavedPathCopyName(const ImageEditorViewModel& viewModel, const QString& base);

// Puts `path` into the saved paths at `position` (at the end without one),
// selects it and commits: the history entry `historyKey`, the status
// `statusKey` with the path's name.
void insertSavedPath(ImageEditorViewModel& viewModel, const ImageEditorSavedPath& path,
                     std::optional<std::size_t> position, const QString& historyKey, const QString& statusKey);

// Copy and paste through the clipboard (the application's own when none is
// given). Paste appends a hidden copy with a fresh id and a free name.
bool copySavedPath(ImageEditorViewModel& viewModel, const QUuid& id, QClipboard* clipboard = nullptr);
std::optional<ImageEditorSavedPath> pasteSavedPath(ImageEditorViewModel& viewModel, QClipboard* clipboard = nullptr);

} // namespace nilt
