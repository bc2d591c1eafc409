#pragma once

#include "formats/psd/ImageEditorPSDCodecError.h"
#include "formats/psd/ImageEditorPSDCompatibilityReport.h"

#include <QByteArrayView>

#include <expected>

namespace nilt::ImageEditorPSDCodec {

// What the editor keeps of a PSD file and what it loses, read without
// decoding a pixel: header figures, counts of layers, groups and masks,
// the compressions met and the issues. Only broken structure fails
// (invalidFile); unsupported depths, modes, codes and keys are issues. A
// byte-reversed blend key, as some writers store them, opens but is named
// here as an unknown blend mode. Pure; any thread.
[[nodiscard]] std::expected<ImageEditorPSDCompatibilityReport, ImageEditorPSDCodecError>
scanCompatibility(QByteArrayView bytes);

} // namespace nilt::ImageEditorPSDCodec
