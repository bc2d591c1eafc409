#include "project/ImageEditorProjectUnsavedChanges.h"

#include "document/ImageEditorLentBitmaps.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/project/ImageEditorProjectBaselineBitmaps.h"
#include "editor/project/ImageEditorProjectBaselineRecording.h"
#include "editor/project/ImageEditorProjectDocumentFromEditor.h"
#include "editor/project/ImageEditorProjectEncodedImageCache.h"
#include "editor/project/ImageEditorProjectLayerKeys.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace nilt {
namespace {

// Stands in for the payload of a bitmap that is known to encode apart from
// the baseline's payload in its place. It is not a PNG (those begin with
// their signature), and it is only ever put where the baseline's payload is
// other bytes, so the record it goes into differs from the baseline exactly
// where the encoded record would.
const QByteArray& changedBitmapMarker()
{
    static const QByteArray marker = QByteArrayLiteral("nilt: changed bitmap, left unencoded");
    return marker;
}

struct BitmapPosition {
    std::size_t layerIndex = 0;
    ImageEditorProjectBitmapSlot slot = ImageEditorProjectBitmapSlot::image;
};

// Slots whose payload the writer requires: a layer that gains such a bitmap
// either gains a payload or fails to build, and both answer "changed".
bool isRequiredSlot(ImageEditorProjectBitmapSlot slot)
{
    return slot == ImageEditorProjectBitmapSlot::mask || slot == ImageEditorProjectBitmapSlot::postFilterCutoutMask;
}

// The image encoder of the check: it answers from what is known and encodes
// only what is not. Called from the writer's threads; it only reads, apart
// from the cache, which guards itself.
//
// Why the marker keeps the answer. The check compares the record built here
// with the baseline, payload by payload in place (the checkpoint) or as
// whole encodings (the fallback); a record that differs in one payload
// differs either way. Suppose the encoded record matched the baseline. Then
// every layer would sit where it sat, with its kind, and so would the
// smart-object sources, so each payload would be where the writer put the
// payload of the baseline's bitmap in the same layer and slot, and would
// equal it. PNG is lossless: bytes equal to that payload decode to that
// bitmap's pixels. The marker goes only where the pixels provably decode
// otherwise, or where the baseline's layer had no such bitmap at all, so the
// encoded record cannot match the baseline, and with the marker it does not
// either: the answer is "changed" both ways.
//
// Pending payloads. The baseline holds one in place of the bytes of a bitmap
// it left to the background, and no real payload equals it. So the check
// puts the same one wherever encoding would give that bitmap's bytes: in the
// bitmap's own place when the pixels there are the same (or, when the
// pixels cannot tell, encode alike), and for the very same pixels where the
// place is not known. Everywhere else it gives real bytes or the marker,
// which differ from the pending payload as the encodings would differ.
class CheckImageEncoder {
public:
    // With `cache`, the baseline's real payloads answer too when they are
    // that cache's; with `cache` null, `encode` alone turns bitmaps into bytes.
    CheckImageEncoder(const ImageEditorDocument& document, const ImageEditorProjectSaveState& state,
                      ImageEditorProjectEncodedImageCache* cache, ImageEditorProjectImageEncoder encode,
                      const ImageEditorProjectLentBitmaps* lent = nullptr)
        : cache_(cache),
          encode_(std::move(encode)),
          lent_(lent)
    {
        if (state.bitmaps) {
            baseline_ = &*state.bitmaps;
            sameEncoder_ = cache && state.bitmaps->encoderID == cache->id();
        }
        // The writer is handed these very images, so their addresses tell
        // where each payload goes; an image it copied first is simply not
        // found here and gets no marker.
        for (std::size_t index = 0; index < document.layers.size(); ++index) {
            for (std::size_t slot = 0; slot < imageEditorProjectBitmapSlotCount; ++slot) {
                const auto bitmapSlot = ImageEditorProjectBitmapSlot(slot);
                if (const PlatformImage* image = layerBitmap(document.layers[index], bitmapSlot))
                    positions_.emplace(image, BitmapPosition{index, bitmapSlot});
            }
        }
    }

