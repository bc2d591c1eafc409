// The retained document made from a live one: each layer's record frozen
// and its pixels given to the registry, taking what was retained of the
// same records before (the list it was written from, or the document
// retained last) rather than asking the registry about each bitmap again.

#include "document/ImageEditorRetainedDocument.h"

#include "document/ImageEditorRetainedDocumentState.h"
#include "document/ImageEditorRetainedLayerPixels.h"
#include "document/ImageEditorRetainedLayerTables.h"
#include "document/ImageEditorRetainedRegistry.h"

#include <QImage>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace nilt {
namespace {

using namespace ImageEditorRetainedLayerPixels;
using namespace ImageEditorRetainedDocumentFields;
using ImageEditorRetainedLayerTables::RetainedLayer;
using ImageEditorRetainedLayerTables::RetainedLayerList;
using ImageEditorRetainedLayerTables::RetainedLayerLists;
using ImageEditorRetainedLayerTables::RetainedLayerPixelList;
using ImageEditorRetainedLayerTables::RetainedLayerRecords;
using ImageEditorRetainedRegistry::Pixels;
using ImageEditorRetainedRegistry::Slot;

using Record = ImageEditorDocumentLayers::Record;
using RetainedPixelsList = std::vector<std::shared_ptr<const Pixels>>;
using RetainedState = std::shared_ptr<const ImageEditorRetainedDocument::State>;

std::atomic<std::int64_t> retainedSkeletonsMadeCount{0};

// `layer` with its pixels taken out (bitmaps null, mask bytes empty), in a
// frozen record.
Record strippedLayerRecord(const ImageEditorLayer& layer)
{
    retainedSkeletonsMadeCount.fetch_add(1, std::memory_order_relaxed);
    ImageEditorLayer stripped = layer;
    forEachLayerPixelField(
        stripped, [](const Slot&, PlatformImage& image) { image.bitmap = QImage(); },
        [](const Slot&, ImageEditorSelectionMask& mask) { mask.alpha.clear(); });
    auto record = std::make_shared<ImageEditorDocumentLayers::Node>(std::move(stripped));
    record->freeze();
    return record;
}

std::atomic<std::int64_t> retainedLayersWalkedCount{0};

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

// The live layers of `layers` from `first` to `last` as the history keeps
// them, added to `retained`, walking beside `previous` (the layers of a
// document retained before, from `previousFirst` to `previousLast`) and
// taking each layer it retained unchanged.
void retainLiveLayers(const ImageEditorDocumentLayers& layers, std::size_t first, std::size_t last,
                      const RetainedLayerList* previous, std::size_t previousFirst, std::size_t previousLast,
                      RetainedLayerList& retained)
{
    retainedLayersWalkedCount += std::int64_t(last - first);
    RetainedPixelsList* into = nullptr;
    std::vector<qint64>* keys = nullptr;
    bool keysHold = true;
    const auto retainImage = [&](const Slot& slot, const PlatformImage& image) {
        into->push_back(image.hasBitmap() ? ImageEditorRetainedRegistry::retainImage(slot, image.bitmap) : nullptr);
        keys->push_back(image.hasBitmap() ? image.bitmap.cacheKey() : 0);
    };
    const auto retainMask = [&](const Slot& slot, const ImageEditorSelectionMask& mask) {
        into->push_back(mask.alpha.empty() ? nullptr : ImageEditorRetainedRegistry::retainMask(slot, mask));
        keys->push_back(0);
        keysHold = keysHold && mask.alpha.empty();
    };
    std::size_t previousCursor = previousFirst;
    const auto previousSource = [&](std::size_t j) { return previous->layers[j]->source; };
    // The layer the walk expects next of the previous document, when it is
    // `live`'s layer with the very bitmaps `live` has: only its other fields
    // changed, so its pixels are the ones retained then, and the registry
    // need not be asked about each.
    const auto sameBitmapsBefore = [&](const ImageEditorLayer& live) -> const RetainedLayer* {
        if (!previous || previousCursor >= previousLast)
            return nullptr;
        const RetainedLayer& before = *previous->layers[previousCursor];
        const std::vector<qint64>& bitmapKeys = before.bitmapKeys();
        if (bitmapKeys.empty() || before.skeleton->layer.id != live.id)
            return nullptr;
        std::size_t next = 0;
        bool same = true;
        forEachLayerPixelField(
            live,
            [&](const Slot&, const PlatformImage& image) {
                same = same && next < bitmapKeys.size()
                       && bitmapKeys[next++] == (image.hasBitmap() ? image.bitmap.cacheKey() : 0);
            },
            [&](const Slot&, const ImageEditorSelectionMask& mask) {
                same = same && mask.alpha.empty() && next < bitmapKeys.size() && bitmapKeys[next++] == 0;
            });
        return same && next == bitmapKeys.size() ? &before : nullptr;
    };
    for (std::size_t i = first; i < last; ++i) {
        const Record& live = layers.record(i);
        if (!live->isFrozen.load(std::memory_order_relaxed))
            live->freeze();
        // A frozen record the last retained document was made from is the
        // very layer it retained.
        if (const std::optional<std::size_t> j = previous ? ImageEditorRetainedLayerTables::indexNearOnWalk(
                                                     previousLast, &previousCursor, live->serial, previousSource)
                                                          : std::nullopt) {
            retained.layers.push_back(previous->layers[*j]);
            continue;
        }
        ++ImageEditorRetainedLayerTables::layersLookedUp;
        RetainedLayerRecords::Kept kept = RetainedLayerRecords::find(live);
        if (std::shared_ptr<const RetainedLayer> layer = kept.retained.lock()) {
            retained.layers.push_back(std::move(layer));
            continue;
        }
        auto layer = std::make_shared<RetainedLayer>();
        layer->source = live->serial;
        if (const RetainedLayer* before = sameBitmapsBefore(live->layer)) {
            ++previousCursor;
            layer->pixelList = before->pixelList;
        } else {
            auto list = std::make_shared<RetainedLayerPixelList>();
            into = &list->pixels;
            keys = &list->bitmapKeys;
            keysHold = true;
            forEachLayerPixelField(live->layer, retainImage, retainMask);
            if (!keysHold)
                list->bitmapKeys.clear();
            layer->pixelList = std::move(list);
        }
        if (kept.skeleton) {
            layer->placement = RetainedLayer::placementOf(live->layer, kept.skeleton);
            layer->skeleton = std::move(kept.skeleton);
        } else {
            layer->skeleton = strippedLayerRecord(live->layer);
        }
        RetainedLayerRecords::keep(live, {layer->skeleton, layer});
        retained.layers.push_back(std::move(layer));
    }
}

// Every layer of `layers` as the history keeps it. A list written since a
// list it came from was named, when the history holds what it retained of
// that one, shares those layers on either side of the writes and walks only
// the layers between; any other walks beside the document retained last.
std::shared_ptr<const RetainedLayerList> retainedLayersOf(const ImageEditorDocumentLayers& layers)
{
    auto made = std::make_shared<RetainedLayerList>();
    RetainedLayerList& retained = *made;
    retained.layers.reserve(layers.size());
    const std::size_t count = layers.size();
    // The nearest: an edit names its working copy before writing it, and the
    // last list named alone made a stroke's entry walk every layer.
    std::shared_ptr<const RetainedLayerList> base;
    const std::optional<ImageEditorDocumentLayers::Lineage> lineage = layers.nearestLineage([&](std::uint64_t since) {
        base = RetainedLayerLists::shared().find(since);
        return base != nullptr;
    });
    if (base && lineage->keptBelow + lineage->keptAbove <= std::min(count, base->layers.size())) {
        const auto& from = base->layers;
        const std::size_t baseAbove = from.size() - lineage->keptAbove;
        retained.layers.append(from, 0, lineage->keptBelow);
        retainLiveLayers(layers, lineage->keptBelow, count - lineage->keptAbove, base.get(), lineage->keptBelow,
                         baseAbove, retained);
        retained.layers.append(from, baseAbove, from.size());
        retained.base = base;
        retained.keptBelow = lineage->keptBelow;
        retained.keptAbove = lineage->keptAbove;
        return made;
    }
    const RetainedState previous = LastRetained::get();
    const RetainedLayerList* previousList = previous ? previous->layerList.get() : nullptr;
    retainLiveLayers(layers, 0, count, previousList, 0, previousList ? previousList->layers.size() : 0, retained);
    return made;
}

} // namespace

ImageEditorRetainedDocument::ImageEditorRetainedDocument(const ImageEditorDocument& document)
{
    auto made = std::make_shared<State>();
    State& state = *made;
    // Copying the layers only to drop them cost two counts on every record.
    state.fields = document.withoutLayers(false);
    state.selectedLayerIDs = State::layerIDsSharedWith(LastRetained::get().get(), document.selectedLayerIDs);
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

std::int64_t retainedLayersWalked() { return retainedLayersWalkedCount.load(); }

std::int64_t retainedSkeletonsMade() { return retainedSkeletonsMadeCount.load(); }

} // namespace nilt
