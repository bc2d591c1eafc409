#pragma once

#include <QImage>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// Where each row of a premultiplied image holds anything: the columns
// outside a row's span are transparent. Layers are mostly cropped shapes
// with clear margins, and a transparent source pixel changes nothing in any
// blend mode, so a composite that knows the spans never reads the margins.
namespace nilt::ImageRowSpans {

// Columns [first, end) of one row, first == end for a clear row, and the
// row's longest run of opaque pixels [opaqueFirst, opaqueEnd) within them
// (empty when it has none, or when it was not looked for): a normal layer at
// full opacity hides whatever lies under that run.
struct Span {
    int32_t first = 0;
    int32_t end = 0;
    int32_t opaqueFirst = 0;
    int32_t opaqueEnd = 0;
};
using Spans = std::vector<Span>;

// The span of one row of `width` premultiplied pixels, its opaque run
// looked for only when asked (that reads the whole span).
Span ofRow(const uint8_t* row, int width, bool findsOpaqueRun);
// ofRow as a processor without AVX2 finds it, four pixels at a time: the
// same span, for tests on any processor.
Span ofRowFourAtATime(const uint8_t* row, int width, bool findsOpaqueRun);

// The spans of the image's rows as last stored for it, or null; null too
// when opaque runs are asked for and were not looked for. Images are told
// apart by their cache key, which every write access changes, so spans
// stored for an image never describe pixels written since.
std::shared_ptr<const Spans> cached(const QImage& image, bool withOpaqueRuns);
// cached for each of `images` in turn (none for a null one), with opaque
// runs where `withOpaqueRuns` says so, into `found` at its place: the lock
// taken once for many, where taken for each of 3,000 layers it held every
// lookup's reads of memory back until the one before was done.
void cachedEach(std::span<const QImage* const> images, std::span<const char> withOpaqueRuns,
                std::span<std::shared_ptr<const Spans>> found);

// Keeps the spans of every row of `image` for later composites, replacing
// what was kept for it; the oldest are let go past a number of rows in all,
// fixed or, where more were looked up at once lately (cachedEach), as many
// as those.
void store(const QImage& image, std::shared_ptr<const Spans> spans, bool withOpaqueRuns);

// How many spans have been kept by store since the process started: for
// tests, which hold that a composite of pixels composited before finds
// every layer's spans kept rather than searching its rows again.
std::int64_t timesStored();

} // namespace nilt::ImageRowSpans
