#include "canvas/ImageEditorCanvasDisplayImageCache.h"

#include "platform/ConversionsOnThisThread.h"
#include "platform/ParallelRows.h"
#include "render/CanvasBufferPool.h"

#include <QRegion>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>

namespace nilt {
namespace {

bool isPremultiplied32(QImage::Format format)
{
    return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGBA8888_Premultiplied;
}

QSize halvedSize(QSize size) { return {std::max(1, (size.width() + 1) / 2), std::max(1, (size.height() + 1) / 2)}; }

// One row of `target` from `x0` to `x1` (inclusive) as 2 × 2 averages of
// the two rows of `source` below it.
void halveRow(const QImage& source, uchar* targetRow, int y, int x0, int x1)
{
    const int width = source.width();
    const auto* row0 = reinterpret_cast<const std::uint32_t*>(source.constScanLine(2 * y));
    const auto* row1 =
        reinterpret_cast<const std::uint32_t*>(source.constScanLine(std::min(2 * y + 1, source.height() - 1)));
    auto* out = reinterpret_cast<std::uint32_t*>(targetRow);
    for (int x = x0; x <= x1; ++x) {
        const int left = 2 * x;
        const int right = std::min(left + 1, width - 1);
        const std::uint32_t a = row0[left], b = row0[right], c = row1[left], d = row1[right];
        // Two bytes at a time in 16-bit lanes: a sum of four bytes fits in 10 bits.
        const std::uint32_t low =
            (a & 0x00FF00FFu) + (b & 0x00FF00FFu) + (c & 0x00FF00FFu) + (d & 0x00FF00FFu) + 0x00020002u;
        const std::uint32_t high = ((a >> 8) & 0x00FF00FFu) + ((b >> 8) & 0x00FF00FFu) + ((c >> 8) & 0x00FF00FFu)
                                   + ((d >> 8) & 0x00FF00FFu) + 0x00020002u;
        out[x] = ((low >> 2) & 0x00FF00FFu) | (((high >> 2) & 0x00FF00FFu) << 8);
    }
}

// Asks for the source pixels of `target` row `y` from `x0` to `x1` ahead
// of their use: a stroke's tiles are short runs a whole row of the canvas
// apart, each one a cache miss the hardware cannot foresee.
void prefetchHalvingSource(const QImage& source, int y, int x0, int x1)
{
    const qsizetype first = qsizetype(2 * x0) * 4;
    const qsizetype end = std::min<qsizetype>(qsizetype(2 * x1 + 2) * 4, source.bytesPerLine());
    for (int sourceY = 2 * y; sourceY <= std::min(2 * y + 1, source.height() - 1); ++sourceY) {
        const uchar* row = source.constScanLine(sourceY);
        for (qsizetype at = first; at < end; at += 64)
            __builtin_prefetch(row + at);
    }
}

constexpr int halvingRowsAhead = 4;

// Below this many pixels a pass runs on the calling thread: waking the
// helpers costs more than it saves.
constexpr qint64 halvingPixelsPerHelper = 1 << 17;

// The pixels of `target` in `rects` (apart) as 2 × 2 averages of `source`
// (a premultiplied 32-bit image twice its size, rounded up), in one pass
// over the rows of all of them: a stroke changes a hundred tiles, each too
// small for the helper threads, together sometimes worth them. Gives the
// number of pixels written.
qint64 halveInto(const QImage& source, QImage& target, std::span<const QRect> rects)
{
    std::vector<QRect> within;
    // The first row of each rect in the pass, and the rows after the last.
    std::vector<int> firstRows;
    int rows = 0;
    qint64 pixels = 0;
    for (const QRect& rect : rects) {
        const QRect part = rect.intersected(target.rect());
        if (part.isEmpty())
            continue;
        within.push_back(part);
        firstRows.push_back(rows);
        rows += part.height();
        pixels += qint64(part.width()) * part.height();
    }
    if (within.empty())
        return 0;
    firstRows.push_back(rows);
    // Detached once here: the bands write their rows through the pointer.
    uchar* const bits = target.bits();
    const qsizetype bytesPerLine = target.bytesPerLine();
    const auto band = [&](int first, int end) {
        auto index = std::size_t(std::ranges::upper_bound(firstRows, first) - firstRows.begin() - 1);
        for (int row = first; row < end; ++row) {
            while (row >= firstRows[index + 1])
                ++index;
            const QRect& part = within[index];
            const int y = part.top() + row - firstRows[index];
            if (const int ahead = row + halvingRowsAhead; ahead < end) {
                std::size_t next = index;
                while (ahead >= firstRows[next + 1])
                    ++next;
                prefetchHalvingSource(source, within[next].top() + ahead - firstRows[next], within[next].left(),
                                      within[next].right());
            }
            halveRow(source, bits + y * bytesPerLine, y, part.left(), part.right());
        }
    };
    if (pixels < halvingPixelsPerHelper)
        band(0, rows);
    else
        parallelRows(rows, 64, band);
    return pixels;
}

} // namespace

const QImage& ImageEditorCanvasDisplayImageCache::image(const QImage& source, int level,
                                                        std::span<const SourceChange> changes,
                                                        std::optional<QRect> shown)
{
    if (source.isNull()) {
        clear();
        static const QImage none;
        return none;
    }
    // Seen at full size only the screen copy is held, and it is mended where
    // the source changed as the reductions are: converted whole, a 4096²
    // canvas took some 65 ms a paint.
    const bool holdsLevelsOfItsSize = reduced_.size() > 1 ? reduced_[1].size() == halvedSize(source.size())
                                                          : !display_.empty() && display_[0].size() == source.size();
    if (!reduced_.empty() && key_ != source.cacheKey() && isPremultiplied32(source.format()) && holdsLevelsOfItsSize) {
        if (const auto steps = run(changes, key_, source.cacheKey())) {
            update(source, *steps);
            key_ = source.cacheKey();
        }
    }
    if ((reduced_.empty() || key_ != source.cacheKey()) && !replaceHeld(source.cacheKey())) {
        key_ = source.cacheKey();
        // Level 0 is the source itself, never held here: a bitmap the cache
        // shared could not be written in place by its owner.
        reduced_.emplace_back();
    }
    const qint64 madeBefore = pixelsMade_;
    const std::size_t index = reduceDisplayedLevel(source, reduced_, level, pixelsMade_);
    pixelsHalved_ += pixelsMade_ - madeBefore;
    if (index == refusedLevel) {
        static const QImage none;
        return none;
    }
    if (display_.size() < reduced_.size())
        display_.resize(reduced_.size());
    QImage& display = display_[index];
    if (index == 0 && source.format() == QImage::Format_RGBA8888_Premultiplied
        && (display.isNull() || convertedOfFull_)) {
        convertShownOfFull(source, shown ? shown->intersected(source.rect()) : source.rect());
        return display;
    }
    if (display.isNull())
        display = displayedCopy(index == 0 ? source : reduced_[index], pixelsMade_);
    return display;
}

void ImageEditorCanvasDisplayImageCache::convertShownOfFull(const QImage& source, const QRect& shown)
{
    QImage& display = display_[0];
    if (display.isNull()) {
        // Pooled, as in displayedCopy; only what is shown is written.
        std::optional<QImage> copy =
            CanvasBufferPool::uninitializedBitmap(source.size(), QImage::Format_ARGB32_Premultiplied);
        if (!copy) {
            display = displayedCopy(source, pixelsMade_);
            return;
        }
        display = std::move(*copy);
        convertedOfFull_ = QRegion();
    }
    const QRegion missing = QRegion(shown) - *convertedOfFull_;
    if (missing.isEmpty())
        return;
    uchar* const bits = display.bits();
    const qsizetype bytesPerLine = display.bytesPerLine();
    for (const QRect& rect : missing) {
        const qsizetype left = qsizetype(rect.left()) * 4;
        const auto rows = [&](int first, int end) {
            for (int y = rect.top() + first; y < rect.top() + end; ++y)
                swapRedAndBlue(source.constScanLine(y) + left, bits + y * bytesPerLine + left, rect.width());
        };
        const qint64 pixels = qint64(rect.width()) * rect.height();
        if (pixels < halvingPixelsPerHelper)
            rows(0, rect.height());
        else
            parallelRows(rect.height(), 64, rows);
        pixelsMade_ += pixels;
    }
    *convertedOfFull_ += missing;
    if (*convertedOfFull_ == QRegion(source.rect()))
        convertedOfFull_.reset();
}

std::size_t ImageEditorCanvasDisplayImageCache::reduceDisplayedLevel(const QImage& source, std::vector<QImage>& reduced,
                                                                     int level, qint64& pixelsMade)
{
    while (int(reduced.size()) <= level) {
        const QImage& last = reduced.size() == 1 ? source : reduced.back();
        if (last.width() <= 1 && last.height() <= 1)
            break;
        // A halving refused memory is not kept: held, its null level read
        // as the smallest one, and every later call drew it, a clear
        // picture, however much memory had come back.
        QImage next = halved(last);
        if (next.isNull())
            return refusedLevel;
        reduced.push_back(std::move(next));
        pixelsMade += qint64(reduced.back().width()) * reduced.back().height();
    }
    return std::size_t(std::clamp(level, 0, int(reduced.size()) - 1));
}

QImage ImageEditorCanvasDisplayImageCache::displayedCopy(const QImage& reduced, qint64& pixelsMade)
{
    if (reduced.format() == QImage::Format_ARGB32_Premultiplied)
        return reduced;
    pixelsMade += qint64(reduced.width()) * reduced.height();
    if (reduced.format() != QImage::Format_RGBA8888_Premultiplied)
        return convertedOnThisThread(reduced, QImage::Format_ARGB32_Premultiplied);
    // Pooled: a full-size copy freed as a drag begins or a composite lands
    // would give 64 MiB of pages back to the system, and its successor fault
    // them in again, for some 5 ms of the turn each.
    std::optional<QImage> copy =
        CanvasBufferPool::uninitializedBitmap(reduced.size(), QImage::Format_ARGB32_Premultiplied);
    if (!copy)
        return convertedOnThisThread(reduced, QImage::Format_ARGB32_Premultiplied);
    uchar* const bits = copy->bits();
    const qsizetype bytesPerLine = copy->bytesPerLine();
    const auto rows = [&](int first, int end) {
        for (int y = first; y < end; ++y)
            swapRedAndBlue(reduced.constScanLine(y), bits + y * bytesPerLine, reduced.width());
    };
    if (qint64(reduced.width()) * reduced.height() < halvingPixelsPerHelper)
        rows(0, reduced.height());
    else
        parallelRows(reduced.height(), 64, rows);
    return *copy;
}

ImageEditorCanvasDisplayImageCache::Made ImageEditorCanvasDisplayImageCache::made(const QImage& source, int level)
{
    Made made;
    if (source.isNull())
        return made;
    made.sourceKey = source.cacheKey();
    made.reduced.emplace_back();
    qint64 pixels = 0;
    const std::size_t index = reduceDisplayedLevel(source, made.reduced, level, pixels);
    if (index == refusedLevel)
        return {};
    made.display.resize(made.reduced.size());
    made.display[index] = displayedCopy(index == 0 ? source : made.reduced[index], pixels);
    return made;
}

ImageEditorCanvasDisplayImageCache::Made ImageEditorCanvasDisplayImageCache::madeForViewsUpTo(const QImage& source,
                                                                                              QSize viewPixels)
{
    // The level drawn is the smallest one shown at half its size or more
    // (see reductionLevel): one wider or taller than twice a view, a side
    // rounded up, is never drawn fitted in it.
    Made made = ImageEditorCanvasDisplayImageCache::made(source, std::numeric_limits<int>::max());
    qint64 pixels = 0;
    for (std::size_t level = 0; level + 1 < made.reduced.size(); ++level) {
        const QImage& reduced = level == 0 ? source : made.reduced[level];
        if (reduced.width() <= 2 * viewPixels.width() + 1 && reduced.height() <= 2 * viewPixels.height() + 1)
            made.display[level] = displayedCopy(reduced, pixels);
    }
    return made;
}

void ImageEditorCanvasDisplayImageCache::adopt(Made made)
{
    if (made.sourceKey == 0 || (!reduced_.empty() && key_ == made.sourceKey) || made.reduced.empty())
        return;
    if (replaceHeld(made.sourceKey))
        return;
    key_ = made.sourceKey;
    convertedOfFull_.reset();
    display_ = std::move(made.display);
    display_.resize(made.reduced.size());
    reduced_ = std::move(made.reduced);
}

std::optional<std::span<const ImageEditorCanvasDisplayImageCache::SourceChange>>
ImageEditorCanvasDisplayImageCache::run(std::span<const SourceChange> changes, qint64 fromKey, qint64 toKey)
{
    if (fromKey == toKey)
        return std::span<const SourceChange>();
    const auto first = std::ranges::find(changes, fromKey, &SourceChange::fromKey);
    const auto last = std::ranges::find(first, changes.end(), toKey, &SourceChange::toKey);
    if (last == changes.end())
        return std::nullopt;
    for (auto step = first; step != last; ++step)
        if (step->toKey != (step + 1)->fromKey)
            return std::nullopt;
    return std::span(first, last + 1);
}

void ImageEditorCanvasDisplayImageCache::update(const QImage& source, std::span<const SourceChange> changes)
{
    // Rects that do not overlap: the steps of a run often change the same
    // tiles, and the bands of one pass must not write the same pixels.
    QRegion region;
    for (const SourceChange& change : changes)
        for (const QRect& rect : change.rects)
            region += rect.intersected(source.rect());
    std::vector<QRect> changed(region.begin(), region.end());
    for (std::size_t level = 0; level < reduced_.size(); ++level) {
        const QImage& from = level == 0 ? source : reduced_[level];
        if (level > 0) {
            // A screen copy that is the level itself would be copied by the write.
            if (level < display_.size() && display_[level].constBits() == reduced_[level].constBits())
                display_[level] = QImage();
            QRegion halvedRegion;
            for (const QRect& rect : changed)
                halvedRegion +=
                    QRect(QPoint(rect.left() / 2, rect.top() / 2), QPoint(rect.right() / 2, rect.bottom() / 2));
            changed.assign(halvedRegion.begin(), halvedRegion.end());
            pixelsMade_ += halveInto(level == 1 ? source : reduced_[level - 1], reduced_[level], changed);
        }
        if (level >= display_.size() || display_[level].isNull())
            continue;
        QImage& shown = display_[level];
        if (from.format() == QImage::Format_ARGB32_Premultiplied) {
            shown = from;
            continue;
        }
        const bool swaps = from.format() == QImage::Format_RGBA8888_Premultiplied;
        for (const QRect& rect : changed) {
            pixelsMade_ += qint64(rect.width()) * rect.height();
            const qsizetype left = qsizetype(rect.left()) * 4;
            if (swaps) {
                for (int y = rect.top(); y <= rect.bottom(); ++y)
                    swapRedAndBlue(from.constScanLine(y) + left, shown.scanLine(y) + left, rect.width());
                continue;
            }
            const QImage part = convertedOnThisThread(from.copy(rect), QImage::Format_ARGB32_Premultiplied);
            for (int y = 0; y < rect.height(); ++y)
                std::memcpy(shown.scanLine(rect.top() + y) + left, part.constScanLine(y),
                            std::size_t(rect.width()) * 4);
        }
    }
}

void ImageEditorCanvasDisplayImageCache::keepWhileReplaced(qint64 key)
{
    keptKey_ = key;
    if (spare_ && spare_->key != key)
        spare_.reset();
}

bool ImageEditorCanvasDisplayImageCache::replaceHeld(qint64 nextKey)
{
    std::optional<Levels> held;
    if (!reduced_.empty() && key_ != 0 && key_ == keptKey_)
        held = Levels{key_, std::move(reduced_), std::move(display_), std::move(convertedOfFull_)};
    clearHeld();
    const bool restored = spare_ && spare_->key == nextKey;
    if (restored) {
        key_ = spare_->key;
        reduced_ = std::move(spare_->reduced);
        display_ = std::move(spare_->display);
        convertedOfFull_ = std::move(spare_->convertedOfFull);
        spare_.reset();
    }
    if (held)
        spare_ = std::move(held);
    return restored;
}

void ImageEditorCanvasDisplayImageCache::clearHeld()
{
    reduced_.clear();
    display_.clear();
    convertedOfFull_.reset();
    key_ = 0;
}

void ImageEditorCanvasDisplayImageCache::clear()
{
    clearHeld();
    spare_.reset();
}

QImage ImageEditorCanvasDisplayImageCache::halved(const QImage& image)
{
    const QImage source =
        isPremultiplied32(image.format()) ? image : convertedOnThisThread(image, QImage::Format_ARGB32_Premultiplied);
    if (source.width() <= 0 || source.height() <= 0)
        return {};
    // From the pool: the levels are made on workers and let go on the
    // window's thread as new ones are adopted, where freeing a large block
    // took several milliseconds.
    QImage result =
        CanvasBufferPool::uninitializedBitmap(halvedSize(source.size()), source.format()).value_or(QImage());
    if (result.isNull())
        return {};
    const QRect whole = result.rect();
    halveInto(source, result, std::span(&whole, 1));
    return result;
}

} // namespace nilt
