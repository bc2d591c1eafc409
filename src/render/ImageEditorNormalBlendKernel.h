#pragma once

#include "render/ImageEditorStackStart.h"
#include "render/RowsBelow.h"

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <span>

namespace nilt {
struct ImageEditorOpacityWeights;
}

namespace nilt::ImageEditorNormalBlendKernel {

// `normal` compositing of two premultiplied RGBA8 buffers of the same layout.
// Returns the backdrop buffer itself when the clamped opacity is 0, nothing
// when the backdrop is empty, the lengths differ or are not whole pixels, or
// the opacity is not finite.
std::optional<QByteArray> blend(const QByteArray& backdrop, const QByteArray& source, double opacity);

// The row kernel behind `blend`, in place: `count` source pixels over the
// backdrop pixels. `opacity` is already clamped to (0, 1]. Transparent source
// pixels are skipped, so backdrop pixels under them keep their bytes.
// Below full opacity, `weights` made for this opacity let the wide kernel
// work in whole numbers; without them it evaluates in floating point, which
// is slower, for the same bytes. `below`: where the caller blends the next
// row from.
void blendRow(uint8_t* backdrop, const uint8_t* source, int count, double opacity,
              const ImageEditorOpacityWeights* weights = nullptr, RowsBelow below = {});

// Whether blendRow asks memory for the row below the caller names, at
// `opacity` with `weights`.
bool asksRowsBelow(double opacity, const ImageEditorOpacityWeights* weights = nullptr);

// blendRow over a backdrop of valid premultiplied pixels (no colour above
// its alpha), as every canvas the compositor makes holds: the same bytes,
// without the steps an invalid backdrop pixel needs.
void blendRowOntoValid(uint8_t* backdrop, const uint8_t* source, int count, double opacity,
                       const ImageEditorOpacityWeights* weights = nullptr, RowsBelow below = {});

// The bytes blendRow gives at full opacity over transparent pixels, written
// without reading the backdrop: each colour byte lowered to its alpha.
void copyOverClear(uint8_t* backdrop, const uint8_t* source, int count);

// copyOverClear of `base` and then blendRow of `source` over it, at an
// opacity below 1, for the same bytes: where the weights allow, in one pass
// that reads both rows side by side and writes the backdrop once.
// `below.backdrop` is the base's.
void blendRowOverCopied(uint8_t* backdrop, const uint8_t* base, const uint8_t* source, int count, double opacity,
                        const ImageEditorOpacityWeights* weights, RowsBelow below = {});
// blendRowOverCopied into a finished canvas row not read again soon: where
// the weights and the processor allow, stored past the caches as it is
// blended (the caller fences, as after RowStreaming::streamRow).
void blendRowOverCopiedPastCaches(uint8_t* backdrop, const uint8_t* base, const uint8_t* source, int count,
                                  double opacity, const ImageEditorOpacityWeights* weights);

// blendRow at full opacity into a row not read again soon, `backdrop` at the
// start of a 64-byte line, sixteen pixels (a line) at a time: a line under
// sixteen opaque source pixels takes them as they are, stored past the
// caches, so its old bytes are never read in, and the others are blended as
// they are read, the next lines asked of memory meanwhile. The pixels laid,
// whole lines only (none without AVX2); the caller fences, as after
// RowStreaming::streamRow.
int blendLinesAtFullOpacityPastCaches(uint8_t* backdrop, const uint8_t* source, int count, RowsBelow below = {});

// Every source (bottom first, `count` pixels each) put over the backdrop at
// full opacity, one after the other: the bytes blendRow at opacity 1 gives
// source by source, from the start `start` names (`base` is read only for
// `copied`). A group of pixels meets all the sources before it is stored, so
// the backdrop is written once however many there are.
void blendStackAtFullOpacity(uint8_t* backdrop, const uint8_t* base, std::span<const uint8_t* const> sources, int count,
                             StackStart start);

} // namespace nilt::ImageEditorNormalBlendKernel
