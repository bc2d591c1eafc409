#include "document/ImageEditorRetainedDocument.h"

#include "document/ImageEditorRetainedBitmapWriting.h"
#include "document/ImageEditorRetainedRegistry.h"
#include "pixels/ImageEditorPixelEquality.h"
#include "platform/FreshBitmap.h"

#include <QImage>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <type_traits>
#include <unordered_map>

namespace nilt {
namespace {

using ImageEditorRetainedRegistry::Field;
using ImageEditorRetainedRegistry::Pixels;
using ImageEditorRetainedRegistry::Slot;
using ImageEditorRetainedRegistry::smallBitmapBytes;

using Record = ImageEditorDocumentLayers::Record;
using RetainedPixelsList = std::vector<std::shared_ptr<const Pixels>>;

// Every pixel field of one layer, in one fixed order.
template <typename Layer, typename OnImage, typename OnMask>
void forEachLayerPixelField(Layer& layer, OnImage&& onImage, OnMask&& onMask)
{
    onImage(Slot{layer.id, {}, Field::layerImage}, layer.image);
    if (layer.mask)
        onImage(Slot{layer.id, {}, Field::layerMask}, *layer.mask);
    if (layer.postFilterCutoutMask)
        onImage(Slot{layer.id, {}, Field::cutoutMask}, *layer.postFilterCutoutMask);
    if (layer.niltFigmaImageFillSourceImage)
        onImage(Slot{layer.id, {}, Field::imageFillSource}, *layer.niltFigmaImageFillSourceImage);
    for (auto& filter : layer.smartFilters) {
        if (filter.mask)
            onMask(Slot{layer.id, filter.id, Field::smartFilterMask}, *filter.mask);
    }
}

std::size_t pixelFieldCount(const ImageEditorLayer& layer)
{
    std::size_t count = 0;
    forEachLayerPixelField(
        layer, [&](const Slot&, const PlatformImage&) { ++count; },
        [&](const Slot&, const ImageEditorSelectionMask&) { ++count; });
    return count;
}

// Every pixel field of a document but its layers' (masks all), in one
// fixed order.
template <typename Document, typename OnMask>
void forEachDocumentPixelField(Document& document, OnMask&& onMask)
{
    for (auto& channel : document.alphaChannels)
        onMask(Slot{channel.id, {}, Field::channel}, channel.mask);
    if (document.selection && document.selection->rasterMask)
        onMask(Slot{{}, {}, Field::selection}, *document.selection->rasterMask);
    if (document.savedSelection && document.savedSelection->rasterMask)
        onMask(Slot{{}, {}, Field::savedSelection}, *document.savedSelection->rasterMask);
}

// Every pixel field of a document, in one fixed order: the layers', bottom
// first, then the rest. Retaining and restoring both walk it, so the n-th
// retained pixels are the n-th field. Walking a non-const document writes
// every layer.
template <typename Document, typename OnImage, typename OnMask>
void forEachPixelField(Document& document, OnImage&& onImage, OnMask&& onMask)
{
    const auto layers = [&]() -> decltype(auto) {
        if constexpr (std::is_const_v<Document>)
            return (document.layers);
        else
            return document.layers.editAll();
    };
    for (auto& layer : layers())
        forEachLayerPixelField(layer, onImage, onMask);
    forEachDocumentPixelField(document, onMask);
}

// The skeleton of each live layer (its pixels taken out), made once per
// layer record: a step of a large document costs the layers its edit
// changed, and the rest are shared with the steps before. A record is
// frozen before its skeleton is kept, so it never changes while the entry
// stands; the entry goes once the record is gone.
class SkeletonLayers {
public:
    struct Made {
        Record skeleton;
        // The layer's pixels as last retained with it, not kept alive here:
        // the history decides how long they live.
        std::vector<std::weak_ptr<const Pixels>> pixels;
        [[nodiscard]] bool isRetainedAs(RetainedPixelsList::const_iterator first,
                                        RetainedPixelsList::const_iterator last) const
        {
            return std::equal(first, last, pixels.begin(), pixels.end(), [](const auto& retained, const auto& kept) {
                return !retained.owner_before(kept) && !kept.owner_before(retained);
            });
        }
        // Appends the pixels `layer` (the record's own) was retained with
        // when every field that has some still has them; false, with
        // nothing appended, once the history has let go of any.
        [[nodiscard]] bool keepsPixelsOf(const ImageEditorLayer& layer, RetainedPixelsList& out) const
        {
            const std::size_t first = out.size();
            std::size_t next = 0;
            bool kept = true;
            const auto keep = [&](bool hasPixels) {
                std::shared_ptr<const Pixels> retained = next < pixels.size() ? pixels[next].lock() : nullptr;
                ++next;
                kept = kept && hasPixels == (retained != nullptr);
                out.push_back(std::move(retained));
            };
            forEachLayerPixelField(
                layer, [&](const Slot&, const PlatformImage& image) { keep(image.hasBitmap()); },
                [&](const Slot&, const ImageEditorSelectionMask& mask) { keep(!mask.alpha.empty()); });
            kept = kept && next == pixels.size();
            if (!kept)
                out.resize(first);
            return kept;
        }
    };