    std::optional<QByteArray> operator()(const PlatformImage& image) const
    {
        const ImageEditorProjectLentBitmaps::Lent* lent = lent_ ? lent_->find(image) : nullptr;
        if (!lent)
            return payload(image, image, {});
        // A write waits for a reading that gives its bitmap back when asked,
        // so nothing but the bitmap's own pixels is waited for while reading.
        if (sameEncoder_)
            std::call_once(digestsTaken_, [this] { baseline_->takeDigests(); });
        // Taken back for a write, the bitmap fails the build; the check then
        // asks again about the state the write made. A write landing while
        // it is read stops the reading instead of copying the bitmap.
        using Giving = ImageEditorLentBitmaps::Giving;
        const bool stoppable = cache_ && cache_->isStoppable();
        const std::optional<ImageEditorLentBitmaps::Reading> reading =
            lent_->loans()->read(lent->number, stoppable ? Giving::whenAsked : Giving::whenDone);
        if (!reading)
            return std::nullopt;
        std::function<bool()> stops;
        if (stoppable)
            stops = [&reading] { return reading->isWanted(); };
        return payload(image, PlatformImage(image.size, reading->bitmap()), stops);
    }

private:
    // The bytes for `image`, which stands at `placed` in the document;
    // nothing once `stops` says yes.
    std::optional<QByteArray> payload(const PlatformImage& placed, const PlatformImage& image,
                                      const std::function<bool()>& stops) const
    {
        const auto stopped = [&stops] { return stops && stops(); };
        if (!image.hasBitmap())
            return encode_(image); // nothing, as encoding would give
        // A plain encoder is not known to take every bitmap, and a refusal
        // must still answer "changed": it is asked first.
        std::optional<QByteArray> encodedHere;
        if (!cache_) {
            encodedHere = encode_(image);
            if (!encodedHere)
                return encodedHere;
        }
        const ImageEditorProjectBaselineBitmap* compared = nullptr;
        std::optional<BitmapPosition> place;
        if (baseline_) {
            if (const auto position = positions_.find(&placed); position != positions_.end()) {
                place = position->second;
                compared = baseline_->find(place->layerIndex, place->slot);
            }
            if (compared && compared->payload && isPendingPayload(*compared->payload))
                return againstPending(image, *compared, std::move(encodedHere), stops);
            if (!compared || !compared->payload) {
                if (std::optional<QByteArray> pending = baseline_->pendingPayloadOf(image.bitmap))
                    return pending;
            }
        }
        if (cache_) {
            if (std::optional<QByteArray> bytes = cache_->cached(image))
                return bytes;
        }
        if (sameEncoder_) {
            if (compared && compared->payload) {
                const ImageEditorProjectPayloadComparison comparison =
                    comparePayloadWithBaseline(image.bitmap, *compared, stops);
                if (stopped())
                    return std::nullopt;
                switch (comparison) {
                case ImageEditorProjectPayloadComparison::same:
                    return compared->payload;
                case ImageEditorProjectPayloadComparison::different:
                    if (*compared->payload != changedBitmapMarker())
                        return changedBitmapMarker();
                    break;
                case ImageEditorProjectPayloadComparison::unknown:
                    break;
                }
            } else if (place && !compared && isRequiredSlot(place->slot)
                       && baseline_->lacks(place->layerIndex, place->slot)) {
                return changedBitmapMarker();
            }
            // The same pixels elsewhere in the baseline give the same bytes.
            // Comparing stops at the first differing row, far below the
            // cost of the encoding it may save.
            if (std::optional<QByteArray> bytes = payloadOfSamePixels(image.bitmap, compared, stops))
                return bytes;
            if (stopped())
                return std::nullopt;
        }
        return encodedHere ? encodedHere : encoded(image, stops);
    }

    std::optional<QByteArray> encoded(const PlatformImage& image, const std::function<bool()>& stops) const
    {
        return cache_ && stops ? cache_->encoded(image, stops) : encode_(image);
    }

    // The bytes for `image` in the place of a baseline bitmap whose payload
    // is pending.
    std::optional<QByteArray> againstPending(const PlatformImage& image, const ImageEditorProjectBaselineBitmap& saved,
                                             std::optional<QByteArray> bytes, const std::function<bool()>& stops) const
    {
        const ImageEditorProjectPayloadComparison comparison = comparePayloadWithBaseline(image.bitmap, saved, stops);
        if (stops && stops())
            return std::nullopt;
        switch (comparison) {
        case ImageEditorProjectPayloadComparison::same:
            return saved.payload;
        case ImageEditorProjectPayloadComparison::different:
            // Only a PNG encoder makes different pixels encode apart.
            if (cache_)
                return changedBitmapMarker();
            break;
        case ImageEditorProjectPayloadComparison::unknown:
            break;
        }
        // Undecided by the pixels: both are encoded (the saved bitmap mostly
        // comes from the cache, warmed since the baseline was taken). A
        // large saved bitmap is held only as its digest: its bytes, unknown,
        // are taken to differ, and the document reads as changed.
        if (!bytes)
            bytes = encoded(image, stops);
        if (!bytes || saved.bitmap.isNull())
            return bytes;
        const std::optional<QByteArray> savedBytes = encode_(PlatformImage(saved.bitmap));
        if (savedBytes && *savedBytes == *bytes)
            return saved.payload;
        return bytes;
    }

