#pragma once

#include "document/ImageEditorLentBitmaps.h"
#include "formats/project/ImageEditorProjectDocumentWriting.h"

#include <QByteArray>
#include <QImage>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace nilt {

class ImageEditorProjectBaselineDigests;
class ImageEditorProjectEncodedImageCache;
struct ImageEditorDocument;
struct ImageEditorLayer;
struct PlatformImage;

// The bitmaps of a layer that the project writer turns into payloads.
enum class ImageEditorProjectBitmapSlot {
    image,
    mask,
    postFilterCutoutMask,
    figmaImageFillSource,
};
inline constexpr std::size_t imageEditorProjectBitmapSlotCount = 4;

// The image a layer holds in a slot, or null when the layer has none there.
[[nodiscard]] const PlatformImage* layerBitmap(const ImageEditorLayer& layer, ImageEditorProjectBitmapSlot slot);

// Stands in a baseline for the payload of a bitmap whose encoding was left
// to the background: unique to the pixels' identity (QImage::cacheKey) and
// never a PNG, so it equals no real payload and no other bitmap's stand-in.
// It exists only in memory, where baselines are compared; what is written
// to a file is always encoded.
[[nodiscard]] QByteArray pendingPayload(const QImage& bitmap);
[[nodiscard]] bool isPendingPayload(const QByteArray& payload);

// A bitmap of a saved baseline with the payload it was encoded to. A small
// one is held as a shared QImage. A large one is not: a share would make the
// first write in place after a save or an open copy the whole layer, and
// keep the pixels it replaced alive. Its pixels are digested by the worker
// that records the baseline, or on the digests' pool for one recorded on the
// window's thread, the share dropped then; a write begun before that copies.
struct ImageEditorProjectBaselineBitmap {
    // The pixels of a small bitmap; null for a large one.
    QImage bitmap;
    // The identity of the pixels recorded (QImage::cacheKey), their size and
    // format: a bitmap with all three holds those very pixels still.
    qint64 key = 0;
    QSize size;
    QImage::Format format = QImage::Format_Invalid;
    // The digests of a large bitmap's pixels, its number there.
    std::shared_ptr<const ImageEditorProjectBaselineDigests> digests;
    std::size_t digestNumber = 0;
    // Nothing when the encoder refused it or was never asked for it (a smart
    // object whose image a lower layer stores once for all of them). May be
    // a pending payload.
    std::optional<QByteArray> payload;
};

// The bitmaps of the document a baseline was recorded from, held as shared
// QImages: while the document still shows them they cost no memory, and a
// bitmap painted since then is compared with the one it replaced instead of
// being encoded. The payloads are those of one encoded-image cache's
// encoder (`encoderID`) and stand for that encoder only.
struct ImageEditorProjectBaselineBitmaps {
    std::uint64_t encoderID = 0;
    // Per layer, bottom up; per slot, the bitmap the layer had there, or
    // nothing when it had none.
    // The bitmaps of one layer with their slots. Only the slots the layer
    // had take room: most layers have an image alone, and a place for each
    // slot cost a small layer's baseline more than its payload did.
    class LayerBitmaps {
    public:
        struct Entry {
            ImageEditorProjectBitmapSlot slot = ImageEditorProjectBitmapSlot::image;
            ImageEditorProjectBaselineBitmap bitmap;
        };

        [[nodiscard]] const ImageEditorProjectBaselineBitmap* find(ImageEditorProjectBitmapSlot slot) const;
        // Room for `count` slots: what is added up to it stays where it is.
        void reserve(std::size_t count) { entries_.reserve(count); }
        // The bitmap of a slot not added yet.
        ImageEditorProjectBaselineBitmap& add(ImageEditorProjectBitmapSlot slot);
        [[nodiscard]] auto begin() const { return entries_.begin(); }
        [[nodiscard]] auto end() const { return entries_.end(); }
        [[nodiscard]] std::size_t capacity() const { return entries_.capacity(); }

    private:
        std::vector<Entry> entries_;
    };
    std::vector<LayerBitmaps> layers;

    [[nodiscard]] const ImageEditorProjectBaselineBitmap* find(std::size_t layerIndex,
                                                               ImageEditorProjectBitmapSlot slot) const;
    // Whether layer `layerIndex` exists here and had no bitmap in `slot`.
    [[nodiscard]] bool lacks(std::size_t layerIndex, ImageEditorProjectBitmapSlot slot) const;
    // The pending payload the baseline gave these very pixels, if any.
    [[nodiscard]] std::optional<QByteArray> pendingPayloadOf(const QImage& bitmap) const;
    // Takes every digest not taken yet, or waits for the one being taken:
    // a reader that compares a lent bitmap with them then never keeps a
    // writer waiting on a digest.
    void takeDigests() const;
};

