#include "document/ImageEditorRetainedLayerPixels.h"

#include "document/ImageEditorRetainedBitmapWriting.h"
#include "platform/FreshBitmap.h"
#include "platform/LargeImageBuffer.h"

#include <algorithm>
#include <atomic>
#include <cstring>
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
    std::vector<QRect> rects;
    rects.reserve(spans->size());
    for (const PixelTiles::Span& span : *spans)
        rects.emplace_back(int(span.left / pixelBytes), int(span.top), int((span.right - span.left) / pixelBytes),
                           int(span.bottom - span.top));
    std::vector<QImage> before = largeImageParts(bitmap, rects);
    std::vector<WrittenBlock> blocks;
    blocks.reserve(rects.size());
    for (std::size_t i = 0; i < rects.size(); ++i)
        blocks.push_back({rects[i], before.empty() ? bitmap.copy(rects[i]) : std::move(before[i])});
    // Not detached: the bits are the bitmap's own.
    uchar* bits = bitmap.bits();
    for (const PixelTiles::Span& span : *spans)
        tiles->copyPartTo(span, bits + span.top * stride + span.left, stride);
    write.finish(blocks);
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
