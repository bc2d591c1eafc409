#pragma once

#include <QByteArray>

#include <optional>

namespace nilt::ImageEditorNormalBlendKernel {

// `normal` compositing of two premultiplied RGBA8 buffers of the same layout.
// Returns the backdrop buffer itself when the clamped opacity is 0, nothing
// when the backdrop is empty, the lengths differ or are not whole pixels, or
// the opacity is not finite.
std::optional<QByteArray> blend(const QByteArray& backdrop, const QByteArray& source, double opacity);

// The row kernel behind `blend`, in place: `count` source pixels over the
// backdrop pixels. `opacity` is already clamped to (0, 1]. Transparent source
// pixels are skipped, so backdrop pixels under them keep their bytes.
void blendRow(uint8_t* backdrop, const uint8_t* source, int count, double opacity);

// The bytes blendRow gives at full opacity over transparent pixels, written
// without reading the backdrop: each colour byte lowered to its alpha.
void copyOverClear(uint8_t* backdrop, const uint8_t* source, int count);

} // namespace nilt::ImageEditorNormalBlendKernel
