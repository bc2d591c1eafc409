#include "document/ImageEditorRetainedDocument.h"

#include "document/ImageEditorRetainedBitmapWriting.h"
#include "document/ImageEditorRetainedLayerTables.h"
#include "document/ImageEditorRetainedMemory.h"
#include "document/ImageEditorRetainedRegistry.h"
#include "pixels/ImageEditorPixelEquality.h"
#include "platform/FreshBitmap.h"

#include <QImage>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <type_traits>

namespace nilt {
namespace {

using ImageEditorRetainedRegistry::Field;
using ImageEditorRetainedRegistry::Pixels;
using ImageEditorRetainedRegistry::Slot;
using ImageEditorRetainedRegistry::smallBitmapBytes;

using Record = ImageEditorDocumentLayers::Record;
using RetainedPixelsList = std::vector<std::shared_ptr<const Pixels>>;

// Every pixel field of one layer, in one fixed order, its image first.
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

// `layer` with its pixels taken out (bitmaps null, mask bytes empty), in a
// frozen record.
Record strippedLayerRecord(const ImageEditorLayer& layer)
{
    ImageEditorLayer stripped = layer;
    forEachLayerPixelField(
        stripped, [](const Slot&, PlatformImage& image) { image.bitmap = QImage(); },
        [](const Slot&, ImageEditorSelectionMask& mask) { mask.alpha.clear(); });
    auto record = std::make_shared<ImageEditorDocumentLayers::Node>(std::move(stripped));
    record->freeze();
    return record;
}

std::atomic<std::int64_t> retainedLayerLookupCount{0};
std::atomic<std::int64_t> retainedLayersWalkedCount{0};
std::atomic<std::int64_t> retainedLiveLookupCount{0};

// What retained pixels each live bitmap is, if any, asked at once.
RetainedPixelsList retainedPixelsOfLive(const std::vector<const QImage*>& bitmaps)
{
    retainedLiveLookupCount += std::int64_t(bitmaps.size());
    return ImageEditorRetainedRegistry::retainedAs(bitmaps);
}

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
    using LayerList = ImageEditorRetainedLayerTables::RetainedLayerList;
    ImageEditorDocument fields; // every field but the layers and the pixels
    // Bottom first; shared whole by the documents retained from one live list.
    std::shared_ptr<const LayerList> layerList = noLayers();
    // The masks outside the layers, in the order of their fields.
    RetainedPixelsList documentPixels;
    // withoutPixels(), made once asked for: most steps are never asked.
    mutable std::once_flag skeletonMade;
    mutable ImageEditorDocument skeleton;

