#pragma once

// The row kernels of the PNG reader's direct road: undoing a row's filter,
// and laying out each colour type's unfiltered samples as working pixels
// (premultiplied RGBA of 8 bits). Each picks AVX2 at run time where the
// processor has it and gives the same bytes without. Included only by the
// codec's own sources.

#include <QtGlobal>

#include <cstddef>
#include <cstdlib>

namespace nilt::PngRows {

// Rows handed to these may be read up to this many bytes past their end
// (the bytes there are never used): the caller's buffers leave the room.
inline constexpr std::size_t readSlack = 32;

// libpng's Paeth predictor, ties resolved as it resolves them: the writer
// picks its filters by it and the reader undoes them by it.
inline int paethPredictor(int a, int b, int c)
{
    const int p = b - c;
    const int q = a - c;
    const int pa = std::abs(p);
    const int pb = std::abs(q);
    const int pc = std::abs(p + q);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// One row's filtered bytes undone into `row`, given the previous row undone
// (zeros above the first row), `bpp` (1 to 8) bytes a pixel as the filters
// count them. False for an unknown filter. `row` takes readSlack bytes of
// writes past its end too.
bool unfilter(uchar filter, const uchar* filtered, const uchar* previous, uchar* row, std::size_t length, int bpp);

// Consecutive rows of one-byte pixels filtered Average or Paeth, at most
// `most` and serialRowsAtOnce of them, undone together: the first's filter
// byte at `filtered`, the others' `filteredStride` apart, each followed by
// its `length` bytes; into `rows[0]` and on, the row above the first being
// `previous` (none of them). How many rows it undid: none when the first
// row's filter is another.
inline constexpr int serialRowsAtOnce = 4;
int unfilterSerialRows(const uchar* filtered, std::size_t filteredStride, const uchar* previous, uchar* const* rows,
                       std::size_t length, int most);

// Two consecutive rows of pixels of 6 or 8 bytes, each filtered Sub,
// Average or Paeth, undone together, laid out as for unfilterSerialRows:
// into `rows[0]` and `rows[1]`. How many rows it undid: two, or none when
// `most` is below two, `bpp` another, or either row's filter another.
int unfilterPixelRowPair(const uchar* filtered, std::size_t filteredStride, const uchar* previous, uchar* const* rows,
                         std::size_t length, int bpp, int most);

// 16-bit big-endian samples as 8-bit ones, each rounded to the nearest
// (v / 257), as libpng scales them.
void scaleSixteenToEight(const uchar* samples, uchar* out, std::size_t count);

// 8-bit samples of each layout as working pixels.
void rgbToWorking(const uchar* rgb, uchar* out, int width);
void greyToWorking(const uchar* grey, uchar* out, int width);
void greyAlphaToWorking(const uchar* greyAlpha, uchar* out, int width);
void rgbaToWorking(const uchar* rgba, uchar* out, int width);

// Samples of 1, 2 or 4 bits (a row's bytes, most significant first) as one
// byte each, unscaled.
void unpackSamples(const uchar* packed, uchar* out, int count, int depth);

} // namespace nilt::PngRows
