#pragma once

#include <QImage>

#include <optional>

namespace nilt {

// A Gaussian blur of standard deviation `sigma` pixels over a premultiplied
// RGBA bitmap, of the same size: the edges repeat outwards (clamped to the
// extent) and the result is cropped back to the input. A sigma that is not
// above 0 (or not a number) returns the input in the working format; a sigma
// beyond the image's diagonal is taken as the diagonal, where the result is
// already all but flat. Small sigmas use the exact sampled kernel; larger
// ones the usual three box passes, whose cost does not grow with sigma.
// Nothing when the input has no bitmap or no bitmap can be made.
std::optional<QImage> gaussianBlurred(const QImage& image, double sigma);

// The inner loops the blur runs: the widest the processor has (AVX2, else
// SSE4.1, where it has them), at most the SSE4.1 ones (as a processor with
// SSE4.1 and no AVX2 runs), or the portable ones of processors without
// either. All give the same bytes; choosing is for tests that hold them to
// that.
enum class GaussianBlurLoops { widest, sse41, portable };

std::optional<QImage> gaussianBlurred(const QImage& image, double sigma, GaussianBlurLoops loops);

// How far, in pixels along a row or a column, a pixel of gaussianBlurred at
// `sigma` (already at most the diagonal) reads from: a pixel further than
// that from every pixel of an area changes none of it, so an area blurred
// with that much of its surroundings (or the image's edge) around it comes
// out as in the whole image. 0 for a sigma not above 0.
int gaussianBlurReach(double sigma);

} // namespace nilt
