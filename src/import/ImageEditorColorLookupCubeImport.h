#pragma once

#include "document/ImageEditorColorLookupCube.h"

#include <QString>

#include <expected>

namespace nilt {

class ImageEditorViewModel;

// Importing a `.cube` colour lookup table into the pending adjustment
// controls. Reading touches no editor state, so it may run on a worker
// thread; finishing runs on the main thread.

// The file at `path` (regular files only, at most the parser's text limit),
// read as UTF-8 and parsed with the file's base name as the default name.
// The error is a display text.
[[nodiscard]] std::expected<ImageEditorColorLookupCube, QString> readColorLookupCube(const QString& path);

// A table makes colour lookup the chosen adjustment with the imported table
// as its custom cube and reports "colorLookupCubeImported"; an error leaves
// the controls alone and reports "colorLookupCubeImportFailed". No history.
bool finishColorLookupCubeImport(ImageEditorViewModel& viewModel,
                                 const std::expected<ImageEditorColorLookupCube, QString>& result);

} // namespace nilt