// A copy of the document whose large bitmaps are lent to its reader rather
// than shared: the copy's record holds an image of the same size and format
// over the same pixels that owns none of them, which nothing reads; the
// reader reads the lent bitmap in its place, for as long as a writer lets it.
class ImageEditorProjectLentBitmaps {
public:
    // Lends `copy`'s large bitmaps; `copy` must stay where it is while this
    // lives.
    explicit ImageEditorProjectLentBitmaps(ImageEditorDocument& copy);

    struct Lent {
        std::size_t number = 0; // in loans()
        qint64 key = 0; // the lent bitmap's QImage::cacheKey
    };
    // What stands at `standIn` of the copy, or null for a bitmap not lent.
    [[nodiscard]] const Lent* find(const PlatformImage& standIn) const;
    [[nodiscard]] const std::shared_ptr<ImageEditorLentBitmaps>& loans() const { return loans_; }

private:
    std::shared_ptr<ImageEditorLentBitmaps> loans_;
    std::unordered_map<const PlatformImage*, Lent> byImage_;
};

// Digests the large bitmaps of a document about to be shown, on the thread
// that made it (an open's worker), for the baseline recorded once it shows:
// that baseline then shares none of them, and the first stroke on a layer
// finds its bitmap shared by nothing. Kept by the pixels' identity until a
// baseline takes them.
void digestBaselineBitmapsAhead(const ImageEditorDocument& document);

// Notes what a cache's encoder gives for each bitmap while a baseline is
// built, then pairs the document's bitmaps with those payloads. The encoder
// may be called from the writer's threads.
class ImageEditorProjectBaselineBitmapRecorder {
public:
    // Every payload encoded: what a save writes.
    explicit ImageEditorProjectBaselineBitmapRecorder(ImageEditorProjectEncodedImageCache& cache);
    // For a baseline only: a bitmap of `document`'s layers that the cache
    // does not hold gets a pending payload, and is encoded in the background
    // for the next save. Every use of one bitmap gets the same payload. With
    // `lent`, `document` is its copy, its large bitmaps read through their
    // loans: one a write took back meanwhile is recorded by its identity and
    // the digest taken of it ahead, or as unknown without one.
    ImageEditorProjectBaselineBitmapRecorder(ImageEditorProjectEncodedImageCache& cache,
                                             const ImageEditorDocument& deferredDocument,
                                             const ImageEditorProjectLentBitmaps* lent = nullptr);
    ImageEditorProjectBaselineBitmapRecorder(const ImageEditorProjectBaselineBitmapRecorder&) = delete;
    ImageEditorProjectBaselineBitmapRecorder& operator=(const ImageEditorProjectBaselineBitmapRecorder&) = delete;

    // The cache's encoder; valid while the recorder lives.
    [[nodiscard]] ImageEditorProjectImageEncoder encoder();
    // Where the digests of large bitmaps are taken: on the calling thread
    // before `bitmaps` returns (a worker's), or on the digests' pool, the
    // baseline sharing each bitmap until its turn (the window's thread).
    enum class DigestsTaken { here, onPool };
    // The bitmaps of `document`, which must be the document the project was
    // built from, with what the encoder gave for each.
    [[nodiscard]] ImageEditorProjectBaselineBitmaps bitmaps(const ImageEditorDocument& document,
                                                            DigestsTaken taken) const;

private:
    [[nodiscard]] qint64 keyOf(const PlatformImage& image) const;
    // The bitmap `image` holds, or for a stand-in the lent one read into
    // `reading`, null once taken back.
    [[nodiscard]] QImage bitmapOf(const PlatformImage& image,
                                  std::optional<ImageEditorLentBitmaps::Reading>& reading) const;

    ImageEditorProjectEncodedImageCache& cache_;
    const ImageEditorProjectLentBitmaps* lent_ = nullptr;
    std::unordered_set<qint64> deferrable_; // by QImage::cacheKey
    mutable std::mutex mutex_;
    std::unordered_map<qint64, QByteArray> payloads_; // by QImage::cacheKey
};

// What can be told of the PNG payloads of two bitmaps without encoding
// either. Payloads are a function of the pixels, so identical pixels give
// identical payloads; PNG is lossless, so pixels that decode differently give
// different payloads. Only working-format bitmaps are compared pixel by
// pixel: other formats reach the writer with metadata of their own.
enum class ImageEditorProjectPayloadComparison {
    same,
    different,
    unknown,
};
[[nodiscard]] ImageEditorProjectPayloadComparison comparePayloadsOfBitmaps(const QImage& a, const QImage& b);
// The same told of a bitmap and a baseline's: a large one's by the digests
// of its pixels (waiting for them when they are being taken). Called off the
// window's thread: it reads every band of `bitmap` when they match, asking
// `stops` before each and giving up as unknown once it says yes.
[[nodiscard]] ImageEditorProjectPayloadComparison
comparePayloadWithBaseline(const QImage& bitmap, const ImageEditorProjectBaselineBitmap& saved,
                           const std::function<bool()>& stops = {});

} // namespace nilt