    static SkeletonLayers& shared()
    {
        // Never destroyed: documents may be retained during static destruction.
        static auto& layers = *new SkeletonLayers;
        return layers;
    }

    std::shared_ptr<const Made> find(const Record& live)
    {
        const std::lock_guard lock(mutex_);
        const auto found = entries_.find(live.get());
        if (found == entries_.end() || found->second.live.lock() != live)
            return nullptr;
        return found->second.made;
    }

    void keep(const Record& live, std::shared_ptr<const Made> made)
    {
        const std::lock_guard lock(mutex_);
        entries_.insert_or_assign(live.get(), Entry{live, std::move(made)});
        if (entries_.size() >= pruneAt_) {
            std::erase_if(entries_, [](const auto& entry) { return entry.second.live.expired(); });
            pruneAt_ = std::max<std::size_t>(1024, entries_.size() * 2);
        }
    }

private:
    struct Entry {
        std::weak_ptr<const ImageEditorDocumentLayers::Node> live;
        std::shared_ptr<const Made> made;
    };
    std::mutex mutex_;
    std::unordered_map<const ImageEditorDocumentLayers::Node*, Entry> entries_;
    std::size_t pruneAt_ = 1024;
};

std::atomic<std::int64_t> retainedLayerLookupCount{0};

// How far ahead of where the last match was a walk along a document looks
// for the record it expects, before asking elsewhere: far enough for a
// layer written, inserted, removed or moved one step between the two.
constexpr std::size_t retainedLookAhead = 4;

// The index, at or just after `*cursor` among `count`, of the record with
// `serial` (`serialAt(j)` gives the j-th); the cursor moves past it.
template <typename SerialAt>
std::optional<std::size_t> retainedIndexNear(std::size_t count, std::size_t* cursor, std::uint64_t serial,
                                             SerialAt&& serialAt)
{
    const std::size_t end = std::min(count, *cursor + retainedLookAhead);
    for (std::size_t j = *cursor; j < end; ++j) {
        if (serialAt(j) == serial) {
            *cursor = j + 1;
            return j;
        }
    }
    return std::nullopt;
}

} // namespace

struct ImageEditorRetainedDocument::State {
    ImageEditorDocument skeleton;
    RetainedPixelsList pixels; // in the order of the fields
    // Per layer, the serial of the live record it was retained from, and
    // where its pixels start (one more entry: where they end).
    std::vector<std::uint64_t> sources;
    std::vector<std::uint32_t> firstPixels{0};
};

namespace {

using RetainedState = std::shared_ptr<const ImageEditorRetainedDocument::State>;

// The document retained last, while the history holds it: the next one,
// made from nearly the same records, takes each unchanged layer's skeleton
// and pixels from it by walking both stacks side by side.
class LastRetained {
public:
    static RetainedState get()
    {
        const std::lock_guard lock(mutex());
        return last().lock();
    }
    static void set(const RetainedState& state)
    {
        const std::lock_guard lock(mutex());
        last() = state;
    }

private:
    static std::mutex& mutex()
    {
        static auto& shared = *new std::mutex;
        return shared;
    }
    static std::weak_ptr<const ImageEditorRetainedDocument::State>& last()
    {
        static auto& shared = *new std::weak_ptr<const ImageEditorRetainedDocument::State>;
        return shared;
    }
};

// For each layer of a retained document, the live layer of `current` that
// it was retained from, or nothing: restoring that layer gives back the live
// one itself. Found walking both stacks side by side; a layer the walk does
// not meet near where it expects is looked up by its id.
std::vector<Record> unchangedLiveLayers(const ImageEditorRetainedDocument::State& state,
                                        const ImageEditorDocument& current, std::vector<bool>* liveKept = nullptr)
{
    const ImageEditorDocumentLayers& layers = current.layers;
    std::vector<Record> unchanged(state.skeleton.layers.size());
    if (liveKept)
        liveKept->assign(layers.size(), false);
    std::size_t cursor = 0;
    for (std::size_t i = 0; i < unchanged.size(); ++i) {
        std::optional<std::size_t> found = retainedIndexNear(layers.size(), &cursor, state.sources[i],
                                                             [&](std::size_t j) { return layers.record(j)->serial; });
        if (!found) {
            ++retainedLayerLookupCount;
            found = layers.indexOf(state.skeleton.layers[i].id);
            if (found && layers.record(*found)->serial != state.sources[i])
                found.reset();
        }
        if (!found)
            continue;
        unchanged[i] = layers.record(*found);
        if (liveKept)
            (*liveKept)[*found] = true;
    }
    return unchanged;
}

// Whether `bitmap` carries the settings `pixels` were retained with.
bool hasSettingsOf(const QImage& bitmap, const Pixels& pixels)
{
    return bitmap.dotsPerMeterX() == pixels.dotsPerMeterX && bitmap.dotsPerMeterY() == pixels.dotsPerMeterY
           && bitmap.devicePixelRatio() == pixels.devicePixelRatio && bitmap.offset() == pixels.offset
           && bitmap.colorTable() == pixels.colorTable && bitmap.colorSpace() == pixels.colorSpace;
}

// The very bitmap `pixels` are kept as, when they are kept whole.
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

QImage imageOf(const Pixels& pixels, std::weak_ptr<const void>& alive)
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

// A bitmap or mask made again from retained pixels, which name it from now on.
QImage restoredImage(const std::shared_ptr<const Pixels>& pixels)
{
    std::weak_ptr<const void> alive;
    QImage bitmap = imageOf(*pixels, alive);
    ImageEditorRetainedRegistry::remember(bitmap, pixels, alive);
    return bitmap;
}

SharedBytes restoredMask(const std::shared_ptr<const Pixels>& pixels)
{
    SharedBytes bytes = bytesOf(*pixels);
    ImageEditorRetainedRegistry::rememberMask(bytes, pixels);
    return bytes;
}

// Puts the pixels back into a copy of a skeleton, field by field, with
// `restoreImage` for the images (it reads pixels[next++]) and the masks
// made again; a layer in `unchanged` becomes that live record itself.
template <typename RestoreImage>
void restorePixelFields(ImageEditorDocument& restored, const std::vector<Record>& unchanged,
                        const RetainedPixelsList& pixels, std::size_t& next, RestoreImage& restoreImage)
{
    const auto restoreMask = [&](const Slot&, ImageEditorSelectionMask& mask) {
        if (const std::shared_ptr<const Pixels>& retained = pixels[next++])
            mask.alpha = restoredMask(retained);
    };
    for (std::size_t i = 0; i < restored.layers.size(); ++i) {
        if (unchanged[i]) {
            next += pixelFieldCount(unchanged[i]->layer);
            restored.layers.replace(i, unchanged[i]);
            continue;
        }
        forEachLayerPixelField(restored.layers.edit(i), restoreImage, restoreMask);
    }
    forEachDocumentPixelField(restored, restoreMask);
}

// Whether `document`'s layers are, one for one, the records `previous` was
// made from: a look at each record's serial, nothing retained.
bool isMadeFromTheSameRecords(const ImageEditorRetainedDocument::State& previous, const ImageEditorDocument& document)
{
    const ImageEditorDocumentLayers& layers = document.layers;
    if (layers.size() != previous.sources.size())
        return false;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers.record(i)->serial != previous.sources[i])
            return false;
    }
    return true;
}

} // namespace

