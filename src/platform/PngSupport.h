#pragma once

// What the PNG reader and writer share: libpng's error, warning and memory
// handlers and the resolution written. Included only by the codec's own sources.

#include <png.h>

#include <cstdlib>
#include <cstring>

namespace nilt::PngCodec {

inline constexpr png_uint_32 pointsPerMeter = 2835; // 72 / 0.0254, rounded, as the other writers use

// Room for libpng's words on an error, handed to it as the error pointer.
struct ErrorText {
    char text[160] = {};
};

// libpng's error handler: keeps the message where an ErrorText was given,
// then jumps back to the caller's target.
[[noreturn]] inline void jumpOnError(png_structp png, png_const_charp message)
{
    if (auto* error = static_cast<ErrorText*>(png_get_error_ptr(png)); error && message) {
        std::strncpy(error->text, message, sizeof error->text - 1);
        error->text[sizeof error->text - 1] = '\0';
    }
    png_longjmp(png, 1);
}

inline void ignoreWarning(png_structp, png_const_charp) {}

// libpng's allocations (zlib's among them), each refusal remembered in the
// bool given as the memory pointer: libpng then reports an error whose
// words vary with where it ran short, and the file or image it was at is
// not thereby at fault.
inline png_voidp allocateNoting(png_structp png, png_alloc_size_t bytes)
{
    void* block = std::malloc(bytes);
    if (!block)
        *static_cast<bool*>(png_get_mem_ptr(png)) = true;
    return block;
}

inline void releaseNoted(png_structp, png_voidp block) { std::free(block); }

} // namespace nilt::PngCodec
