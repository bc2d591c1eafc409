#pragma once

// What the PNG reader and writer share: libpng's error and warning handlers
// and the resolution written. Included only by the codec's own sources.

#include <png.h>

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

} // namespace nilt::PngCodec