ImageEditorRetainedDocument::ImageEditorRetainedDocument() = default;
ImageEditorRetainedDocument::~ImageEditorRetainedDocument() = default;
ImageEditorRetainedDocument::ImageEditorRetainedDocument(const ImageEditorRetainedDocument&) = default;
ImageEditorRetainedDocument::ImageEditorRetainedDocument(ImageEditorRetainedDocument&&) noexcept = default;
ImageEditorRetainedDocument& ImageEditorRetainedDocument::operator=(const ImageEditorRetainedDocument&) = default;
ImageEditorRetainedDocument& ImageEditorRetainedDocument::operator=(ImageEditorRetainedDocument&&) noexcept = default;

const ImageEditorRetainedDocument::State& ImageEditorRetainedDocument::state() const
{
    static const State none;
    return state_ ? *state_ : none;
}

const ImageEditorDocument& ImageEditorRetainedDocument::withoutPixels() const { return state().skeleton; }

ImageEditorRetainedDocument::ImageEditorRetainedDocument(const ImageEditorDocument& document)
{
    auto made = std::make_shared<State>();
    State& state = *made;
    state.skeleton = document;
    RetainedPixelsList& pixels = state.pixels;
    const auto retainImage = [&](const Slot& slot, const PlatformImage& image) {
        pixels.push_back(image.hasBitmap() ? ImageEditorRetainedRegistry::retainImage(slot, image.bitmap) : nullptr);
    };
    const auto retainMask = [&](const Slot& slot, const ImageEditorSelectionMask& mask) {
        pixels.push_back(mask.alpha.empty() ? nullptr : ImageEditorRetainedRegistry::retainMask(slot, mask));
    };
    ImageEditorRetainedRegistry::settleBeforeStep();
    const RetainedState previous = LastRetained::get();
    if (previous && isMadeFromTheSameRecords(*previous, document)) {
        // An edit that wrote no layer (a history entry, the selection):
        // every layer's skeleton and pixels are the last document's, taken
        // whole instead of layer by layer.
        const std::size_t layerPixels = previous->firstPixels.back();
        state.skeleton.layers = previous->skeleton.layers;
        pixels.assign(previous->pixels.begin(), previous->pixels.begin() + std::ptrdiff_t(layerPixels));
        state.sources = previous->sources;
        state.firstPixels = previous->firstPixels;
        forEachDocumentPixelField(state.skeleton, [&](const Slot& slot, ImageEditorSelectionMask& mask) {
            retainMask(slot, mask);
            mask.alpha.clear();
        });
        state_ = std::move(made);
        LastRetained::set(state_);
        return;
    }
    std::size_t previousCursor = 0;
    state.sources.reserve(document.layers.size());
    state.firstPixels.reserve(document.layers.size() + 1);
    for (std::size_t i = 0; i < document.layers.size(); ++i) {
        const Record& live = document.layers.record(i);
        live->freeze();
        state.sources.push_back(live->serial);
        // A frozen record the last retained document was made from has the
        // very skeleton and pixels it had there, which that document holds.
        const auto previousSerial = [&](std::size_t j) { return previous->sources[j]; };
        if (const std::optional<std::size_t> j =
                previous ? retainedIndexNear(previous->sources.size(), &previousCursor, live->serial, previousSerial)
                         : std::nullopt) {
            pixels.insert(pixels.end(), previous->pixels.begin() + previous->firstPixels[*j],
                          previous->pixels.begin() + previous->firstPixels[*j + 1]);
            state.skeleton.layers.replace(i, previous->skeleton.layers.record(*j));
            state.firstPixels.push_back(std::uint32_t(pixels.size()));
            continue;
        }
        ++retainedLayerLookupCount;
        std::shared_ptr<const SkeletonLayers::Made> skeletonMade = SkeletonLayers::shared().find(live);
        // A record retained before is frozen, its pixels the very ones it
        // was retained with: while the history still holds them, the step
        // shares them and only layers new since then reach the registry.
        if (skeletonMade && skeletonMade->keepsPixelsOf(live->layer, pixels)) {
            state.skeleton.layers.replace(i, skeletonMade->skeleton);
            state.firstPixels.push_back(std::uint32_t(pixels.size()));
            continue;
        }
        const std::size_t first = pixels.size();
        forEachLayerPixelField(live->layer, retainImage, retainMask);
        const auto layerPixels = pixels.cbegin() + std::ptrdiff_t(first);
        if (!skeletonMade || !skeletonMade->isRetainedAs(layerPixels, pixels.cend())) {
            Record skeleton = skeletonMade ? skeletonMade->skeleton : nullptr;
            if (!skeleton) {
                ImageEditorLayer stripped = live->layer;
                forEachLayerPixelField(
                    stripped, [](const Slot&, PlatformImage& image) { image.bitmap = QImage(); },
                    [](const Slot&, ImageEditorSelectionMask& mask) { mask.alpha.clear(); });
                skeleton = std::make_shared<ImageEditorDocumentLayers::Node>(std::move(stripped));
                skeleton->freeze();
            }
            skeletonMade = std::make_shared<const SkeletonLayers::Made>(
                SkeletonLayers::Made{std::move(skeleton), {layerPixels, pixels.cend()}});
            SkeletonLayers::shared().keep(live, skeletonMade);
        }
        state.skeleton.layers.replace(i, skeletonMade->skeleton);
        state.firstPixels.push_back(std::uint32_t(pixels.size()));
    }
    forEachDocumentPixelField(state.skeleton, [&](const Slot& slot, ImageEditorSelectionMask& mask) {
        retainMask(slot, mask);
        mask.alpha.clear();
    });
    state_ = std::move(made);
    LastRetained::set(state_);
}

