#pragma once

#include <cstddef>
#include <cstdint>

namespace nilt {

// The Adler-32 checksum (RFC 1950) of `size` bytes carried on from `adler`
// (1 for the first bytes): the trailer of a zlib stream. zlib's own sums a
// byte at a time, a tenth of a channel's deflate; this sums 16 or 32 bytes
// a step where the processor runs SSE4.1 or AVX2.
[[nodiscard]] std::uint32_t adler32(std::uint32_t adler, const unsigned char* bytes, std::size_t size);

// The loops of the processor (AVX2 where it has it), the SSE4.1 ones a
// processor without AVX2 takes, or the portable ones of processors without
// either. All give the same sum; choosing is for tests that hold them to it.
enum class Adler32Loops { widest, sse41, portable };

[[nodiscard]] std::uint32_t adler32(std::uint32_t adler, const unsigned char* bytes, std::size_t size,
                                    Adler32Loops loops);

} // namespace nilt