    [[nodiscard]] const LayerList& layers() const { return *layerList; }

private:
    static const std::shared_ptr<const LayerList>& noLayers()
    {
        static const auto& none = *new std::shared_ptr<const LayerList>(std::make_shared<const LayerList>());
        return none;
    }
};

namespace {

using ImageEditorRetainedLayerTables::RetainedLayer;
using ImageEditorRetainedLayerTables::RetainedLayerList;
using ImageEditorRetainedLayerTables::RetainedLayerLists;
using ImageEditorRetainedLayerTables::RetainedLayerRecords;
using RetainedState = std::shared_ptr<const ImageEditorRetainedDocument::State>;

// The document retained last, while the history holds it: the next one,
// made from nearly the same records, takes each unchanged layer from it by
// walking both stacks side by side.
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
                                        const ImageEditorDocument& current, std::vector<bool>& liveKept)
{
    const ImageEditorDocumentLayers& layers = current.layers;
    std::vector<Record> unchanged(state.layers().size());
    liveKept.assign(layers.size(), false);
    std::size_t cursor = 0;
    for (std::size_t i = 0; i < unchanged.size(); ++i) {
        const RetainedLayer& retained = *state.layers()[i];
        std::optional<std::size_t> found = retainedIndexNear(layers.size(), &cursor, retained.source,
                                                             [&](std::size_t j) { return layers.record(j)->serial; });
        if (!found) {
            ++retainedLayerLookupCount;
            found = layers.indexOf(retained.skeleton->layer.id);
            // A live record an earlier restore rebuilt from this very layer
            // is that layer too, though its serial is its own.
            if (found && layers.record(*found)->serial != retained.source
                && RetainedLayerRecords::shared().find(layers.record(*found)).retained.lock() != state.layers()[i])
                found.reset();
        }
        if (!found)
            continue;
        unchanged[i] = layers.record(*found);
        liveKept[*found] = true;
    }
    return unchanged;
}

// Each bitmap of the layers of `current` that a restore replaces (not
// `kept`): a layer given back as it is keeps its bitmaps, which no restored
// one needs looked up. Walking a non-const document writes those layers.
template <typename Document, typename OnBitmap>
void forEachReplacedLiveBitmap(Document& current, const std::vector<bool>& kept, OnBitmap&& onBitmap)
{
    const auto onImage = [&](const Slot& slot, auto& image) {
        if (image.hasBitmap())
            onBitmap(slot, image.bitmap);
    };
    const auto onMask = [](const Slot&, const ImageEditorSelectionMask&) {};
    for (std::size_t i = 0; i < current.layers.size(); ++i) {
        if (kept[i])
            continue;
        if constexpr (std::is_const_v<Document>)
            forEachLayerPixelField(current.layers[i], onImage, onMask);
        else
            forEachLayerPixelField(current.layers.edit(i), onImage, onMask);
    }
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

void restoreMaskFrom(const std::shared_ptr<const Pixels>& pixels, ImageEditorSelectionMask& mask)
{
    if (pixels)
        mask.alpha = restoredMask(pixels);
}

// The retained layers put back into `restored` (the document's fields, no
// layers yet): a layer in `unchanged` as that live record itself, any other
// as a copy of its skeleton given its pixels, `restoreImage(slot, image,
// pixels)` for the images and the masks made again; then the document's
// masks. A layer made again is the one it was made from to the history.
template <typename RestoreImage>
void restoreRetainedLayers(ImageEditorDocument& restored, const ImageEditorRetainedDocument::State& state,
                           const std::vector<Record>& unchanged, RestoreImage& restoreImage)
{
    const RetainedLayerList& layers = state.layers();
    restored.layers.reserve(layers.size());
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (unchanged[i]) {
            restored.layers.push_back(unchanged[i]);
            continue;
        }
        const RetainedLayer& retained = *layers[i];
        restored.layers.push_back(retained.skeleton);
        std::size_t next = 0;
        forEachLayerPixelField(
            restored.layers.edit(i),
            [&](const Slot& slot, PlatformImage& image) { restoreImage(slot, image, retained.pixels[next++]); },
            [&](const Slot&, ImageEditorSelectionMask& mask) { restoreMaskFrom(retained.pixels[next++], mask); });
        const Record& made = restored.layers.record(i);
        made->freeze();
        RetainedLayerRecords::shared().keep(made, {retained.skeleton, layers[i]});
    }
    // Every record given back is frozen and stands for its retained layer:
    // retaining this list again, unwritten, is retaining these layers.
    RetainedLayerLists::shared().keep(restored.layers.identity(), state.layerList);
    std::size_t next = 0;
    forEachDocumentPixelField(restored, [&](const Slot&, ImageEditorSelectionMask& mask) {
        restoreMaskFrom(state.documentPixels[next++], mask);
    });
}

// The first retained layer from the bottom with id `id`, if any.
const RetainedLayer* retainedLayerWithID(const ImageEditorRetainedDocument::State& state, const QUuid& id)
{
    const auto found =
        std::ranges::find_if(state.layers(), [&](const auto& layer) { return layer->skeleton->layer.id == id; });
    return found == state.layers().end() ? nullptr : found->get();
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

const ImageEditorDocument& ImageEditorRetainedDocument::withoutPixels() const
{
    const State& state = this->state();
    std::call_once(state.skeletonMade, [&] {
        state.skeleton = state.fields;
        state.skeleton.layers.reserve(state.layers().size());
        for (const std::shared_ptr<const RetainedLayer>& layer : state.layers())
            state.skeleton.layers.push_back(layer->skeleton);
    });
    return state.skeleton;
}

const ImageEditorDocument& ImageEditorRetainedDocument::withoutLayers() const { return state().fields; }

bool ImageEditorRetainedDocument::hasTheLayersOf(const ImageEditorRetainedDocument& other) const
{
    if (state().layerList == other.state().layerList)
        return true;
    return std::ranges::equal(state().layers(), other.state().layers(), [](const auto& a, const auto& b) {
        return a == b || a->skeleton == b->skeleton || a->skeleton->layer == b->skeleton->layer;
    });
}

std::size_t ImageEditorRetainedDocument::layerBytesOfItsOwn() const
{
    const State& state = this->state();
    // A list shared with another retained document is neither's own.
    if (state.layerList.use_count() > 1)
        return 0;
    std::size_t bytes = state.layers().capacity() * sizeof(state.layers()[0]);
    for (const std::shared_ptr<const RetainedLayer>& layer : state.layers()) {
        if (layer.use_count() == 1)
            bytes += sizeof(RetainedLayer) + sizeof(ImageEditorDocumentLayers::Node)
                     + layer->pixels.capacity() * sizeof(layer->pixels[0]);
    }
    return bytes;
}

namespace {

// Every layer of `layers` as the history keeps it, walking beside the
// document retained last and taking each layer it retained unchanged.
std::shared_ptr<const RetainedLayerList> retainedLayersOf(const ImageEditorDocumentLayers& layers)
{
    retainedLayersWalkedCount += std::int64_t(layers.size());
    RetainedPixelsList* into = nullptr;
    const auto retainImage = [&](const Slot& slot, const PlatformImage& image) {
        into->push_back(image.hasBitmap() ? ImageEditorRetainedRegistry::retainImage(slot, image.bitmap) : nullptr);
    };
    const auto retainMask = [&](const Slot& slot, const ImageEditorSelectionMask& mask) {
        into->push_back(mask.alpha.empty() ? nullptr : ImageEditorRetainedRegistry::retainMask(slot, mask));
    };
    const RetainedState previous = LastRetained::get();
    std::size_t previousCursor = 0;
    const auto previousSource = [&](std::size_t j) { return previous->layers()[j]->source; };
    auto made = std::make_shared<RetainedLayerList>();
    RetainedLayerList& retained = *made;
    retained.reserve(layers.size());
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const Record& live = layers.record(i);
        if (!live->isFrozen.load(std::memory_order_relaxed))
            live->freeze();
        // A frozen record the last retained document was made from is the
        // very layer it retained.
        if (const std::optional<std::size_t> j =
                previous ? retainedIndexNear(previous->layers().size(), &previousCursor, live->serial, previousSource)
                         : std::nullopt) {
            retained.push_back(previous->layers()[*j]);
            continue;
        }
        ++retainedLayerLookupCount;
        RetainedLayerRecords::Kept kept = RetainedLayerRecords::shared().find(live);
        if (std::shared_ptr<const RetainedLayer> layer = kept.retained.lock()) {
            retained.push_back(std::move(layer));
            continue;
        }
        auto layer = std::make_shared<RetainedLayer>();
        layer->source = live->serial;
        into = &layer->pixels;
        forEachLayerPixelField(live->layer, retainImage, retainMask);
        layer->skeleton = kept.skeleton ? std::move(kept.skeleton) : strippedLayerRecord(live->layer);
        RetainedLayerRecords::shared().keep(live, {layer->skeleton, layer});
        retained.push_back(std::move(layer));
    }
    return made;
}

} // namespace

ImageEditorRetainedDocument::ImageEditorRetainedDocument(const ImageEditorDocument& document)
{
    auto made = std::make_shared<State>();
    State& state = *made;
    // Copying the layers only to drop them cost two counts on every record.
    state.fields = document.withoutLayers();
    ImageEditorRetainedRegistry::settleBeforeStep();
    // Every record of a list retained before is frozen, so a list unwritten
    // since holds what was retained of it then.
    const std::uint64_t listIdentity = document.layers.identity();
    state.layerList = RetainedLayerLists::shared().find(listIdentity);
    if (!state.layerList) {
        state.layerList = retainedLayersOf(document.layers);
        RetainedLayerLists::shared().keep(listIdentity, state.layerList);
    }
    RetainedPixelsList& into = state.documentPixels;
    forEachDocumentPixelField(state.fields, [&](const Slot& slot, ImageEditorSelectionMask& mask) {
        into.push_back(mask.alpha.empty() ? nullptr : ImageEditorRetainedRegistry::retainMask(slot, mask));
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
    std::vector<bool> kept;
    const std::vector<Record> unchanged = unchangedLiveLayers(state, current, kept);
    // The live bitmaps whose bytes some retained pixels hold already, asked
    // of the registry at once.
    std::vector<const QImage*> replaced;
    forEachReplacedLiveBitmap(current, kept, [&](const Slot&, const QImage& bitmap) { replaced.push_back(&bitmap); });
    const RetainedPixelsList replacedAs = retainedPixelsOfLive(replaced);
    std::map<const Pixels*, QImage> live;
    for (std::size_t i = 0; i < replaced.size(); ++i) {
        if (replacedAs[i])
            live.emplace(replacedAs[i].get(), *replaced[i]);
    }
    ImageEditorRetainedRegistry::settleAfterRestore();
    ImageEditorDocument restored = state.fields;
    const auto restoreImage = [&](const Slot&, PlatformImage& image, const std::shared_ptr<const Pixels>& pixels) {
        if (!pixels)
            return;
        if (const auto it = live.find(pixels.get()); it != live.end()) {
            image.bitmap = it->second;
            return;
        }
        image.bitmap = restoredImage(pixels);
        live.emplace(pixels.get(), image.bitmap);
    };
    restoreRetainedLayers(restored, state, unchanged, restoreImage);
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
    const std::vector<Record> unchanged = unchangedLiveLayers(state, live, kept);
    // Every other live bitmap by its field, and those whose bytes some
    // retained pixels hold already, asked of the registry at once. Pointers:
    // a handle held here would keep a bitmap from being written in place.
    std::map<Slot, QImage*> bySlot;
    std::vector<const QImage*> replaced;
    forEachReplacedLiveBitmap(live, kept, [&](const Slot& slot, QImage& bitmap) {
        replaced.push_back(&bitmap);
        bySlot.emplace(slot, &bitmap);
    });
    const RetainedPixelsList replacedAs = retainedPixelsOfLive(replaced);
    std::map<const Pixels*, const QImage*> equal;
    for (std::size_t i = 0; i < replaced.size(); ++i) {
        if (replacedAs[i])
            equal.emplace(replacedAs[i].get(), replaced[i]);
    }
    ImageEditorRetainedRegistry::settleAfterRestore();
    ImageEditorDocument restored = state.fields;
    const auto restoreImage = [&](const Slot& slot, PlatformImage& image, const std::shared_ptr<const Pixels>& pixels) {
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
    restoreRetainedLayers(restored, state, unchanged, restoreImage);
    if (layerWrites)
        *layerWrites = replacedOtherwise ? std::nullopt : std::optional(std::move(writes));
    return restored;
}

std::optional<PlatformImage> ImageEditorRetainedDocument::layerImage(const QUuid& layer,
                                                                     const ImageEditorDocument& current) const
{
    const RetainedLayer* retained = retainedLayerWithID(state(), layer);
    if (!retained)
        return std::nullopt;
    PlatformImage image = retained->skeleton->layer.image;
    const std::shared_ptr<const Pixels>& pixels = retained->pixels.front();
    if (!pixels)
        return image;
    ImageEditorRetainedRegistry::settleAfterRestore();
    // As document(current) does for every bitmap: a live one holding these
    // bytes already is the image.
    std::vector<const QImage*> bitmaps;
    for (const ImageEditorLayer& live : current.layers) {
        if (live.image.hasBitmap())
            bitmaps.push_back(&live.image.bitmap);
    }
    const RetainedPixelsList liveAs = retainedPixelsOfLive(bitmaps);
    if (const auto found = std::ranges::find(liveAs, pixels); found != liveAs.end()) {
        image.bitmap = *bitmaps[std::size_t(found - liveAs.begin())];
        return image;
    }
    image.bitmap = restoredImage(pixels);
    return image;
}

std::optional<ImageEditorRetainedDocument::BitmapPart>
ImageEditorRetainedDocument::layerImagePart(const QUuid& layer, const QRect& rect) const
{
    const RetainedLayer* retained = retainedLayerWithID(state(), layer);
    if (!retained || !retained->pixels.front())
        return std::nullopt;
    const Pixels& pixels = *retained->pixels.front();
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
    // Masks compare by their bytes, as the document's own masks do.
    const auto samePixels = [](const RetainedPixelsList& left, const RetainedPixelsList& right) {
        return std::ranges::equal(left, right, [](const auto& l, const auto& r) {
            return l == r || (l && r && !l->isImage && !r->isImage && bytesOf(*l) == bytesOf(*r));
        });
    };
    return as.fields == bs.fields && samePixels(as.documentPixels, bs.documentPixels)
           && (as.layerList == bs.layerList
               || std::ranges::equal(as.layers(), bs.layers(), [&](const auto& l, const auto& r) {
                      return l == r
                             || ((l->skeleton == r->skeleton || l->skeleton->layer == r->skeleton->layer)
                                 && samePixels(l->pixels, r->pixels));
                  }));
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

std::int64_t retainedLiveLookups() { return retainedLiveLookupCount.load(); }

std::int64_t retainedLayersWalked() { return retainedLayersWalkedCount.load(); }

} // namespace nilt