ImageEditorDocument ImageEditorRetainedDocument::document() const
{
    static const ImageEditorDocument none;
    return document(none);
}

ImageEditorDocument ImageEditorRetainedDocument::document(const ImageEditorDocument& current) const
{
    const State& state = this->state();
    // The live bitmaps whose bytes some retained pixels hold already.
    std::map<const Pixels*, QImage> live;
    forEachPixelField(
        current,
        [&](const Slot&, const PlatformImage& image) {
            if (!image.hasBitmap())
                return;
            if (const std::shared_ptr<const Pixels> pixels = ImageEditorRetainedRegistry::retainedAs(image.bitmap))
                live.emplace(pixels.get(), image.bitmap);
        },
        [](const Slot&, const ImageEditorSelectionMask&) {});
    ImageEditorRetainedRegistry::settleAfterRestore();
    ImageEditorDocument restored = state.skeleton;
    const std::vector<Record> unchanged = unchangedLiveLayers(state, current);
    std::size_t next = 0;
    const auto restoreImage = [&](const Slot&, PlatformImage& image) {
        const std::shared_ptr<const Pixels>& pixels = state.pixels[next++];
        if (!pixels)
            return;
        if (const auto it = live.find(pixels.get()); it != live.end()) {
            image.bitmap = it->second;
            return;
        }
        image.bitmap = restoredImage(pixels);
        live.emplace(pixels.get(), image.bitmap);
    };
    restorePixelFields(restored, unchanged, state.pixels, next, restoreImage);
    return restored;
}