    // Real payloads only: a pending one stands for its own place.
    std::optional<QByteArray> payloadOfSamePixels(const QImage& bitmap, const ImageEditorProjectBaselineBitmap* skipped,
                                                  const std::function<bool()>& stops) const
    {
        for (const ImageEditorProjectBaselineBitmaps::LayerBitmaps& layer : baseline_->layers) {
            for (const ImageEditorProjectBaselineBitmaps::LayerBitmaps::Entry& entry : layer) {
                const ImageEditorProjectBaselineBitmap& saved = entry.bitmap;
                if (saved.payload && &saved != skipped && !isPendingPayload(*saved.payload)
                    && comparePayloadWithBaseline(bitmap, saved, stops) == ImageEditorProjectPayloadComparison::same)
                    return saved.payload;
            }
        }
        return std::nullopt;
    }

    ImageEditorProjectEncodedImageCache* cache_ = nullptr;
    ImageEditorProjectImageEncoder encode_;
    const ImageEditorProjectBaselineBitmaps* baseline_ = nullptr;
    bool sameEncoder_ = false;
    const ImageEditorProjectLentBitmaps* lent_ = nullptr;
    std::unordered_map<const PlatformImage*, BitmapPosition> positions_;
    mutable std::once_flag digestsTaken_;
};

// `source` is the view model or a copy of its state, `state` the resolved
// baseline.
template <typename Source>
bool decide(const Source& source, const ImageEditorProjectSaveState& state,
            const std::function<ImageEditorProjectImageEncoder()>& imageEncoder)
{

    // Bitmaps are left out of the metadata, so empty bytes stand in for them
    // and nothing is encoded here. A failure only skips this pass.
    const ImageEditorProjectImageEncoder noImages = [](const PlatformImage&) {
        return std::optional<QByteArray>(QByteArray());
    };
    if (const auto light = makeProjectDocument(source, noImages)) {
        const auto metadata = ImageEditorProjectSaveMetadata::make(*light);
        if (metadata && state.metadataDiffers(*metadata))
            return true;
    }

    const auto project = makeProjectDocument(source, imageEncoder());
    if (!project)
        return true;
    if (state.contentCheckpoint) {
        const auto comparison = state.checkpointComparison(*project);
        if (!comparison)
            return true;
        if (*comparison == ImageEditorProjectCheckpointComparison::match)
            return false;
        if (*comparison == ImageEditorProjectCheckpointComparison::differs)
            return true;
    }
    // Undecided, or no checkpoint: the whole record against the saved bytes.
    const auto matchesData = state.recordMatchesData(*project);
    return !matchesData || !*matchesData;
}

template <typename Source>
bool decideThroughCache(const Source& source, const ImageEditorDocument& document,
                        const ImageEditorProjectSaveState& state, ImageEditorProjectEncodedImageCache& pngCache,
                        const ImageEditorProjectLentBitmaps* lent = nullptr)
{
    // Made only once the metadata pass has not answered, which it mostly does.
    return decide(source, state, [&]() -> ImageEditorProjectImageEncoder {
        auto encoder = std::make_shared<const CheckImageEncoder>(document, state, &pngCache, pngCache.encoder(), lent);
        return [encoder](const PlatformImage& image) { return (*encoder)(image); };
    });
}

// How the record's fields beside its layers compare with the baseline's.
// They differ after every step (its history title): then so does its
// metadata, and the record is changed, told at no cost per layer and
// without a pending baseline encoded. Unknown where either cannot tell.
enum class Shells { differ, same, unknown };

Shells compareShells(const ImageEditorProjectSource& source, const ImageEditorProjectSaveState& state)
{
    const QByteArray saved = state.shellDigest();
    if (saved.isEmpty())
        return Shells::unknown;
    const QByteArray current = projectShellDigest(source);
    if (current.isEmpty())
        return Shells::unknown;
    return current == saved ? Shells::same : Shells::differ;
}

// Whether the layer keys tell the state unchanged, their shells being the
// same: an undo back to the baseline, or an edit that is not a step undone
// by hand, is then told from the layers written since alone. Only when the
// baseline's payloads came from `pngCache`'s encoder, as the check's do (a
// pending baseline's from the shared one): the same pixels then give the
// same payloads on both sides.
bool layersTellUnchanged(const ImageEditorProjectSource& source, const ImageEditorProjectSaveState& state,
                         const ImageEditorProjectEncodedImageCache& pngCache,
                         const ImageEditorProjectLentBitmaps* lent = nullptr,
                         const std::vector<std::uint64_t>* serials = nullptr)
{
    const bool sameEncoder = state.pending ? &pngCache == &ImageEditorProjectEncodedImageCache::sharedPNG()
                                           : state.bitmaps && state.bitmaps->encoderID == pngCache.id();
    if (!sameEncoder)
        return false;
    const std::shared_ptr<const ImageEditorProjectLayerKeys> keys = state.keysByLayer();
    return keys && keys->tellSame(source.document, lent, serials);
}

// Whether the window's baseline is pending and taken of its state as it is.
bool isTheStateOfAPendingBaseline(const ImageEditorViewModel& viewModel)
{
    const ImageEditorProjectSaveState& state = viewModel.documentLevel.projectSaveState;
    return state.pending && state.isPendingOf(projectSource(viewModel));
}

} // namespace

