// What a retained document answers of itself: its fields without the
// pixels, whether it holds another's layers, what it alone holds, a part of
// one layer's bitmap, and equality.

#include "document/ImageEditorRetainedDocument.h"

#include "document/ImageEditorRetainedDocumentState.h"
#include "document/ImageEditorRetainedLayerPixels.h"
#include "document/ImageEditorRetainedLayerTables.h"
#include "document/ImageEditorRetainedRegistry.h"
#include "document/ImageEditorRetainedTileReaders.h"

#include <QImage>

#include <algorithm>
#include <unordered_map>

namespace nilt {

std::int64_t retainedSelectedLayerIDSetsCopied() { return ImageEditorRetainedDocumentState::layerIDSetsCopied(); }

using ImageEditorRetainedLayerTables::rangeNotKeptBetween;
using ImageEditorRetainedLayerTables::RetainedLayer;
using ImageEditorRetainedLayerTables::RetainedLayerList;
using ImageEditorRetainedLayerTables::RetainedLayerPixelList;
using ImageEditorRetainedRegistry::Pixels;

// Built once per retained state, on the first call, and kept there: the returned reference lives
// as long as the state, and threads calling at the same time wait in call_once until the one
// building is done.
const ImageEditorDocument& ImageEditorRetainedDocument::withoutPixels() const
{
    const State& state = this->state();
    std::call_once(state.skeletonMade, [&] {
        state.skeleton = state.fieldsWithSelectedLayerIDs();
        state.skeleton.layers.reserve(state.layers().size());
        for (const std::shared_ptr<const RetainedLayer>& layer : state.layers()) {
            // Without a placement the stripped record already says all there is of the layer, so
            // it is shared as it stands. A placed layer differs from its skeleton, so layer()
            // composes it into a node of its own, frozen before it joins the list like the records
            // beside it.
            if (!layer->placement) {
                state.skeleton.layers.push_back(layer->skeleton);
                continue;
            }
            auto placed = std::make_shared<ImageEditorDocumentLayers::Node>(layer->layer());
            placed->freeze();
            state.skeleton.layers.push_back(std::move(placed));
        }
    });
    return state.skeleton;
}

// These fields lack the selected layers' ids as well, which the state holds apart; withoutPixels()
// puts them back.
const ImageEditorDocument& ImageEditorRetainedDocument::withoutLayers() const { return state().fields; }

bool ImageEditorRetainedDocument::hasTheLayersOf(const ImageEditorRetainedDocument& other) const
{
    const std::shared_ptr<const RetainedLayerList>& mine = state().layerList;
    const std::shared_ptr<const RetainedLayerList>& theirs = other.state().layerList;
    if (mine == theirs)
        return true;
    if (mine->layers.size() != theirs->layers.size())
        return false;
    // The sizes are equal by now, so an index means the same position in both lists, and only the
    // stretch the two do not share has to be compared.
    const auto [below, end] = rangeNotKeptBetween(mine, theirs);
    for (std::size_t i = below; i < end; ++i) {
        const auto& a = mine->layers[i];
        const auto& b = theirs->layers[i];
        if (a != b && !a->sameFieldsAs(*b))
            return false;
    }
    return true;
}

std::optional<std::vector<std::size_t>>
ImageEditorRetainedDocument::layersDifferingFrom(const ImageEditorRetainedDocument& other) const
{
    return layersDiffering(state().layerList, other.state().layerList);
}

// Gives the cache keys, sorted and without repeats, of the live layer bitmaps of at least
// `fromBytes` bytes that differ from what this document retained for the same layer id. Difference
// is judged by which registry entry a bitmap has, never by reading its pixels, so a bitmap the
// registry returns null for counts as written.
std::vector<qint64> ImageEditorRetainedDocument::liveBitmapsWrittenOver(const ImageEditorDocument& live,
                                                                        qsizetype fromBytes) const
{
    const auto large = [fromBytes](const QImage& bitmap) {
        return !bitmap.isNull() && bitmap.sizeInBytes() >= fromBytes;
    };
    // The live layers holding a large bitmap, by id: where their image's
    // bitmap stands in `bitmaps`, their mask's right after it.
    struct LiveLayer {
        std::size_t image = 0;
        bool masked = false;
    };
    std::vector<const QImage*> bitmaps;
    struct LiveLayerIDHash {
        std::size_t operator()(const QUuid& id) const { return qHash(id); }
    };
    std::unordered_map<QUuid, LiveLayer, LiveLayerIDHash> liveLayers;
    for (const ImageEditorLayer& layer : live.layers) {
        // One large bitmap is enough to bring in both of a layer's, which keeps the mask at image
        // + 1; the small one of the pair is dropped again when the keys are gathered.
        if (!large(layer.image.bitmap) && !(layer.mask && large(layer.mask->bitmap)))
            continue;
        // Reads bitmaps.size() before anything is pushed, so it is the index the image is about to
        // get: a masked first layer takes 0 and 1, the next layer's image 2. A second live layer
        // with the same id is not inserted and adds no bitmaps.
        if (!liveLayers.emplace(layer.id, LiveLayer{bitmaps.size(), bool(layer.mask)}).second)
            continue;
        bitmaps.push_back(&layer.image.bitmap);
        if (layer.mask)
            bitmaps.push_back(&layer.mask->bitmap);
    }
    if (bitmaps.empty())
        return {};
    const std::vector<std::shared_ptr<const Pixels>> liveAs = ImageEditorRetainedRegistry::retainedAs(bitmaps);
    // A layer this document lacks is let go of, not written.
    std::vector<bool> written(bitmaps.size(), false);
    // One walk: the first layer with an id stands for it, as a restore reads.
    for (const std::shared_ptr<const RetainedLayer>& retained : state().layers()) {
        const auto found = liveLayers.find(retained->skeleton->layer.id);
        if (found == liveLayers.end())
            continue;
        const auto& pixels = retained->pixels();
        // `at` is an index into `bitmaps`, `field` one into the retained layer's pixels, whose
        // order is that of forEachLayerPixelField: the image at 0, then the mask at 1 if the layer
        // has one.
        const auto differs = [&](std::size_t at, std::size_t field) {
            return field >= pixels.size() || !liveAs[at] || pixels[field] != liveAs[at];
        };
        const LiveLayer layer = found->second;
        written[layer.image] = differs(layer.image, 0);
        // The retained layer's mask has to be checked first: without one, entry 1 may belong to
        // the cutout mask or another later field, or not exist.
        if (layer.masked)
            written[layer.image + 1] = !retained->skeleton->layer.mask || differs(layer.image + 1, 1);
        // Erasing the id makes later retained layers with the same id find nothing, and lets the
        // walk stop once each live layer has met its match.
        liveLayers.erase(found);
        if (liveLayers.empty())
            break;
    }
    std::vector<qint64> keys;
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        if (written[i] && large(*bitmaps[i]))
            keys.push_back(bitmaps[i]->cacheKey());
    }
    // Layers may share one bitmap and so one cache key; unique drops only neighbours, hence the
    // sort before it.
    std::ranges::sort(keys);
    const auto [first, last] = std::ranges::unique(keys);
    keys.erase(first, last);
    return keys;
}