namespace {

// `bitmap`, which nothing but the history shares, written in place to be
// `pixels` where its bytes differ from theirs, the pixels written added to
// `written`; false, with nothing written, when the history holds the bitmap
// with something else or the two do not fit. The history's versions
// pointing into the bitmap keep the bytes it had.
bool writeInPlace(QImage& bitmap, const Pixels& pixels, std::vector<QRect>& written)
{
    if (!pixels.isImage || bitmap.format() != pixels.format || bitmap.width() != pixels.width
        || bitmap.height() != pixels.height || bitmap.sizeInBytes() < smallBitmapBytes || bitmap.depth() % 8 != 0
        || !hasSettingsOf(bitmap, pixels))
        return false;
    std::vector<std::pair<QString, QString>> texts;
    for (const QString& textKey : bitmap.textKeys())
        texts.emplace_back(textKey, bitmap.text(textKey));
    if (texts != pixels.texts)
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
    const std::optional<std::vector<PixelTiles::Span>> spans =
        tiles->tilesDifferingAt(bitmap.constBits(), stride, tileCount / 2);
    if (!spans)
        return false;
    const int pixelBytes = bitmap.depth() / 8;
    std::vector<WrittenBlock> blocks;
    blocks.reserve(spans->size());
    for (const PixelTiles::Span& span : *spans) {
        const QRect rect(int(span.left / pixelBytes), int(span.top), int((span.right - span.left) / pixelBytes),
                         int(span.bottom - span.top));
        blocks.push_back({rect, bitmap.copy(rect)});
    }
    // Not detached: the bits are the bitmap's own.
    uchar* bits = bitmap.bits();
    for (const PixelTiles::Span& span : *spans)
        tiles->copyPartTo(span, bits + span.top * stride + span.left, stride);
    write.finish(blocks);
    for (const WrittenBlock& block : blocks)
        written.push_back(block.rect);
    return true;
}

} // namespace

