/*
 * Builds the error values that the codecs return, pairing a kind that callers can branch on with a
 * finished English sentence. The functions share no state and log or throw nothing themselves; the
 * caller wraps the result in std::unexpected or an optional. The format stays empty where none has
 * been established.
 */
#include "platform/ImageCodecError.h"

#include "platform/ImageLimits.h"

namespace nilt {

ImageCodecError ImageCodecError::unrecognized()
{
    return {Kind::unrecognizedFormat, std::nullopt,
            QStringLiteral("The data is not a PNG, JPEG, TIFF, WebP or HEIC image.")};
}

ImageCodecError ImageCodecError::unsupported(ImageFileFormat format, bool writing)
{
    return {Kind::unsupportedFormat, format,
            QStringLiteral("This system has no %1 %2.")
                .arg(displayName(format), writing ? QStringLiteral("writer") : QStringLiteral("reader"))};
}

ImageCodecError ImageCodecError::unsupportedKind(ImageFileFormat format, const QString& what)
{
    // Shares its kind with unsupported(), so only the description tells a missing reader from an
    // image the reader does not take.
    return {Kind::unsupportedFormat, format,
            QStringLiteral("The %1 image is of a kind this system does not read: %2.").arg(displayName(format), what)};
}

ImageCodecError ImageCodecError::unreadable(const QString& path, const QString& reason)
{
    // Both texts go in with one arg() call, which replaces in a single pass. A path such as
    // "a%2.png" therefore stays as it is instead of receiving the reason.
    return {Kind::unreadableFile, std::nullopt,
            QStringLiteral("The file \u201c%1\u201d cannot be read: %2.").arg(path, reason)};
}

ImageCodecError ImageCodecError::tooLarge(ImageFileFormat format, qint64 width, qint64 height)
{
    // Each arg() fills the lowest marker left, so the calls must keep the order %1 to %5.
    return {Kind::tooLarge, format,
            QStringLiteral("The %1 image is %2 x %3 pixels, beyond the limit of %4 pixels a side "
                           "and %5 pixels in all.")
                .arg(displayName(format))
                .arg(width)
                .arg(height)
                .arg(ImageLimits::maximumSide)
                .arg(ImageLimits::maximumPixelCount)};
}

ImageCodecError ImageCodecError::malformed(ImageFileFormat format, const QString& problem)
{
    // The problem follows a colon and gets a full stop after it, so it reads best as a clause
    // without its own.
    return {Kind::malformed, format,
            QStringLiteral("The %1 image cannot be decoded: %2.").arg(displayName(format), problem)};
}

ImageCodecError ImageCodecError::encodingFailed(ImageFileFormat format, const QString& problem)
{
    return {Kind::encodingFailed, format,
            QStringLiteral("The %1 image cannot be encoded: %2.").arg(displayName(format), problem)};
}

// Made where memory has just been refused: the text is a literal, which
// allocates nothing.
ImageCodecError ImageCodecError::outOfMemory(ImageFileFormat format)
{
    return {Kind::outOfMemory, format, QStringLiteral("There was not enough memory for the image.")};
}

} // namespace nilt
