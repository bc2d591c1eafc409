#pragma once

#include "platform/ImageFileFormat.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace nilt::ImageFileIntegrity {

// Why the bytes cannot be a whole file of the format, found by walking its
// container structure (PNG chunks up to IEND, JPEG segments and entropy data
// up to EOI, the RIFF size of WebP, the TIFF directory with its tag data and
// strips or tiles), or nothing when the structure is whole. Decoders fill
// missing data with grey, skip tags or stop early and still report success,
// so a truncated file must be caught here. HEIC is left to libheif, which
// checks its box sizes against the data.
std::optional<QString> structuralProblem(ImageFileFormat format, QByteArrayView bytes);

} // namespace nilt::ImageFileIntegrity