bool hasUnsavedChanges(const ImageEditorViewModel& viewModel)
{
    return hasUnsavedChanges(viewModel, ImageEditorProjectEncodedImageCache::sharedPNG());
}

bool hasUnsavedChanges(const ImageEditorViewModel& viewModel, ImageEditorProjectEncodedImageCache& pngCache)
{
    if (isTheStateOfAPendingBaseline(viewModel))
        return false;
    const ImageEditorProjectSaveState& saved = viewModel.documentLevel.projectSaveState;
    switch (compareShells(projectShell(viewModel), saved)) {
    case Shells::differ:
        return true;
    case Shells::same:
        if (layersTellUnchanged(projectSource(viewModel), saved, pngCache))
            return false;
        break;
    case Shells::unknown:
        break;
    }
    return decideThroughCache(viewModel, viewModel.document.get(), viewModel.documentLevel.projectSaveState.resolved(),
                              pngCache);
}

bool hasUnsavedChanges(const ImageEditorViewModel& viewModel, const ImageEditorProjectImageEncoder& imageEncoder)
{
    if (isTheStateOfAPendingBaseline(viewModel))
        return false;
    if (compareShells(projectShell(viewModel), viewModel.documentLevel.projectSaveState) == Shells::differ)
        return true;
    const ImageEditorProjectSaveState& state = viewModel.documentLevel.projectSaveState.resolved();
    return decide(viewModel, state, [&]() -> ImageEditorProjectImageEncoder {
        // Without pending payloads in the baseline there is nothing to stand
        // in for, and every bitmap goes straight to the encoder.
        if (!state.bitmaps)
            return imageEncoder;
        auto encoder =
            std::make_shared<const CheckImageEncoder>(viewModel.document.get(), state, nullptr, imageEncoder);
        return [encoder](const PlatformImage& image) { return (*encoder)(image); };
    });
}

std::function<std::optional<bool>()> unsavedChangesCheck(const ImageEditorViewModel& viewModel)
{
    return unsavedChangesCheck(viewModel, ImageEditorProjectEncodedImageCache::sharedPNG());
}

std::function<std::optional<bool>()> unsavedChangesCheck(const ImageEditorViewModel& viewModel,
                                                         ImageEditorProjectEncodedImageCache& pngCache)
{
    // The check reads its copies only: the window may edit on meanwhile.
    auto source = std::make_shared<ImageEditorProjectSource>(projectSource(viewModel));
    auto state = std::make_shared<const ImageEditorProjectSaveState>(viewModel.documentLevel.projectSaveState);
    // A document just opened is what was read until its first edit: neither
    // it nor its baseline is encoded to tell so. Asked before the copy lends
    // its bitmaps, which writes its list.
    if (state->isPendingOf(*source))
        return [] { return std::optional<bool>(false); };
    // The window's records, named before the copy lends its bitmaps (which
    // gives those layers records of the copy's own). Not frozen: only a
    // serial the baseline froze is ever taken for the layer it was.
    auto serials = std::make_shared<std::vector<std::uint64_t>>();
    serials->reserve(source->document.layers.size());
    for (std::size_t index = 0; index < source->document.layers.size(); ++index)
        serials->push_back(source->document.layers.record(index)->serial);
    auto lent = std::make_shared<const ImageEditorProjectLentBitmaps>(source->document);
    return [source, serials, lent, state, &pngCache]() -> std::optional<bool> {
        // Answered from the shell or not, a state whose bitmap a write took
        // back is gone, and the window asks about the one now.
        const auto changed = [&] {
            switch (compareShells(*source, *state)) {
            case Shells::differ:
                return true;
            case Shells::same:
                if (layersTellUnchanged(*source, *state, pngCache, lent.get(), serials.get()))
                    return false;
                break;
            case Shells::unknown:
                break;
            }
            return decideThroughCache(*source, source->document, state->resolved(), pngCache, lent.get());
        }();
        if (lent->loans()->wasReclaimed())
            return std::nullopt;
        return changed;
    };
}

} // namespace nilt
