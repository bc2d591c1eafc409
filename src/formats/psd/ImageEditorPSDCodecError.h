#pragma once

#include "platform/EnumNames.h"

#include <QString>

namespace nilt {

// The errors of the whole PSD codec, reading and writing.
enum class ImageEditorPSDCodecError {
    invalidFile, // the bytes are not a readable PSD file
    unsupportedDocument, // a valid header the editor cannot open, or a document it cannot write
    unsupportedCompression, // channel data with an unknown compression code
    imageEncodingFailed, // writing could not capture an image
    nestingTooDeep, // groups nested deeper than a document may be
};

template <>
struct EnumNames<ImageEditorPSDCodecError> {
    static constexpr std::array<std::string_view, 5> names{
        "invalidFile", "unsupportedDocument", "unsupportedCompression", "imageEncodingFailed", "nestingTooDeep"};
};

// The localised text shown when an open or a save fails with the error.
QString errorDescription(ImageEditorPSDCodecError error);

// How a codec error leaves a read: the byte cursor and the readers under it
// unwind with this, and every public entry of the codec catches it and
// returns the error in a std::expected. It never leaves the codec.
struct PSDCodecFailure {
    ImageEditorPSDCodecError error = ImageEditorPSDCodecError::invalidFile;
};

} // namespace nilt
