#pragma once

#include "platform/EnumNames.h"

#include <optional>

namespace nilt {

// The compression of one block of PSD channel data; the underlying value is
// the code stored in the file.
enum class ImageEditorPSDCompression {
    raw = 0,
    rle = 1,
    zip = 2,
    zipPrediction = 3,
};

template <>
struct EnumNames<ImageEditorPSDCompression> {
    static constexpr std::array<std::string_view, 4> names{"raw", "rle", "zip", "zipPrediction"};
    static constexpr std::string_view titlePrefix = "imageEditor.psd.compatibility.compression.";
};

// Codes 0 to 3; any other code is an unsupported compression.
inline std::optional<ImageEditorPSDCompression> psdCompressionFromCode(qint64 code)
{
    if (code < 0 || code > 3)
        return std::nullopt;
    return static_cast<ImageEditorPSDCompression>(code);
}

} // namespace nilt
