#pragma once

#include "platform/ImageFileFormat.h"

#include <QString>

#include <optional>

namespace nilt {

// Why an image could not be decoded or encoded. The description is English
// text naming the format and the problem; callers that show it to the user
// put it inside a localised message of their own.
struct ImageCodecError {
    enum class Kind {
        unrecognizedFormat, // the bytes are none of the known formats
        unsupportedFormat, // known, but this system has no reader or writer for it, or not for this kind of image
        unreadableFile, // the file could not be opened or read
        tooLarge, // the dimensions exceed the image limits
        malformed, // truncated, corrupt or otherwise undecodable
        encodingFailed, // the writer refused the image
        outOfMemory, // the system refused memory the decode or encode needed
    };

    Kind kind = Kind::malformed;
    std::optional<ImageFileFormat> format;
    QString description;

    static ImageCodecError unrecognized();
    static ImageCodecError unsupported(ImageFileFormat format, bool writing);
    // A valid file of a kind (a depth, a colour model) the reader does not
    // take, `what` naming it.
    static ImageCodecError unsupportedKind(ImageFileFormat format, const QString& what);
    static ImageCodecError unreadable(const QString& path, const QString& reason);
    static ImageCodecError tooLarge(ImageFileFormat format, qint64 width, qint64 height);
    static ImageCodecError malformed(ImageFileFormat format, const QString& problem);
    static ImageCodecError encodingFailed(ImageFileFormat format, const QString& problem);
    static ImageCodecError outOfMemory(ImageFileFormat format);

    friend bool operator==(const ImageCodecError&, const ImageCodecError&) = default;
};

} // namespace nilt
