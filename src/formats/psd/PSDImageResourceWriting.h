#pragma once

#include "document/ImageEditorDocument.h"
#include "document/vector/ImageEditorSavedPath.h"

#include <QByteArray>
#include <QSizeF>

#include <vector>

// The image resources a written PSD file carries: saved paths, the sRGB
// profile, and the names and display info of the alpha and spot channels.
// Pure; any thread.
namespace nilt::ImageEditorPSDCodec {

// The path resource blocks (2000 + i) of the first 100 saved paths, each
// fitted to the canvas; a path that fits to nothing leaves its ID free.
[[nodiscard]] QByteArray pathResources(const std::vector<ImageEditorSavedPath>& paths, QSizeF canvas);

// The section's content, without its own length.
[[nodiscard]] QByteArray imageResources(const ImageEditorDocument& document);

} // namespace nilt::ImageEditorPSDCodec