ImageEditorDocument ImageEditorRetainedDocument::documentWrittenOver(
    ImageEditorDocument& live, std::optional<std::vector<ImageEditorLayerPixelsWrite>>* layerWrites) const
{
    const State& state = this->state();
    std::vector<ImageEditorLayerPixelsWrite> writes;
    bool replacedOtherwise = false;
    // Whether a layer's image came back as anything but its own live bitmap.
    // Only a layer not given back whole asks, before its live bitmap is
    // written or taken (which then answers itself).
    const auto noteReplaced = [&](const Slot& slot, const QImage& bitmap) {
        if (slot.field != Field::layerImage || replacedOtherwise)
            return;
        const std::optional<std::size_t> index = live.layers.indexOf(slot.owner);
        replacedOtherwise = !index || live.layers[*index].image.bitmap.cacheKey() != bitmap.cacheKey();
    };
    // The live layers given back as they are, which nothing here writes.
    std::vector<bool> kept;
    const std::vector<Record> unchanged = unchangedLiveLayers(state, live, &kept);
    // The live bitmaps whose bytes some retained pixels hold already, and
    // every other live bitmap by its field. Pointers: a handle held here
    // would keep a bitmap from being written in place.
    std::map<const Pixels*, const QImage*> equal;
    std::map<Slot, QImage*> bySlot;
    const auto noteEqual = [&](const PlatformImage& image) {
        if (const std::shared_ptr<const Pixels> pixels = ImageEditorRetainedRegistry::retainedAs(image.bitmap))
            equal.emplace(pixels.get(), &image.bitmap);
    };
    for (std::size_t i = 0; i < live.layers.size(); ++i) {
        if (kept[i]) {
            forEachLayerPixelField(
                live.layers[i],
                [&](const Slot&, const PlatformImage& image) {
                    if (image.hasBitmap())
                        noteEqual(image);
                },
                [](const Slot&, const ImageEditorSelectionMask&) {});
            continue;
        }
        forEachLayerPixelField(
            live.layers.edit(i),
            [&](const Slot& slot, PlatformImage& image) {
                if (!image.hasBitmap())
                    return;
                noteEqual(image);
                bySlot.emplace(slot, &image.bitmap);
            },
            [](const Slot&, ImageEditorSelectionMask&) {});
    }
    ImageEditorRetainedRegistry::settleAfterRestore();
    ImageEditorDocument restored = state.skeleton;
    std::size_t next = 0;
    const auto restoreImage = [&](const Slot& slot, PlatformImage& image) {
        const std::shared_ptr<const Pixels>& pixels = state.pixels[next++];
        if (!pixels) {
            noteReplaced(slot, image.bitmap);
            return;
        }
        if (const auto it = equal.find(pixels.get()); it != equal.end() && !it->second->isNull()) {
            image.bitmap = *it->second;
            noteReplaced(slot, image.bitmap);
            return;
        }
        image.bitmap = wholeImageOf(*pixels);
        if (!image.bitmap.isNull()) {
            noteReplaced(slot, image.bitmap);
            return;
        }
        if (const auto it = bySlot.find(slot); it != bySlot.end()) {
            QImage bitmap = std::exchange(*it->second, QImage());
            std::vector<QRect> written;
            if (writeInPlace(bitmap, *pixels, written)) {
                // Its bytes are no longer those it was found equal to.
                std::erase_if(equal, [&](const auto& entry) { return entry.second == it->second; });
                image.bitmap = std::move(bitmap);
                ImageEditorRetainedRegistry::rememberWrittenOver(image.bitmap, pixels);
                equal.emplace(pixels.get(), &image.bitmap);
                if (slot.field == Field::layerImage)
                    writes.push_back({slot.owner, image.bitmap.cacheKey(), std::move(written)});
                return;
            }
            *it->second = std::move(bitmap);
        }
        image.bitmap = restoredImage(pixels);
        noteReplaced(slot, image.bitmap);
    };
    restorePixelFields(restored, unchanged, state.pixels, next, restoreImage);
    if (layerWrites)
        *layerWrites = replacedOtherwise ? std::nullopt : std::optional(std::move(writes));
    return restored;
}

std::optional<std::size_t> ImageEditorRetainedDocument::layerImageField(const QUuid& layer) const
{
    std::optional<std::size_t> found;
    std::size_t next = 0;
    forEachPixelField(
        state().skeleton,
        [&](const Slot& slot, const PlatformImage&) {
            if (!found && slot.field == Field::layerImage && slot.owner == layer)
                found = next;
            ++next;
        },
        [&](const Slot&, const ImageEditorSelectionMask&) { ++next; });
    return found;
}

