#include "document/ImageEditorRetainedLayerPixels.h"

#include "document/ImageEditorRetainedBitmapWriting.h"
#include "platform/FreshBitmap.h"
#include "platform/LargeImageBuffer.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <string>
#include <utility>

namespace nilt {
namespace ImageEditorRetainedLayerPixels {

using ImageEditorRetainedRegistry::smallBitmapBytes;

bool hasSettingsOf(const QImage& bitmap, const Pixels& pixels)
{
    return bitmap.dotsPerMeterX() == pixels.dotsPerMeterX && bitmap.dotsPerMeterY() == pixels.dotsPerMeterY
           && bitmap.devicePixelRatio() == pixels.devicePixelRatio && bitmap.offset() == pixels.offset
           && bitmap.colorTable() == pixels.colorTable && bitmap.colorSpace() == pixels.colorSpace;
}

QImage wholeImageOf(const Pixels& pixels)
{
    const std::shared_ptr<const PixelTiles> tiles = ImageEditorRetainedRegistry::tilesOf(pixels);
    // A source shared because its bytes were equal may be another bitmap
    // than the one retained: it stands in only with the same settings.
    if (const std::shared_ptr<const void>& whole = tiles->wholeSource()) {
        const QImage& source = *std::static_pointer_cast<const QImage>(whole);
        if (hasSettingsOf(source, pixels))
            return source;
    }
    return {};
}

namespace {

std::atomic<std::int64_t> bytesMadeAgain{0};

} // namespace

QImage bitmapMadeFrom(const Pixels& pixels, std::weak_ptr<const void>& alive)
{
    if (QImage whole = wholeImageOf(pixels); !whole.isNull())
        return whole;
    const std::shared_ptr<const PixelTiles> tiles = ImageEditorRetainedRegistry::tilesOf(pixels);
    // Written whole at once. A bitmap the history may tile owns its memory,
    // so that `alive` tells when it has gone.
    QImage bitmap = freshBitmap(pixels.width, pixels.height, pixels.format, smallBitmapBytes, alive);
    if (bitmap.isNull())
        return bitmap;
    tiles->copyTo(bitmap.bits(), bitmap.bytesPerLine());
    bytesMadeAgain.fetch_add(bitmap.sizeInBytes(), std::memory_order_relaxed);
    if (!pixels.colorTable.isEmpty())
        bitmap.setColorTable(pixels.colorTable);
    bitmap.setDotsPerMeterX(pixels.dotsPerMeterX);
    bitmap.setDotsPerMeterY(pixels.dotsPerMeterY);
    bitmap.setDevicePixelRatio(pixels.devicePixelRatio);
    bitmap.setOffset(pixels.offset);
    if (pixels.colorSpace.isValid())
        bitmap.setColorSpace(pixels.colorSpace);
    for (const auto& [textKey, text] : pixels.texts)
        bitmap.setText(textKey, text);
    return bitmap;
}

SharedBytes bytesOf(const Pixels& pixels)
{
    const std::shared_ptr<const PixelTiles> tiles = ImageEditorRetainedRegistry::tilesOf(pixels);
    if (const std::shared_ptr<const void>& whole = tiles->wholeSource())
        return *std::static_pointer_cast<const SharedBytes>(whole);
    std::vector<std::uint8_t> bytes(pixels.byteCount);
    tiles->copyTo(bytes.data(), tiles->rowBytes());
    return SharedBytes(std::move(bytes));
}

QImage restoredImage(const std::shared_ptr<const Pixels>& pixels, QImage madeAhead,
                     const std::weak_ptr<const void>& madeAheadAlive)
{
    std::weak_ptr<const void> alive = madeAheadAlive;
    QImage bitmap = std::move(madeAhead);
    if (bitmap.isNull())
        bitmap = bitmapMadeFrom(*pixels, alive);
    ImageEditorRetainedRegistry::remember(bitmap, pixels, alive);
    return bitmap;
}

namespace {

SharedBytes restoredMask(const std::shared_ptr<const Pixels>& pixels, SharedBytes madeAhead)
{
    SharedBytes bytes =
        !madeAhead.empty() && madeAhead.size() == pixels->byteCount ? std::move(madeAhead) : bytesOf(*pixels);
    ImageEditorRetainedRegistry::rememberMask(bytes, pixels);
    return bytes;
}

} // namespace

void restoreMaskFrom(const std::shared_ptr<const Pixels>& pixels, ImageEditorSelectionMask& mask, SharedBytes madeAhead)
{
    if (pixels)
        mask.alpha = restoredMask(pixels, std::move(madeAhead));
}

namespace {

// Whether `bitmap` is of the shape and settings of `pixels`, as a write in
// place needs it.
bool fitsInPlace(const QImage& bitmap, const Pixels& pixels)
{
    if (!pixels.isImage || bitmap.format() != pixels.format || bitmap.width() != pixels.width
        || bitmap.height() != pixels.height || bitmap.sizeInBytes() < smallBitmapBytes || bitmap.depth() % 8 != 0
        || !hasSettingsOf(bitmap, pixels))
        return false;
    std::vector<std::pair<QString, QString>> texts;
    for (const QString& textKey : bitmap.textKeys())
        texts.emplace_back(textKey, bitmap.text(textKey));
    return texts == pixels.texts;
}

// The first byte at which `a` and `b` differ among their first `n`; `n`
// when none does.
std::ptrdiff_t firstDifferingByte(const std::uint8_t* a, const std::uint8_t* b, std::ptrdiff_t n)
{
    constexpr std::ptrdiff_t block = 32;
    std::ptrdiff_t i = 0;
    while (i + block <= n && std::memcmp(a + i, b + i, block) == 0)
        i += block;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// One past the last byte at which they differ; 0 when none does.
std::ptrdiff_t lastDifferingByteEnd(const std::uint8_t* a, const std::uint8_t* b, std::ptrdiff_t n)
{
    constexpr std::ptrdiff_t block = 32;
    std::ptrdiff_t i = n;
    while (i >= block && std::memcmp(a + i - block, b + i - block, block) == 0)
        i -= block;
    while (i > 0 && a[i - 1] == b[i - 1])
        --i;
    return i;
}

// Where `have` differs from `want` among their first `width` bytes, in
// whole pixels: the first differing pixel's first byte and the last's end,
// or an empty range.
std::pair<std::ptrdiff_t, std::ptrdiff_t> differingBytesOfRow(const std::uint8_t* have, const std::uint8_t* want,
                                                              std::ptrdiff_t width, int pixelBytes)
{
    const std::ptrdiff_t first = firstDifferingByte(have, want, width);
    if (first == width)
        return {0, 0};
    const std::ptrdiff_t last = lastDifferingByteEnd(have, want, width);
    return {first / pixelBytes * pixelBytes, (last + pixelBytes - 1) / pixelBytes * pixelBytes};
}

// The part of `span` (a run of tiles found to differ) where the bitmap's
// pixels differ from `tiles`'s, to the pixel; empty where none do. The undo
// of a thin stroke (Edit > Stroke's ring, a brush's line) reaches whole
// tiles with a band of each: written as found, the copy kept of what the
// tiles held and the composite made again cost the tiles, several times
// the band. The rows between the first and last differing ones are looked
// at only beside the columns known to differ, none of them once those
// reach across. `scratch` takes the tiles' bytes of the span.
PixelTiles::Span differingPartOf(const PixelTiles& tiles, const PixelTiles::Span& span, const QImage& bitmap,
                                 int pixelBytes, std::vector<std::uint8_t>& scratch)
{
    const std::ptrdiff_t width = span.right - span.left;
    // Three-byte pixels straddle the tiles' edges: such a run is written whole.
    if (PixelTiles::tileRowBytes % pixelBytes != 0 || width % pixelBytes != 0)
        return span;
    // A run written across its first and last rows (a fill's undo) is
    // written whole, without a look at the rest.
    scratch.resize(std::size_t(width));
    const auto reachesAcross = [&](std::ptrdiff_t y) {
        tiles.copyPartTo({span.left, y, span.right, y + 1}, scratch.data(), width);
        const auto found =
            differingBytesOfRow(bitmap.constScanLine(int(y)) + span.left, scratch.data(), width, pixelBytes);
        return found.first == 0 && found.second == width;
    };
    if (reachesAcross(span.top) && reachesAcross(span.bottom - 1))
        return span;
    scratch.resize(std::size_t(width * (span.bottom - span.top)));
    tiles.copyPartTo(span, scratch.data(), width);
    const auto have = [&](std::ptrdiff_t y) { return bitmap.constScanLine(int(y)) + span.left; };
    const auto want = [&](std::ptrdiff_t y) { return scratch.data() + (y - span.top) * width; };
    std::ptrdiff_t top = span.top;
    std::pair<std::ptrdiff_t, std::ptrdiff_t> columns{0, 0};
    for (; top < span.bottom; ++top) {
        columns = differingBytesOfRow(have(top), want(top), width, pixelBytes);
        if (columns.first < columns.second)
            break;
    }
    if (top == span.bottom)
        return {span.left, span.top, span.left, span.top};
    std::ptrdiff_t bottom = span.bottom - 1;
    for (; bottom > top; --bottom) {
        const auto found = differingBytesOfRow(have(bottom), want(bottom), width, pixelBytes);
        if (found.first < found.second) {
            columns = {std::min(columns.first, found.first), std::max(columns.second, found.second)};
            break;
        }
    }
    for (std::ptrdiff_t y = top + 1; y < bottom && (columns.first > 0 || columns.second < width); ++y) {
        if (columns.first > 0) {
            const auto left = differingBytesOfRow(have(y), want(y), columns.first, pixelBytes);
            if (left.first < left.second)
                columns.first = left.first;
        }
        if (columns.second < width) {
            const std::ptrdiff_t from = columns.second;
            const auto right = differingBytesOfRow(have(y) + from, want(y) + from, width - from, pixelBytes);
            if (right.first < right.second)
                columns.second = from + right.second;
        }
    }
    return {span.left + columns.first, top, span.left + columns.second, bottom + 1};
}

} // namespace

bool mayWriteInPlace(const QImage& bitmap, const Pixels& pixels, qsizetype writtenBytesUpTo)
{
    if (!fitsInPlace(bitmap, pixels))
        return false;
    const std::shared_ptr<const PixelTiles> tiles = ImageEditorRetainedRegistry::tilesOf(pixels);
    const std::ptrdiff_t columns = (tiles->rowBytes() + PixelTiles::tileRowBytes - 1) / PixelTiles::tileRowBytes;
    const std::ptrdiff_t rows = (tiles->rows() + PixelTiles::tileRows - 1) / PixelTiles::tileRows;
    // Eight by eight tiles at the middles of as many bands each way: a
    // change over most of the layer (a fill, a filter, a flatten) reaches
    // most of them, a stroke few.
    constexpr std::ptrdiff_t across = 8;
    std::vector<std::uint8_t> tile(std::size_t(PixelTiles::tileRowBytes * PixelTiles::tileRows));
    int looked = 0;
    int differing = 0;
    for (std::ptrdiff_t j = 0; j < std::min(across, rows); ++j) {
        for (std::ptrdiff_t i = 0; i < std::min(across, columns); ++i) {
            const std::ptrdiff_t column = (2 * i + 1) * columns / (2 * std::min(across, columns));
            const std::ptrdiff_t row = (2 * j + 1) * rows / (2 * std::min(across, rows));
            const PixelTiles::Span span{column * PixelTiles::tileRowBytes, row * PixelTiles::tileRows,
                                        std::min((column + 1) * PixelTiles::tileRowBytes, tiles->rowBytes()),
                                        std::min((row + 1) * PixelTiles::tileRows, tiles->rows())};
            const std::ptrdiff_t width = span.right - span.left;
            tiles->copyPartTo(span, tile.data(), width);
            bool same = true;
            for (std::ptrdiff_t y = span.top; same && y < span.bottom; ++y)
                same = std::memcmp(tile.data() + (y - span.top) * width, bitmap.constScanLine(int(y)) + span.left,
                                   std::size_t(width))
                       == 0;
            ++looked;
            differing += same ? 0 : 1;
        }
    }
    // The part of the bitmap the tiles looked at stand for.
    const double written = looked == 0 ? 0.0 : double(differing) / looked * double(bitmap.sizeInBytes());
    return differing * 2 <= looked && written <= double(writtenBytesUpTo);
}

bool writeInPlace(QImage& bitmap, const Pixels& pixels, std::vector<QRect>& written, const Pixels* bitmapAs)
{
    if (!fitsInPlace(bitmap, pixels))
        return false;
    InPlaceBitmapWrite write(bitmap);
    if (!bitmap.isDetached())
        return false;
    const std::shared_ptr<const PixelTiles> tiles = ImageEditorRetainedRegistry::tilesOf(pixels);
    const std::ptrdiff_t stride = bitmap.bytesPerLine();
    // Where most tiles differ, the history would take a copy of most of the
    // bitmap as it was and the write another: a bitmap made again costs one.
    const std::ptrdiff_t tileCount = ((tiles->rowBytes() + PixelTiles::tileRowBytes - 1) / PixelTiles::tileRowBytes)
                                     * ((tiles->rows() + PixelTiles::tileRows - 1) / PixelTiles::tileRows);
    // Asked after the write began, which tiles what the bitmap is against
    // the version before it: a layer made again from tiles and then painted
    // shares every tile with the version it was made from but those painted,
    // though none of them points into it.
    const std::optional<std::vector<PixelTiles::Span>> spans = [&] {
        const std::shared_ptr<const PixelTiles> bitmapTiles =
            bitmapAs && bitmapAs->isImage ? ImageEditorRetainedRegistry::tilesOf(*bitmapAs) : nullptr;
        return tiles->tilesDifferingAt(bitmap.constBits(), stride, tileCount / 2, bitmapTiles.get());
    }();
    if (!spans)
        return false;
    const int pixelBytes = bitmap.depth() / 8;
    std::vector<PixelTiles::Span> parts;
    parts.reserve(spans->size());
    std::vector<QRect> rects;
    rects.reserve(spans->size());
    std::vector<std::uint8_t> scratch;
    for (const PixelTiles::Span& span : *spans) {
        const PixelTiles::Span part = differingPartOf(*tiles, span, bitmap, pixelBytes, scratch);
        if (part.left >= part.right)
            continue;
        parts.push_back(part);
        rects.emplace_back(int(part.left / pixelBytes), int(part.top), int((part.right - part.left) / pixelBytes),
                           int(part.bottom - part.top));
    }
    std::vector<QImage> before = largeImageParts(bitmap, rects);
    std::vector<WrittenBlock> blocks;
    blocks.reserve(rects.size());
    for (std::size_t i = 0; i < rects.size(); ++i) {
        blocks.push_back({rects[i], before.empty() ? bitmap.copy(rects[i]) : std::move(before[i])});
        // A copy refused memory is a null image: the history would be told
        // of bytes it could no longer read.
        if (blocks.back().before.isNull())
            throw std::bad_alloc();
    }
    // Room for the rects written first: refused once the history was told
    // of the write, the caller took the bitmap back holding bytes written
    // over with no word of them.
    written.reserve(written.size() + blocks.size());
    // Not detached: the bits are the bitmap's own.
    uchar* bits = bitmap.bits();
    for (const PixelTiles::Span& part : parts)
        tiles->copyPartTo(part, bits + part.top * stride + part.left, stride);
    try {
        write.finish(blocks);
    } catch (...) {
        // The history, not told of the bytes written over, still reads them
        // in the bitmap: they go back as they were, and the caller is left a
        // bitmap unchanged, not one holding bytes no version of it knows.
        for (const WrittenBlock& block : blocks) {
            const std::ptrdiff_t rowBytes = std::ptrdiff_t(block.rect.width()) * pixelBytes;
            for (int y = 0; y < block.rect.height(); ++y)
                std::memcpy(bits + (block.rect.top() + y) * stride + std::ptrdiff_t(block.rect.left()) * pixelBytes,
                            block.before.constScanLine(y), std::size_t(rowBytes));
        }
        throw;
    }
    for (const WrittenBlock& block : blocks)
        written.push_back(block.rect);
    return true;
}

} // namespace ImageEditorRetainedLayerPixels

std::int64_t retainedBitmapBytesMadeAgain()
{
    return ImageEditorRetainedLayerPixels::bytesMadeAgain.load(std::memory_order_relaxed);
}

} // namespace nilt
