#pragma once

#include "formats/psd/ImageEditorPSDCompatibilityReport.h"
#include "platform/PlatformImage.h"

#include <QByteArrayView>
#include <QString>

#include <expected>
#include <optional>

// Reading PSD files, as far as opening one flattened needs: the header
// figures of its compatibility report and its composite image. Every size
// and length comes from the file and is checked against what remains and
// against the image limits before it is used. Pure; any thread.
namespace nilt::ImageEditorPSDCodec {

// The file's compatibility report (scanCompatibility); nothing when the
// bytes are no readable PSD file.
std::optional<ImageEditorPSDCompatibilityReport> compatibilityReport(QByteArrayView bytes);

// The merged image stored at the end of the file, 8-bit grayscale or RGB
// with an optional transparency plane, raw, PackBits or zip coded, as a
// working bitmap. The error is a description for the user; memory refused
// is thrown (std::bad_alloc), as the layered reader throws it.
std::expected<PlatformImage, QString> compositeImage(QByteArrayView bytes);

} // namespace nilt::ImageEditorPSDCodec
