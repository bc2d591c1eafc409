#pragma once

#include "platform/ImageCodecError.h"
#include "platform/ImageFileFormat.h"
#include "platform/PlatformImage.h"

#include <QByteArray>

#include <expected>
#include <optional>
#include <vector>

namespace nilt {

// The lossy quality an encoder is given: 0.1...1, NaN as 0.1.
double clampedExportQuality(double quality);

// The image redrawn at (size × scale) pixels (each side at least 1, then
// rounded half away from zero), optionally over opaque white first, and
// encoded as `format` in sRGB with the clamped quality. Nothing when the
// size is unusable or the encoder fails; never an empty file.
std::optional<QByteArray> encodedRasterData(const PlatformImage& image, ImageFileFormat format, bool fillsWhiteFirst,
                                            double scale, double quality);
// The same, with why there is nothing: a canvas or an encode the system
// refused memory for is of the codec's out-of-memory kind, for a caller
// that tells a shortage from an image the format cannot hold.
std::expected<QByteArray, ImageCodecError> encodedRasterDataOrWhyNot(const PlatformImage& image, ImageFileFormat format,
                                                                     bool fillsWhiteFirst, double scale,
                                                                     double quality);

// A PDF with one page per image, the page the image's size in points and
// the image filling it. Every page must be as large as the first, and the
// first larger than zero. The pixels are kept exactly: colour and alpha are
// stored zlib-compressed, never re-encoded lossily. A page of the size with
// no bitmap (a render refused memory) and memory refused for a page's
// planes are thrown (std::bad_alloc), never a file of empty pages.
std::optional<QByteArray> multipagePDFData(const std::vector<PlatformImage>& pages);

} // namespace nilt
