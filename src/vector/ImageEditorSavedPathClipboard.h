#pragma once

#include "document/vector/ImageEditorSavedPath.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <optional>

class QClipboard;
class QMimeData;

namespace nilt {

class ImageEditorViewModel;

// The private clipboard form of one saved path: {"formatVersion": 1,
// "path": <saved path>} as JSON, under one type of its own.
inline constexpr char savedPathClipboardType[] = "trelm.nilt.saved-path";

struct ImageEditorSavedPathClipboardPayload {
    int formatVersion = 1;
    ImageEditorSavedPath path;
};

// What a pasted payload may hold at most; the clipboard is anyone's to write.
inline constexpr qsizetype savedPathClipboardMaximumBytes = 8 * 1024 * 1024;
inline constexpr qsizetype savedPathClipboardMaximumSubpaths = 4096;
inline constexpr qsizetype savedPathClipboardMaximumAnchors = 65536;

[[nodiscard]] QByteArray savedPathClipboardBytes(const ImageEditorSavedPath& path);
// The payload as read, when it is version 1 with finite coordinates, within
// the bounds above, and its path keeps something after fitting a canvas of
// `canvasSize`; nothing otherwise.
[[nodiscard]] std::optional<ImageEditorSavedPathClipboardPayload> parseSavedPathClipboardBytes(const QByteArray& bytes,
                                                                                                QSizeF canvasSize);
[[nodiscard]] std::optional<ImageEditorSavedPathClipboardPayload>
readSavedPathPasteboard(const ImageEditorViewModel& viewModel, const QMimeData* mimeData);
[[nodiscard]] bool hasSavedPathOnClipboard(const QClipboard* clipboard = nullptr);

// The naming of new, duplicated and pasted saved paths.
[[nodiscard]] QString defaultSavedPathName(const ImageEditorViewModel& viewModel);
[[nodiscard]] QString uniqueSavedPathCopyName(const ImageEditorViewModel& viewModel, const QString& base);

// Copy and paste through the clipboard (the application's own when none is
// given). Paste appends a hidden copy with a fresh id and a free name.
bool copySavedPath(ImageEditorViewModel& viewModel, const QUuid& id, QClipboard* clipboard = nullptr);
std::optional<ImageEditorSavedPath> pasteSavedPath(ImageEditorViewModel& viewModel, QClipboard* clipboard = nullptr);

} // namespace nilt