std::optional<PlatformImage> ImageEditorRetainedDocument::layerImage(const QUuid& layer,
                                                                     const ImageEditorDocument& current) const
{
    const std::optional<std::size_t> field = layerImageField(layer);
    if (!field)
        return std::nullopt;
    const auto found = std::ranges::find(state().skeleton.layers, layer, &ImageEditorLayer::id);
    PlatformImage image = found->image;
    const std::shared_ptr<const Pixels>& pixels = state().pixels[*field];
    if (!pixels)
        return image;
    ImageEditorRetainedRegistry::settleAfterRestore();
    // As document(current) does for every bitmap: a live one holding these
    // bytes already is the image.
    for (const ImageEditorLayer& live : current.layers) {
        if (live.image.hasBitmap() && ImageEditorRetainedRegistry::retainedAs(live.image.bitmap) == pixels) {
            image.bitmap = live.image.bitmap;
            return image;
        }
    }
    image.bitmap = restoredImage(pixels);
    return image;
}

std::optional<ImageEditorRetainedDocument::BitmapPart>
ImageEditorRetainedDocument::layerImagePart(const QUuid& layer, const QRect& rect) const
{
    const std::optional<std::size_t> field = layerImageField(layer);
    if (!field || !state().pixels[*field])
        return std::nullopt;
    const Pixels& pixels = *state().pixels[*field];
    BitmapPart part{QSize(pixels.width, pixels.height), rect.intersected(QRect(0, 0, pixels.width, pixels.height)), {}};
    if (part.rect.isEmpty())
        return part;
    const int depth = QImage::toPixelFormat(pixels.format).bitsPerPixel();
    if (depth % 8 != 0)
        return std::nullopt;
    part.pixels = QImage(part.rect.size(), pixels.format);
    if (part.pixels.isNull())
        return std::nullopt;
    const std::ptrdiff_t pixelBytes = depth / 8;
    const PixelTiles::Span span{part.rect.left() * pixelBytes, part.rect.top(), (part.rect.right() + 1) * pixelBytes,
                                part.rect.bottom() + 1};
    ImageEditorRetainedRegistry::tilesOf(pixels)->copyPartTo(span, part.pixels.bits(), part.pixels.bytesPerLine());
    if (!pixels.colorTable.isEmpty())
        part.pixels.setColorTable(pixels.colorTable);
    if (pixels.colorSpace.isValid())
        part.pixels.setColorSpace(pixels.colorSpace);
    part.pixels.setDevicePixelRatio(pixels.devicePixelRatio);
    return part;
}

bool operator==(const ImageEditorRetainedDocument& a, const ImageEditorRetainedDocument& b)
{
    const ImageEditorRetainedDocument::State& as = a.state();
    const ImageEditorRetainedDocument::State& bs = b.state();
    if (&as == &bs)
        return true;
    if (as.pixels.size() != bs.pixels.size() || !(as.skeleton == bs.skeleton))
        return false;
    for (std::size_t i = 0; i < as.pixels.size(); ++i) {
        const auto& left = as.pixels[i];
        const auto& right = bs.pixels[i];
        if (left == right)
            continue;
        // Masks compare by their bytes, as the document's own masks do.
        if (!left || !right || left->isImage || right->isImage || bytesOf(*left) != bytesOf(*right))
            return false;
    }
    return true;
}

bool differsNotingWhere(const PlatformImage& edited, const PlatformImage& original)
{
    const std::optional<QRect> changed =
        edited.size == original.size ? differingPixelBounds(edited.bitmap, original.bitmap) : std::nullopt;
    if (changed ? changed->isEmpty() : haveSamePixels(edited, original))
        return false;
    if (changed)
        noteBitmapChangedOnlyIn(edited.bitmap, original.bitmap, *changed);
    return true;
}

bool differsNotingWhere(const PlatformImage& edited, const PlatformImage& original, const QRect& box)
{
    if (box.isEmpty())
        return false;
    const std::optional<QRect> changed = differingPixelBounds(edited.bitmap.copy(box), original.bitmap.copy(box));
    if (!changed)
        return differsNotingWhere(edited, original);
    if (changed->isEmpty())
        return false;
    noteBitmapChangedOnlyIn(edited.bitmap, original.bitmap, changed->translated(box.topLeft()));
    return true;
}

std::int64_t retainedLayerLookups() { return retainedLayerLookupCount.load(); }

} // namespace nilt
