#pragma once

#include "document/vector/ImageEditorSavedPath.h"

#include <QByteArray>
#include <QSizeF>

#include <optional>

namespace nilt {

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

} // namespace nilt