std::size_t ImageEditorRetainedDocument::layerBytesOfItsOwn() const
{
    const State& state = this->state();
    // A list shared with another retained document is neither's own.
    if (state.layerList.use_count() > 1)
        return 0;
    // A layer placed anew shares the skeleton of the version it was placed from.
    return state.layers().bytesOfItsOwn([](const RetainedLayer& layer) {
        // A list of pixels shared with another layer is neither's own.
        const std::size_t pixelList = layer.pixelList.use_count() > 1
                                          ? 0
                                          : sizeof(RetainedLayerPixelList)
                                                + layer.pixels().capacity() * sizeof(layer.pixels()[0])
                                                + layer.bitmapKeys().capacity() * sizeof(layer.bitmapKeys()[0]);
        // Counts the records and the capacity of their vectors, not the pixels those point to.
        return sizeof(RetainedLayer) + (layer.placement ? 0 : sizeof(ImageEditorDocumentLayers::Node)) + pixelList;
    });
}

// A missing layer, a layer without an image, a depth that is not whole bytes and a failed
// allocation all give nullopt. A rect wholly outside the image still gives a part, with the full
// size, an empty rect and a null image.
std::optional<ImageEditorRetainedDocument::BitmapPart>
ImageEditorRetainedDocument::layerImagePart(const QUuid& layer, const QRect& rect) const
{
    const RetainedLayer* retained = ImageEditorRetainedDocumentFields::retainedLayerWithID(state(), layer);
    // Retaining a layer pushes an entry for its image even when there is no bitmap, a null one, so
    // front() exists and has to be tested.
    if (!retained || !retained->pixels().front())
        return std::nullopt;
    const Pixels& pixels = *retained->pixels().front();
    BitmapPart part{QSize(pixels.width, pixels.height), rect.intersected(QRect(0, 0, pixels.width, pixels.height)), {}};
    if (part.rect.isEmpty())
        return part;
    const int depth = QImage::toPixelFormat(pixels.format).bitsPerPixel();
    // The copy below addresses pixels by byte offset, which formats such as one bit per pixel do
    // not allow.
    if (depth % 8 != 0)
        return std::nullopt;
    part.pixels = QImage(part.rect.size(), pixels.format);
    if (part.pixels.isNull())
        return std::nullopt;
    const std::ptrdiff_t pixelBytes = depth / 8;
    // Columns are in bytes, rows in pixels, and both ends are exclusive, while QRect's right() and
    // bottom() are inclusive. At 4 bytes a pixel, a rect with left 10 and width 20 has right() 29
    // and spans bytes 40 to 120.
    const PixelTiles::Span span{part.rect.left() * pixelBytes, part.rect.top(), (part.rect.right() + 1) * pixelBytes,
                                part.rect.bottom() + 1};
    {
        // Read on a worker too (a history stroke's box): a write in place
        // waits for it.
        const ImageEditorRetainedRegistry::TilesBeingRead reading;
        ImageEditorRetainedRegistry::tilesOf(pixels)->copyPartTo(span, part.pixels.bits(), part.pixels.bytesPerLine());
    }
    // An image made from size and format alone carries none of these, and indexed pixels mean
    // nothing without their table.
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
    const auto samePixels = [](const auto& left, const auto& right) {
        // Two nulls match, a null and an entry do not, and images match only as the same registry
        // entry, so this never reads image bytes.
        return std::ranges::equal(left, right, [](const auto& l, const auto& r) {
            return l == r
                   || (l && r && !l->isImage && !r->isImage
                       && ImageEditorRetainedLayerPixels::bytesOf(*l) == ImageEditorRetainedLayerPixels::bytesOf(*r));
        });
    };
    // Cheap tests come first and shared pointers settle most of the rest, so mask bytes are read
    // only where everything before them agreed.
    return as.fields == bs.fields
           && (as.selectedLayerIDs == bs.selectedLayerIDs || *as.selectedLayerIDs == *bs.selectedLayerIDs)
           && samePixels(as.documentPixels, bs.documentPixels)
           && (as.layerList == bs.layerList
               || std::ranges::equal(as.layers(), bs.layers(), [&](const auto& l, const auto& r) {
                      return l == r
                             || (l->sameFieldsAs(*r)
                                 && (l->pixelList == r->pixelList || samePixels(l->pixels(), r->pixels())));
                  }));
}

} // namespace nilt
