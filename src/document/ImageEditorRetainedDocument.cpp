// A retained document given back: the document it restores, over the live
// one it takes unchanged layers and bitmaps from, the bitmaps a restore
// would make again, and one layer's image. Retaining one is
// ImageEditorRetainedDocumentMaking.cpp.

#include "document/ImageEditorRetainedDocument.h"

#include "document/ImageEditorLentBitmaps.h"
#include "document/ImageEditorLentDocument.h"
#include "document/ImageEditorRetainedBitmapsAhead.h"
#include "document/ImageEditorRetainedDocumentState.h"
#include "document/ImageEditorRetainedLayerTables.h"
#include "document/ImageEditorRetainedLayerPixels.h"
#include "document/ImageEditorRetainedMemory.h"
#include "document/ImageEditorRetainedRegistry.h"
#include "pixels/ImageEditorPixelEquality.h"
#include "platform/FreshBitmap.h"

#include <QImage>
#include <QScopeGuard>

#include <algorithm>
#include <atomic>
#include <map>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

namespace nilt {
namespace {

using namespace ImageEditorRetainedLayerPixels;
using namespace ImageEditorRetainedDocumentFields;
using ImageEditorRetainedRegistry::Field;
using ImageEditorRetainedRegistry::Pixels;
using ImageEditorRetainedRegistry::Slot;

using ImageEditorRetainedLayerTables::RetainedLayer;
using ImageEditorRetainedLayerTables::RetainedLayerList;
using ImageEditorRetainedLayerTables::RetainedLayerLists;
using ImageEditorRetainedLayerTables::RetainedLayerRecords;

using Record = ImageEditorDocumentLayers::Record;
using RetainedPixelsList = std::vector<std::shared_ptr<const Pixels>>;

std::atomic<std::int64_t> retainedLiveLookupCount{0};
std::atomic<std::int64_t> retainedLayersMatchedCount{0};

// What retained pixels each live bitmap is, if any, asked at once.
RetainedPixelsList retainedPixelsOfLive(const std::vector<const QImage*>& bitmaps)
{
    retainedLiveLookupCount += std::int64_t(bitmaps.size());
    return ImageEditorRetainedRegistry::retainedAs(bitmaps);
}

// The live layers a restore gives back as they are without a look at them:
// the first `keptBelow` and the last `keptAbove`, which the retained list
// and the live document's own (the one retained from it) both keep from
// one list when either was made from the other but for the layers between.
struct RetainedSpan {
    std::size_t keptBelow = 0;
    std::size_t keptAbove = 0;
    // The live list's identity before the restore: taking its bitmaps
    // writes the live layers between the ends, which names it anew, and
    // the restored list comes from the list as it was.
    std::uint64_t liveIdentity = 0;
};

RetainedSpan keptBesideLive(const ImageEditorRetainedDocument::State& state, const ImageEditorDocument& current)
{
    const std::size_t liveCount = current.layers.size();
    const std::uint64_t liveIdentity = current.layers.identity();
    const std::shared_ptr<const RetainedLayerList>& target = state.layerList;
    const std::shared_ptr<const RetainedLayerList> live = RetainedLayerLists::shared().find(liveIdentity);
    if (!live || live->layers.size() != liveCount)
        return {.liveIdentity = liveIdentity};
    if (live == target)
        return {liveCount, 0, liveIdentity};
    const RetainedLayerList* made = live->base.lock() == target   ? live.get()
                                    : target->base.lock() == live ? target.get()
                                                                  : nullptr;
    if (!made || made->keptBelow + made->keptAbove > std::min(liveCount, target->layers.size()))
        return {.liveIdentity = liveIdentity};
    return {made->keptBelow, made->keptAbove, liveIdentity};
}

// The live layers of `current` that a restore makes the retained layers
// between those a span keeps from, by their place among them.
struct LiveLayersBack {
    // The live layer a retained one was retained from: restoring that layer
    // gives back the live one itself.
    std::vector<Record> unchanged;
    // The live layer a retained one differs from only where it lies,
    // whether it shows and its style, with the very fields and bitmaps it
    // was retained with besides: it is made again as a copy of the live
    // record placed as the retained one, without a look at its bitmaps. An
    // undo or a redo of a comp that moved thousands of layers asked the
    // registry after each layer's bitmaps, and made each from its skeleton.
    std::vector<Record> placed;
};

// Whether `retained` is `live`, the layer a live record (frozen since) was
// last retained as, but for its placement: the record's bitmaps are then
// those `retained` keeps.
bool onlyPlacedApart(const RetainedLayer& retained, const RetainedLayer& live)
{
    return live.skeleton == retained.skeleton && live.samePixelListAs(retained);
}

// For each layer of a retained document between those `span` keeps, the
// live layer of `current` it is restored from, if any. Found walking both
// stacks side by side; a layer the walk does not meet near where it expects
// is looked up by its id. `liveKept` tells which live layers are given back
// or placed anew, those the span keeps among them; `sameLayer` the index of
// the live layer of each one's id that the walk met, given back or not
// (nothing when it met none). A walk that only looks ahead of a restore is
// not `counted`.
LiveLayersBack liveLayersBack(const ImageEditorRetainedDocument::State& state, const ImageEditorDocument& current,
                              const RetainedSpan& span, std::vector<bool>& liveKept,
                              std::vector<std::optional<std::size_t>>* sameLayerOut = nullptr, bool counted = true)
{
    const ImageEditorDocumentLayers& layers = current.layers;
    const std::size_t liveEnd = layers.size() - span.keptAbove;
    const std::size_t retainedEnd = state.layers().size() - span.keptAbove;
    LiveLayersBack back;
    back.unchanged.resize(retainedEnd - span.keptBelow);
    back.placed.resize(back.unchanged.size());
    liveKept.assign(layers.size(), false);
    std::fill(liveKept.begin(), liveKept.begin() + std::ptrdiff_t(span.keptBelow), true);
    std::fill(liveKept.begin() + std::ptrdiff_t(liveEnd), liveKept.end(), true);
    if (counted)
        retainedLayersMatchedCount += std::int64_t(back.unchanged.size());
    std::vector<std::optional<std::size_t>> unused;
    std::vector<std::optional<std::size_t>>& sameLayer = sameLayerOut ? *sameLayerOut : unused;
    sameLayer.assign(back.unchanged.size(), std::nullopt);
    // A live list of a few layers (Flatten's, undone) is looked through for
    // each of the thousands retained: a look-up in its id table, read
    // through an atomic share each time, cost many times the few compares.
    constexpr std::size_t fewLiveLayers = 8;
    const bool smallList = layers.size() <= fewLiveLayers;
    const auto firstIndexOf = [&](const QUuid& id) -> std::optional<std::size_t> {
        for (std::size_t j = 0; j < layers.size(); ++j) {
            if (layers[j].id == id)
                return j;
        }
        return std::nullopt;
    };
    std::size_t cursor = span.keptBelow;
    for (std::size_t i = span.keptBelow; i < retainedEnd; ++i) {
        const std::size_t k = i - span.keptBelow;
        const RetainedLayer& retained = *state.layers()[i];
        std::optional<std::size_t> found = ImageEditorRetainedLayerTables::indexNearOnWalk(
            liveEnd, &cursor, retained.source, [&](std::size_t j) { return layers.record(j)->serial; });
        if (!found) {
            // The same layer where the walk expects it, in a record an edit
            // wrote since, needs no look-up by its id; the walk goes on past it.
            const QUuid& id = retained.skeleton->layer.id;
            if (cursor < liveEnd && layers[cursor].id == id) {
                found = cursor++;
            } else {
                ImageEditorRetainedLayerTables::layersLookedUp += counted ? 1 : 0;
                found = smallList ? firstIndexOf(id) : layers.indexOf(id);
            }
            if (!found)
                continue;
            sameLayer[k] = *found;
            // One given back already is not given twice.
            if (liveKept[*found])
                continue;
            // A live record an earlier restore rebuilt from this very layer
            // is that layer too, though its serial is its own.
            const Record& live = layers.record(*found);
            if (live->serial != retained.source) {
                const std::shared_ptr<const RetainedLayer> linked = RetainedLayerRecords::retainedOf(live);
                if (linked != state.layers()[i]) {
                    if (linked && onlyPlacedApart(retained, *linked)) {
                        back.placed[k] = live;
                        liveKept[*found] = true;
                    }
                    continue;
                }
            }
        }
        back.unchanged[k] = layers.record(*found);
        sameLayer[k] = *found;
        liveKept[*found] = true;
    }
    return back;
}

// Each bitmap of the layers of `current` that a restore replaces (not
// `kept`), with the index of its layer: a layer given back as it is keeps
// its bitmaps, which no restored one needs looked up.
template <typename OnBitmap>
void forEachReplacedLiveBitmap(const ImageEditorDocument& current, const RetainedSpan& span,
                               const std::vector<bool>& kept, OnBitmap&& onBitmap)
{
    std::size_t index = 0;
    const auto onImage = [&](const Slot& slot, const PlatformImage& image) {
        if (image.hasBitmap())
            onBitmap(slot, image.bitmap, index);
    };
    const auto onMask = [](const Slot&, const ImageEditorSelectionMask&) {};
    for (index = span.keptBelow; index < current.layers.size() - span.keptAbove; ++index) {
        if (!kept[index])
            forEachLayerPixelField(current.layers[index], onImage, onMask);
    }
}

// Where the bitmaps of `layer`'s pixel fields lie, in their order.
std::vector<const QImage*> layerBitmapsOf(const ImageEditorLayer& layer)
{
    std::vector<const QImage*> bitmaps;
    forEachLayerPixelField(
        layer, [&](const Slot&, const PlatformImage& image) { bitmaps.push_back(&image.bitmap); },
        [](const Slot&, const ImageEditorSelectionMask&) {});
    return bitmaps;
}

// The bitmap of `slot` in the live layer at `index`, for taking it out: the
// layer's record is the live list's own from then on.
QImage* writableLiveBitmap(ImageEditorDocument& live, std::size_t index, const Slot& slot)
{
    QImage* found = nullptr;
    forEachLayerPixelField(
        live.layers.edit(index),
        [&](const Slot& field, PlatformImage& image) {
            if (field == slot)
                found = &image.bitmap;
        },
        [](const Slot&, ImageEditorSelectionMask&) {});
    return found;
}

// The retained layers put back into `restored` (the document's fields, no
// layers yet) over `live`: the live layers `span` keeps as they are, and
// between them a layer `back` finds unchanged as that live record itself,
// one it finds placed apart as a copy of that live record placed as the
// retained layer, any other as a copy of its skeleton given its pixels,
// `restoreImage(slot, image, pixels, k)` (k its place among those between)
// for the images and the masks made again; then the document's masks, any
// `madeAhead` made taken. A layer made again is the one it was made from to
// the history.
template <typename RestoreImage>
void restoreRetainedLayers(ImageEditorDocument& restored, const ImageEditorRetainedDocument::State& state,
                           const ImageEditorDocumentLayers& live, const RetainedSpan& span, const LiveLayersBack& back,
                           RestoreImage& restoreImage, ImageEditorRetainedBitmapsAhead* madeAhead = nullptr)
{
    const auto restoreMask = [&](const std::shared_ptr<const Pixels>& pixels, ImageEditorSelectionMask& mask) {
        restoreMaskFrom(pixels, mask, madeAhead && pixels ? madeAhead->takeMask(*pixels) : SharedBytes());
    };
    const auto& layers = state.layers();
    std::vector<Record> between;
    between.reserve(back.unchanged.size());
    for (std::size_t k = 0; k < back.unchanged.size(); ++k) {
        if (back.unchanged[k]) {
            between.push_back(back.unchanged[k]);
            continue;
        }
        const std::shared_ptr<const RetainedLayer>& retained = layers[span.keptBelow + k];
        // Made in place, placed and given its pixels in the record, which no
        // one else sees yet: a copy made first and moved in cost each layer
        // two moves more. A layer placed apart keeps the live one's pixels.
        const Record& placedApart = back.placed[k];
        auto made = std::make_shared<ImageEditorDocumentLayers::Node>(placedApart ? placedApart->layer
                                                                                  : retained->skeleton->layer);
        retained->placeOnto(made->layer);
        std::size_t next = 0;
        if (!placedApart)
            forEachLayerPixelField(
                made->layer,
                [&](const Slot& slot, PlatformImage& image) {
                    restoreImage(slot, image, retained->pixels()[next++], k);
                },
                [&](const Slot&, ImageEditorSelectionMask& mask) { restoreMask(retained->pixels()[next++], mask); });
        made->freeze();
        RetainedLayerRecords::keep(made, {retained->skeleton, retained});
        between.push_back(std::move(made));
    }
    restored.layers =
        ImageEditorDocumentLayers::spliced(live, span.keptBelow, std::move(between), span.keptAbove, span.liveIdentity);
    // Every record given back is frozen and stands for its retained layer:
    // retaining this list again, unwritten, is retaining these layers.
    RetainedLayerLists::shared().keep(restored.layers.identity(), state.layerList);
    std::size_t next = 0;
    forEachDocumentPixelField(restored, [&](const Slot&, ImageEditorSelectionMask& mask) {
        restoreMask(state.documentPixels[next++], mask);
    });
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

ImageEditorDocument ImageEditorRetainedDocument::document() const
{
    static const ImageEditorDocument none;
    return document(none);
}

ImageEditorDocument ImageEditorRetainedDocument::document(const ImageEditorDocument& current) const
{
    const State& state = this->state();
    std::vector<bool> kept;
    const RetainedSpan span = keptBesideLive(state, current);
    const LiveLayersBack back = liveLayersBack(state, current, span, kept);
    // The live bitmaps whose bytes some retained pixels hold already, asked
    // of the registry at once.
    std::vector<const QImage*> replaced;
    forEachReplacedLiveBitmap(current, span, kept,
                              [&](const Slot&, const QImage& bitmap, std::size_t) { replaced.push_back(&bitmap); });
    const RetainedPixelsList replacedAs = retainedPixelsOfLive(replaced);
    std::map<const Pixels*, QImage> live;
    for (std::size_t i = 0; i < replaced.size(); ++i) {
        if (replacedAs[i])
            live.emplace(replacedAs[i].get(), *replaced[i]);
    }
    ImageEditorRetainedRegistry::settleAfterRestore();
    ImageEditorDocument restored = state.fieldsWithSelectedLayerIDs();
    const auto restoreImage = [&](const Slot&, PlatformImage& image, const std::shared_ptr<const Pixels>& pixels,
                                  std::size_t) {
        if (!pixels)
            return;
        if (const auto it = live.find(pixels.get()); it != live.end()) {
            image.bitmap = it->second;
            return;
        }
        image.bitmap = restoredImage(pixels);
        live.emplace(pixels.get(), image.bitmap);
    };
    restoreRetainedLayers(restored, state, current.layers, span, back, restoreImage);
    return restored;
}

namespace {

// A live bitmap a restore wrote in place, given back to its layer with the
// bytes of the version it held (`was`) written back over those of `is`;
// as a version made again when it cannot be written back, and, refused
// that too, as it was written, the layer keeping a bitmap at least.
void writeBackInPlace(QImage& live, QImage written, const std::shared_ptr<const Pixels>& was, const Pixels* is) noexcept
{
    try {
        if (was) {
            std::vector<QRect> rects;
            if (writeInPlace(written, *was, rects, is)) {
                ImageEditorRetainedRegistry::rememberWrittenOver(written, was);
                live = std::move(written);
                return;
            }
            if (QImage made = restoredImage(was); !made.isNull()) {
                live = std::move(made);
                return;
            }
        }
    } catch (...) {
        // Refused memory again: the bitmap as written is what is left.
    }
    live = std::move(written);
}

} // namespace

ImageEditorDocument
ImageEditorRetainedDocument::documentWrittenOver(ImageEditorDocument& live,
                                                 std::optional<std::vector<ImageEditorLayerPixelsWrite>>* layerWrites,
                                                 ImageEditorRetainedBitmapsAhead* madeAhead) const
{
    const State& state = this->state();
    std::vector<ImageEditorLayerPixelsWrite> writes;
    bool replacedOtherwise = false;
    // Whether a layer's image came back as anything but its own live bitmap.
    // Only a layer not given back whole asks, before its live bitmap is
    // written or taken (which then answers itself).
    std::vector<std::optional<std::size_t>> sameLayer;
    const auto noteReplaced = [&](const Slot& slot, const QImage& bitmap, std::size_t k) {
        if (slot.field != Field::layerImage || replacedOtherwise)
            return;
        const std::optional<std::size_t> index = sameLayer[k] ? sameLayer[k] : live.layers.indexOf(slot.owner);
        replacedOtherwise = !index || live.layers[*index].image.bitmap.cacheKey() != bitmap.cacheKey();
    };
    // The live layers given back as they are, which nothing here writes.
    std::vector<bool> kept;
    const RetainedSpan span = keptBesideLive(state, live);
    const LiveLayersBack back = liveLayersBack(state, live, span, kept, &sameLayer);
    // Every other live bitmap by its field, and those whose bytes some
    // retained pixels hold already, asked of the registry at once. Pointers:
    // a handle held here would keep a bitmap from being written in place.
    // Read in place: a layer's record is made the live list's own only when
    // its bitmap is taken, where a copy of every record shared elsewhere
    // cost an undo of thousands of layers a copy of each.
    struct LiveBitmap {
        const QImage* bitmap = nullptr;
        std::size_t index = 0;
    };
    std::vector<const QImage*> replaced;
    std::vector<std::pair<Slot, std::size_t>> replacedSlots;
    forEachReplacedLiveBitmap(live, span, kept, [&](const Slot& slot, const QImage& bitmap, std::size_t index) {
        replaced.push_back(&bitmap);
        replacedSlots.emplace_back(slot, index);
    });
    const RetainedPixelsList replacedAs = retainedPixelsOfLive(replaced);
    // A record shared elsewhere is copied where a bitmap is taken out of it;
    // held here, the bitmaps read in it stay while this restore points at
    // them. One the live list alone holds but frozen (the history's) is
    // copied too and let go of, which the write in place needs: what
    // pointed into it points into the copy from then on.
    std::vector<Record> readRecords;
    std::unordered_map<const Pixels*, const QImage*> equal;
    equal.reserve(replaced.size());
    for (std::size_t i = 0; i < replaced.size(); ++i) {
        if (replacedAs[i])
            equal.emplace(replacedAs[i].get(), replaced[i]);
    }
    // The live bitmaps by their field and what each is to the history, for a
    // write in place, listed at the first bitmap that may be written (before
    // any is): an undo of a regrouping of thousands of layers writes none.
    std::unordered_map<Slot, LiveBitmap, ImageEditorRetainedRegistry::SlotHash> bySlot;
    std::unordered_map<const QImage*, const Pixels*> liveAs;
    bool liveBitmapsListed = false;
    const auto listLiveBitmaps = [&] {
        if (std::exchange(liveBitmapsListed, true))
            return;
        bySlot.reserve(replaced.size());
        for (std::size_t i = 0; i < replaced.size(); ++i) {
            bySlot.emplace(replacedSlots[i].first, LiveBitmap{replaced[i], replacedSlots[i].second});
            if (replacedAs[i])
                liveAs.emplace(replaced[i], replacedAs[i].get());
        }
    };
    ImageEditorRetainedRegistry::settleAfterRestore();
    std::optional<ImageEditorDocument> restored(state.fieldsWithSelectedLayerIDs());
    // The live bitmaps written in place so far, each with the version it
    // held: a restore refused memory after one was written writes it back,
    // so that the live document is the one it was, not one whose layers
    // lost their pixels with the restored document, or hold undone bytes
    // beside those it kept. Room made first: noted once written, a layer
    // is noted without asking for memory.
    struct WrittenInPlace {
        QImage* live = nullptr;
        QImage written;
        std::shared_ptr<const Pixels> was;
        const Pixels* is = nullptr;
    };
    std::vector<WrittenInPlace> writtenInPlace;
    writtenInPlace.reserve(replaced.size());
    const auto retainedAsShared = [&](const Pixels* pixels) {
        const auto at = std::ranges::find_if(replacedAs, [&](const auto& each) { return each.get() == pixels; });
        return at == replacedAs.end() ? std::shared_ptr<const Pixels>() : *at;
    };
    const auto restoreImage = [&](const Slot& slot, PlatformImage& image, const std::shared_ptr<const Pixels>& pixels,
                                  std::size_t k) {
        if (!pixels) {
            noteReplaced(slot, image.bitmap, k);
            return;
        }
        if (const auto it = equal.find(pixels.get()); it != equal.end() && !it->second->isNull()) {
            image.bitmap = *it->second;
            noteReplaced(slot, image.bitmap, k);
            return;
        }
        image.bitmap = wholeImageOf(*pixels);
        if (!image.bitmap.isNull()) {
            noteReplaced(slot, image.bitmap, k);
            return;
        }
        // A bitmap made ahead was found to differ from the live one in most
        // tiles, which a write in place would refuse after reading them, or
        // in more than its caller would have written in place.
        listLiveBitmaps();
        const auto it = madeAhead && madeAhead->lists(*pixels) ? bySlot.end() : bySlot.find(slot);
        if (it != bySlot.end()) {
            // The write in place takes its bitmap back from work it was lent
            // to anyway; asked after this, a lent copy of the document shares
            // the record read here, and the write found its bitmap shared and
            // made the whole layer again from tiles on the window's thread
            // (15 to 100 ms for a 4096 x 4096 layer).
            ImageEditorLentBitmaps::reclaim(*it->second.bitmap);
            ImageEditorLentDocument::reclaim(*it->second.bitmap);
            const Record& read = live.layers.record(it->second.index);
            const bool held = read.use_count() > 1;
            if (held)
                readRecords.push_back(read);
            const std::vector<const QImage*> readBitmaps =
                held ? std::vector<const QImage*>() : layerBitmapsOf(read->layer);
            const auto as = liveAs.find(it->second.bitmap);
            const Pixels* bitmapAs = as == liveAs.end() ? nullptr : as->second;
            QImage* const taken = writableLiveBitmap(live, it->second.index, slot);
            if (const std::vector<const QImage*> copied =
                    held ? std::vector<const QImage*>() : layerBitmapsOf(live.layers[it->second.index]);
                copied != readBitmaps) {
                const auto moved = [&](const QImage* bitmap) {
                    const auto at = std::ranges::find(readBitmaps, bitmap);
                    return at == readBitmaps.end() ? bitmap : copied[std::size_t(at - readBitmaps.begin())];
                };
                for (auto& entry : bySlot)
                    entry.second.bitmap = moved(entry.second.bitmap);
                for (auto& entry : equal)
                    entry.second = moved(entry.second);
                std::unordered_map<const QImage*, const Pixels*> movedAs;
                movedAs.reserve(liveAs.size());
                for (const auto& [bitmap, pixelsAs] : liveAs)
                    movedAs.emplace(moved(bitmap), pixelsAs);
                liveAs = std::move(movedAs);
            }
            QImage bitmap = taken ? std::exchange(*taken, QImage()) : QImage();
            // The live layer goes without its bitmap only while it is written:
            // memory refused before the write (the readings it is taken back
            // from, the parts the history keeps of it) gives it back, where the
            // live document kept none and the layer's pixels went with an undo
            // that answered that nothing had changed.
            auto giveBack = qScopeGuard([&] {
                if (taken)
                    *taken = std::move(bitmap);
            });
            std::vector<QRect> written;
            std::shared_ptr<const Pixels> was = bitmapAs ? retainedAsShared(bitmapAs) : nullptr;
            if (taken && writeInPlace(bitmap, *pixels, written, bitmapAs)) {
                giveBack.dismiss();
                writtenInPlace.push_back({taken, bitmap, std::move(was), pixels.get()});
                // Its bytes are no longer those it was found equal to.
                std::erase_if(equal, [&](const auto& entry) {
                    return entry.second == it->second.bitmap || entry.second == taken;
                });
                image.bitmap = std::move(bitmap);
                ImageEditorRetainedRegistry::rememberWrittenOver(image.bitmap, pixels);
                equal.emplace(pixels.get(), &image.bitmap);
                if (slot.field == Field::layerImage)
                    writes.push_back({slot.owner, image.bitmap.cacheKey(), std::move(written)});
                return;
            }
        }
        std::weak_ptr<const void> alive;
        QImage made = madeAhead ? madeAhead->take(*pixels, alive) : QImage();
        image.bitmap = restoredImage(pixels, std::move(made), alive);
        noteReplaced(slot, image.bitmap, k);
    };
    try {
        restoreRetainedLayers(*restored, state, live.layers, span, back, restoreImage, madeAhead);
    } catch (...) {
        // Gone first: the bitmaps written are then this restore's alone, to
        // be written back in place.
        restored.reset();
        for (auto it = writtenInPlace.rbegin(); it != writtenInPlace.rend(); ++it)
            writeBackInPlace(*it->live, std::move(it->written), it->was, it->is);
        throw;
    }
    if (layerWrites)
        *layerWrites = replacedOtherwise ? std::nullopt : std::optional(std::move(writes));
    return std::move(*restored);
}

ImageEditorRetainedBitmapsAhead ImageEditorRetainedDocument::bitmapsToMakeOver(const ImageEditorDocument& live,
                                                                               qsizetype bytesFrom,
                                                                               qsizetype writtenInPlaceUpTo) const
{
    // The walk documentWrittenOver takes, answering at each bitmap it would
    // reach the questions it would ask there, without writing. The step's
    // retaining of the live document first tiles what the history alone
    // holds by then: done now, a version it tiles is known to need making.
    // Tiling waits for the tiles a write in place left, which reading
    // tiles here would make anyway.
    ImageEditorRetainedRegistry::makeWrittenTilesNow();
    ImageEditorRetainedRegistry::settleBeforeRestore();
    const State& state = this->state();
    ImageEditorRetainedBitmapsAhead ahead;
    std::vector<bool> kept;
    const RetainedSpan span = keptBesideLive(state, live);
    const LiveLayersBack back = liveLayersBack(state, live, span, kept, nullptr, false);
    std::unordered_map<Slot, const QImage*, ImageEditorRetainedRegistry::SlotHash> bySlot;
    std::vector<const QImage*> replaced;
    forEachReplacedLiveBitmap(live, span, kept, [&](const Slot& slot, const QImage& bitmap, std::size_t) {
        replaced.push_back(&bitmap);
        bySlot.emplace(slot, &bitmap);
    });
    std::unordered_set<const Pixels*> equal;
    for (const std::shared_ptr<const Pixels>& pixels : ImageEditorRetainedRegistry::retainedAs(replaced)) {
        if (pixels)
            equal.insert(pixels.get());
    }
    // A mask kept whole is given back as it is; one kept as tiles is made
    // again whole, as a bitmap is.
    const auto listMask = [&](const std::shared_ptr<const Pixels>& pixels) {
        if (pixels && !pixels->isImage && qsizetype(pixels->byteCount) >= bytesFrom
            && !ImageEditorRetainedRegistry::tilesOf(*pixels)->wholeSource())
            ahead.add(pixels, qint64(pixels->byteCount));
    };
    const auto& layers = state.layers();
    for (std::size_t k = 0; k < back.unchanged.size(); ++k) {
        if (back.unchanged[k] || back.placed[k])
            continue;
        const RetainedLayer& retained = *layers[span.keptBelow + k];
        std::size_t next = 0;
        forEachLayerPixelField(
            retained.skeleton->layer,
            [&](const Slot& slot, const PlatformImage&) {
                const std::shared_ptr<const Pixels>& pixels = retained.pixels()[next++];
                if (!pixels || !pixels->isImage || equal.contains(pixels.get()))
                    return;
                const qint64 bytes =
                    qint64(QImage::toPixelFormat(pixels->format).bitsPerPixel()) * pixels->width / 8 * pixels->height;
                if (bytes < bytesFrom)
                    return;
                // Kept whole, the bitmap itself is given back. Whatever else
                // held it until now (a cache of the document just replaced)
                // may let go before the step lands, and the history tile it:
                // taken ahead as it is, it stays whole and costs nothing.
                if (!wholeImageOf(*pixels).isNull()) {
                    ahead.add(pixels, 0);
                    return;
                }
                if (const auto it = bySlot.find(slot);
                    it != bySlot.end() && mayWriteInPlace(*it->second, *pixels, writtenInPlaceUpTo))
                    return;
                ahead.add(pixels, bytes);
            },
            [&](const Slot&, const ImageEditorSelectionMask&) { listMask(retained.pixels()[next++]); });
    }
    for (const std::shared_ptr<const Pixels>& pixels : state.documentPixels)
        listMask(pixels);
    return ahead;
}

std::optional<PlatformImage> ImageEditorRetainedDocument::layerImage(const QUuid& layer,
                                                                     const ImageEditorDocument& current) const
{
    const RetainedLayer* retained = ImageEditorRetainedDocumentFields::retainedLayerWithID(state(), layer);
    if (!retained)
        return std::nullopt;
    PlatformImage image = retained->skeleton->layer.image;
    const std::shared_ptr<const Pixels>& pixels = retained->pixels().front();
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

std::int64_t retainedLayerLookups() { return ImageEditorRetainedLayerTables::layersLookedUp.load(); }

std::int64_t retainedLiveLookups() { return retainedLiveLookupCount.load(); }

std::int64_t retainedLayersMatched() { return retainedLayersMatchedCount.load(); }

std::int64_t retainedRecordLinksVisited() { return RetainedLayerRecords::entriesVisited.load(); }

} // namespace nilt
