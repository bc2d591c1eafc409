#pragma once

#include <cstdint>

namespace nilt::ImageEditorProjectEncoding {

// The bytes of text every encoding has written in this process, kept or
// hashed, payloads' Base64 included: how much of a record a question
// encoded, for tests and benchmarks that count it rather than time it.
[[nodiscard]] std::int64_t textBytesWritten();

} // namespace nilt::ImageEditorProjectEncoding
