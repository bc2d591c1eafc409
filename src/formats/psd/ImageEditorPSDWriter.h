#pragma once

#include "document/ImageEditorDocument.h"
#include "formats/psd/ImageEditorPSDCodecError.h"

#include <QByteArray>

#include <expected>

namespace nilt::ImageEditorPSDCodec {

// The document as a PSD file (version 1, RGB, 8 bits): layer records from
// the bottom up with their pixels as the editor renders them, groups,
// masks, vector masks, text, alpha and spot channels, saved paths and the
// composite with its transparency. The whole file or an error, never part
// of one: unsupportedDocument for a canvas outside 1...30,000 pixels a side
// or too many records, imageEncodingFailed when pixels cannot be captured.
// Channels are compressed in parallel; the document is only read.
[[nodiscard]] std::expected<QByteArray, ImageEditorPSDCodecError> write(const ImageEditorDocument& document);

} // namespace nilt::ImageEditorPSDCodec
