#pragma once

#include "formats/psd/PSDExportLayer.h"

#include <QByteArray>

#include <vector>

namespace nilt::ImageEditorPSDCodec {

// The bytes of one layer record: its rectangle (file rows, top first), the
// channel table with the lengths of the already compressed channel data,
// blend key, opacity, flags, mask data, name and tagged blocks.
[[nodiscard]] QByteArray layerRecord(const PSDExportLayer& layer, const std::vector<QByteArray>& compressedChannels);

} // namespace nilt::ImageEditorPSDCodec
