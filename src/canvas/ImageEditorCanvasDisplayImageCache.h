#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>

#include <optional>
#include <span>
#include <vector>

namespace nilt {

// The document image in the screen's pixel format, with copies halved in
// size for drawing it small, made once per image (keyed by its cache key)
// rather than per frame. Only the sizes actually drawn are converted for
// the screen. Main thread only.
class ImageEditorCanvasDisplayImageCache {
public:
    // Where a source differs from an earlier one, told apart by their cache
    // keys: the pixels in `rects`.
    struct SourceChange {
        qint64 fromKey = 0;
        qint64 toKey = 0;
        std::span<const QRect> rects;
    };

    // `source` halved `level` times (level 0 is full size) and converted for
    // the screen; a level past the smallest one gives the smallest. A null
    // image gives a null image, and so does a level refused memory. The reference stays valid until the next call.
    // A source that a run of `changes` (each from where the one before it
    // ends) leads to from the one held has the levels made so far made again
    // where it changed alone. With `shown` (pixels of the full-size source)
    // a full-size screen copy is converted there alone, more of it as more
    // is asked for: only the pixels inside what was asked for so far are
    // meaningful. Actual pixels on a 4096² canvas converted all of it, some
    // 30 ms, to show a window's worth.
    const QImage& image(const QImage& source, int level, std::span<const SourceChange> changes = {},
                        std::optional<QRect> shown = std::nullopt);

    // The steps of `changes` that lead from the source with `fromKey` to the
    // one with `toKey`, each from where the one before it ends; nothing when
    // no unbroken run does (an empty run when the keys are the same).
    [[nodiscard]] static std::optional<std::span<const SourceChange>> run(std::span<const SourceChange> changes,
                                                                          qint64 fromKey, qint64 toKey);

    // What `image(source, level)` makes for a source the cache does not
    // hold, made on any thread (a worker that made the source) and handed
    // to `adopt` on the main thread, so that drawing it makes nothing.
    struct Made {
        qint64 sourceKey = 0;
        std::vector<QImage> reduced; // [0] stays null, as in the cache
        std::vector<QImage> display; // by level, null where not converted
    };
    [[nodiscard]] static Made made(const QImage& source, int level);
    // Every level down to the smallest, each converted for the screen that
    // could be drawn fitted in a view of at most `viewPixels` device pixels.
    [[nodiscard]] static Made madeForViewsUpTo(const QImage& source, QSize viewPixels);
    // Holds `made` in place of what the cache holds, if it is not for the
    // source held already.
    void adopt(Made made);

    // Keeps the levels of the image with `key` (the document's composite)
    // in a spare slot while another stands in for it (the quick mask's grey
    // view, a mask shown alone), so showing it again halves nothing. At most
    // one spare; one of another key is dropped here, and 0 drops it.
    void keepWhileReplaced(qint64 key);
    // The key of the spare's image, 0 when none is held: for tests.
    [[nodiscard]] qint64 spareKey() const { return spare_ ? spare_->key : 0; }

    // Drops what is held, the spare too.
    void clear();

    // The pixels halved or converted for the screen since the cache was
    // made: what a change costs, for tests.
    [[nodiscard]] qint64 pixelsMade() const { return pixelsMade_; }
    // Of those, the pixels of the levels halved whole as they were first
    // asked for: what adopting levels made elsewhere saves.
    [[nodiscard]] qint64 pixelsHalved() const { return pixelsHalved_; }

    // 2 × 2 pixel averages of a premultiplied 32-bit image, in its own
    // format (the average is taken byte by byte, so channel order does not
    // matter); other formats are converted to premultiplied ARGB32 first.
    // An odd last row or column is averaged with itself. Sides round up.
    [[nodiscard]] static QImage halved(const QImage& image);

private:
    // Halves the last of `reduced` (the source at [0]) until `level` or the
    // smallest; gives the index of the level to draw, or refusedLevel where
    // a halving was refused memory (the levels made before it kept).
    static constexpr std::size_t refusedLevel = std::size_t(-1);
    static std::size_t reduceDisplayedLevel(const QImage& source, std::vector<QImage>& reduced, int level,
                                            qint64& pixelsMade);
    static QImage displayedCopy(const QImage& reduced, qint64& pixelsMade);
    void update(const QImage& source, std::span<const SourceChange> changes);
    // Converts what of `shown` the full-size screen copy lacks, making it
    // (unwritten) first.
    void convertShownOfFull(const QImage& source, const QRect& shown);
    // Before the image held is replaced by one with `nextKey`: sets the held
    // levels aside if they are the kept image's, then holds nothing, or the
    // spare's when it is of `nextKey`. Gives whether it was.
    bool replaceHeld(qint64 nextKey);
    void clearHeld();

    struct Levels {
        qint64 key = 0;
        std::vector<QImage> reduced;
        std::vector<QImage> display;
        std::optional<QRegion> convertedOfFull;
    };

    qint64 key_ = 0;
    std::vector<QImage> reduced_; // in the source's format; [0] is the source, not kept
    std::vector<QImage> display_; // screen copies of the levels drawn so far
    // The part of the full-size screen copy converted so far, when not all.
    std::optional<QRegion> convertedOfFull_;
    qint64 keptKey_ = 0;
    std::optional<Levels> spare_;
    qint64 pixelsMade_ = 0;
    qint64 pixelsHalved_ = 0;
};

} // namespace nilt
