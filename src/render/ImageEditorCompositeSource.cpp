#include "render/ImageEditorCompositeSource.h"

#include "document/ImageEditorDocument.h"
#include "document/layers/LayerTreeIndex.h"
#include "platform/LargeImageBuffer.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <algorithm>
#include <map>
#include <utility>

namespace nilt {
namespace {

// The layer's bitmaps the compositor reads, by cache key (0 for none).
std::array<qint64, 4> compositedBitmapKeys(const ImageEditorLayer& layer)
{
    const auto key = [](const std::optional<PlatformImage>& image) { return image ? image->bitmap.cacheKey() : 0; };
    return {layer.image.bitmap.cacheKey(), key(layer.mask), key(layer.postFilterCutoutMask),
            key(layer.niltFigma->niltFigmaImageFillSourceImage)};
}

// Whether `after` composites as `before` did, bitmaps aside: equal in every
// other field the compositor reads. The name, the locks, the label, the
// links and a group's disclosure are the panel's alone. Where the layers
// composite in place, the group a layer is in says nothing of its own: the
// groups around it are compared on their own.
bool compositesAlikeButBitmaps(const ImageEditorLayer& before, const ImageEditorLayer& after, bool butGroup = false)
{
    // What an edit of many layers changes most (hiding, moving, aligning),
    // compared first as the whole comparison would: a copy of each layer to
    // compare the rest cost such an edit more than its history step.
    if (before.isVisible != after.isVisible || !(before.frame == after.frame) || !(before.opacity == after.opacity))
        return false;
    // Grouping and its undo change the group of thousands of layers: each
    // is first compared with its group and then again without it.
    if (!butGroup && before.groupID != after.groupID)
        return false;
    // Field by field, each as the whole record's comparison compares it,
    // where a copy of the layer with the panel's fields and the bitmaps of
    // the other taken over cost each of thousands of layers regrouped more
    // than the rest of the comparison. An image counts by its point size and
    // whether it is there.
    static_assert(sizeof(ImageEditorLayer) == 592, "a field added to the layer is compared here too");
    const auto sizesAlike = [](const std::optional<PlatformImage>& a, const std::optional<PlatformImage>& b) {
        return a.has_value() == b.has_value() && (!a || a->size == b->size);
    };
    if (before.niltFigma->niltFigmaImageFillSourceImage && after.niltFigma->niltFigmaImageFillSourceImage) {
        NiltFigmaLayerImport asBefore = after.niltFigma.get();
        asBefore.niltFigmaImageFillSourceImage->bitmap = before.niltFigma->niltFigmaImageFillSourceImage->bitmap;
        if (!(asBefore == before.niltFigma.get()))
            return false;
    } else if (!(before.niltFigma == after.niltFigma)) {
        return false;
    }
    return before.id == after.id && before.image.size == after.image.size && sizesAlike(before.mask, after.mask)
           && before.isMaskEnabled == after.isMaskEnabled && before.isMaskLinked == after.isMaskLinked
           && before.maskDensity == after.maskDensity && before.maskFeather == after.maskFeather
           && before.maskFeatherSamplingScale == after.maskFeatherSamplingScale
           && sizesAlike(before.postFilterCutoutMask, after.postFilterCutoutMask)
           && before.vectorMask == after.vectorMask && before.isVectorMaskEnabled == after.isVectorMaskEnabled
           && before.isVectorMaskInverted == after.isVectorMaskInverted && before.fillOpacity == after.fillOpacity
           && before.blendIfSourceBlack == after.blendIfSourceBlack
           && before.blendIfSourceWhite == after.blendIfSourceWhite
           && before.blendIfUnderlyingBlack == after.blendIfUnderlyingBlack
           && before.blendIfUnderlyingWhite == after.blendIfUnderlyingWhite && before.blendMode == after.blendMode
           && before.style == after.style && before.kind == after.kind && before.smartFilters == after.smartFilters
           && before.adjustmentSettings == after.adjustmentSettings && before.filterSettings == after.filterSettings
           && (butGroup || before.groupID == after.groupID) && before.stackLayout == after.stackLayout
           && before.stackChildLayout == after.stackChildLayout
           && before.isStackLayoutExcluded == after.isStackLayoutExcluded
           && before.isStackLayoutBackground == after.isStackLayoutBackground
           && before.isClippingMask == after.isClippingMask
           && before.niltComponentInstance == after.niltComponentInstance
           && before.isNiltThemeOverride == after.isNiltThemeOverride;
}

// A group around a layer that composites in place, as far as the layers in
// it can tell: a shown pass-through group at full opacity composites its
// layers as if they stood outside it, so it tells nothing and is left out.
struct EnclosingGroupLook {
    QUuid id;
    bool isVisible = true;
    double opacity = 1;
    ImageEditorBlendMode blendMode = ImageEditorBlendMode::passThrough;
    friend bool operator==(const EnclosingGroupLook&, const EnclosingGroupLook&) = default;
};
using EnclosingGroupLooks = std::vector<EnclosingGroupLook>;

bool groupTellsNothing(const ImageEditorLayer& group)
{
    return group.isVisible && group.opacity == 1 && group.blendMode == ImageEditorBlendMode::passThrough;
}

// The groups that tell how `layer` composites, innermost first; nothing for
// groups that enclose each other in a loop, which only a whole composite
// settles.
std::optional<EnclosingGroupLooks> enclosingGroupLooks(const LayerTreeIndex& tree, const ImageEditorLayer& layer)
{
    const std::vector<qsizetype> groups = tree.enclosingGroupIndices(layer);
    const ImageEditorDocumentLayers& layers = tree.document().layers;
    if (!groups.empty() && !tree.enclosingGroupIndices(layers[std::size_t(groups.back())]).empty())
        return std::nullopt;
    EnclosingGroupLooks looks;
    for (const qsizetype g : groups) {
        const ImageEditorLayer& group = layers[std::size_t(g)];
        if (!groupTellsNothing(group))
            looks.push_back({group.id, group.isVisible, group.opacity, group.blendMode});
    }
    return looks;
}

// What the groups around each layer tell it, by the group it is in: every
// layer of one group is told the same, so each group's chain is walked once
// however many of its layers changed (grouping or ungrouping thousands
// walked the chain of each).
class EnclosingGroupLooksByGroup {
public:
    explicit EnclosingGroupLooksByGroup(const LayerTreeIndex& tree) : tree_(tree) {}
    const std::optional<EnclosingGroupLooks>& of(const ImageEditorLayer& layer)
    {
        static const std::optional<EnclosingGroupLooks> outside = EnclosingGroupLooks();
        if (!layer.groupID)
            return outside;
        auto known = known_.find(*layer.groupID);
        if (known == known_.end())
            known = known_.emplace(*layer.groupID, enclosingGroupLooks(tree_, layer)).first;
        return known->second;
    }

private:
    const LayerTreeIndex& tree_;
    std::map<QUuid, std::optional<EnclosingGroupLooks>> known_;
};

// What a group tells the layers in it: the groups around it, and itself
// unless it tells nothing. A group that is not there tells nothing.
std::optional<EnclosingGroupLooks> groupLooksWithin(const LayerTreeIndex& tree, const ImageEditorLayer* group)
{
    if (!group)
        return EnclosingGroupLooks();
    std::optional<EnclosingGroupLooks> looks = enclosingGroupLooks(tree, *group);
    if (looks && !groupTellsNothing(*group))
        looks->insert(looks->begin(), {group->id, group->isVisible, group->opacity, group->blendMode});
    return looks;
}

// Whether the weak pointer names the record, by its control block alone:
// neither is read, and the block outlives the record while the weak pointer
// lives, so another record is never taken for it.
bool namesRecord(const std::weak_ptr<const void>& noted, const ImageEditorDocumentLayers::Record& record)
{
    return !noted.owner_before(record) && !record.owner_before(noted);
}

// Many small regions cost more made one by one than their bounds at once.
constexpr std::size_t changedRegionLimit = 32;

std::vector<QRect> boundedRegions(std::vector<QRect> regions)
{
    if (regions.size() > changedRegionLimit) {
        QRect bounds;
        for (const QRect& region : regions)
            bounds |= region;
        regions = {bounds};
    }
    return regions;
}

thread_local std::int64_t clearLayerBytesRead = 0;
thread_local std::int64_t compositeSourceLayersLookedAt = 0;

// A layer of the normal mode, composited in place, whose bitmap is all
// zeros leaves the canvas as it was wherever it lies: a new empty layer, or
// its removal, changes nothing composited. The rows are read until one that
// is not clear, which for a painted layer comes soon.
bool sourceLayerAddsNothing(const ImageEditorLayer& layer)
{
    if (!layer.isVisible || layer.blendMode != ImageEditorBlendMode::normal || !compositesInPlace(layer))
        return false;
    const QImage& bitmap = layer.image.bitmap;
    if (bitmap.isNull() || bitmap.depth() != 32)
        return false;
    if (isKnownClear(bitmap))
        return true;
    const int width = bitmap.width();
    for (int y = 0; y < bitmap.height(); ++y) {
        clearLayerBytesRead += bitmap.bytesPerLine();
        const auto* row = reinterpret_cast<const quint32*>(bitmap.constScanLine(y));
        quint32 any = 0;
        for (int x = 0; x < width; ++x)
            any |= row[x];
        if (any != 0)
            return false;
    }
    return true;
}

} // namespace

std::int64_t ImageEditorCompositeSource::clearLayerBytesReadOnThisThread() { return clearLayerBytesRead; }

std::int64_t ImageEditorCompositeSource::layersLookedAtOnThisThread() { return compositeSourceLayersLookedAt; }

ImageEditorCompositeSource::Kept ImageEditorCompositeSource::keptBeside(const ImageEditorDocument& replaced,
                                                                        const ImageEditorDocument& document) const
{
    const ImageEditorDocumentLayers& was = replaced.layers;
    const ImageEditorDocumentLayers& is = document.layers;
    const std::size_t noted = layers_.size();
    // Of one list against the one it was made from: all of it when it is
    // that list still.
    const auto keptOf = [](const ImageEditorDocumentLayers& list, std::uint64_t from,
                           std::size_t fromCount) -> std::optional<Kept> {
        if (from == 0)
            return std::nullopt;
        if (list.identity() == from)
            return list.size() == fromCount ? std::optional(Kept{fromCount, fromCount}) : std::nullopt;
        const std::optional<ImageEditorDocumentLayers::Lineage> lineage = list.lineage();
        if (!lineage || lineage->since != from)
            return std::nullopt;
        return Kept{lineage->keptBelow, lineage->keptAbove};
    };
    // A list made from the noted one itself keeps what its lineage says,
    // whatever was written of the replaced one meanwhile: a restore takes
    // the bitmaps of the live layers it replaces, and names the live list
    // as it was.
    if (const std::optional<Kept> direct = keptOf(is, listIdentity_, noted)) {
        const std::size_t count = std::min(noted, is.size());
        Kept kept{std::min(direct->below, count), direct->above};
        kept.above = std::min(kept.above, count - kept.below);
        return kept;
    }
    const std::optional<Kept> fromNotes = keptOf(was, listIdentity_, noted);
    const std::optional<Kept> fromReplaced = fromNotes ? keptOf(is, was.identity(), was.size()) : std::nullopt;
    if (!fromReplaced)
        return {};
    const std::size_t count = std::min({noted, was.size(), is.size()});
    Kept kept{std::min({fromNotes->below, fromReplaced->below, count}),
              std::min(fromNotes->above, fromReplaced->above)};
    kept.above = std::min(kept.above, count - kept.below);
    return kept;
}

ImageEditorCompositeSource::Layer ImageEditorCompositeSource::noteOf(const ImageEditorDocument& document, std::size_t i)
{
    const ImageEditorDocumentLayers::Record& record = document.layers.record(i);
    return Layer{record, record->layer.id, compositedBitmapKeys(record->layer),
                 record->isFrozen.load(std::memory_order_relaxed), compositesInPlace(record->layer)};
}

void ImageEditorCompositeSource::takeNotesOf(ImageEditorCompositeSource&& earlier, const ImageEditorDocument& document,
                                             qint64 compositeKey)
{
    compositeKey_ = compositeKey;
    canvasSize_ = document.canvasSize;
    globalLightAngle_ = document.globalLightAngle;
    listIdentity_ = document.layers.identity();
    layers_ = std::exchange(earlier.layers_, {});
    notInPlace_ = earlier.notInPlace_;
    earlier = {};
}

ImageEditorCompositeSource::ImageEditorCompositeSource(const ImageEditorDocument& document, qint64 compositeKey,
                                                       ImageEditorCompositeSource&& earlier,
                                                       const ImageEditorDocument& replaced)
{
    const Kept kept = earlier.keptBeside(replaced, document);
    const std::size_t count = document.layers.size();
    if (kept.below + kept.above == 0 && count != 0) {
        *this = ImageEditorCompositeSource(document, compositeKey, std::move(earlier));
        return;
    }
    takeNotesOf(std::move(earlier), document, compositeKey);
    // The notes between the kept ends give way to those of the layers now
    // there; the others stay where they are, counted from their end.
    const auto noteGone = layers_.begin() + std::ptrdiff_t(kept.below);
    const auto notesGoneEnd = layers_.end() - std::ptrdiff_t(kept.above);
    for (auto it = noteGone; it != notesGoneEnd; ++it)
        notInPlace_ -= it->inPlace ? 0 : 1;
    std::vector<Layer> between;
    between.reserve(count - kept.below - kept.above);
    for (std::size_t i = kept.below; i < count - kept.above; ++i) {
        between.push_back(noteOf(document, i));
        notInPlace_ += between.back().inPlace ? 0 : 1;
    }
    compositeSourceLayersLookedAt += std::int64_t(between.size());
    const std::size_t common = std::min(between.size(), std::size_t(notesGoneEnd - noteGone));
    std::move(between.begin(), between.begin() + std::ptrdiff_t(common), noteGone);
    if (common < between.size())
        layers_.insert(noteGone + std::ptrdiff_t(common),
                       std::make_move_iterator(between.begin() + std::ptrdiff_t(common)),
                       std::make_move_iterator(between.end()));
    else
        layers_.erase(noteGone + std::ptrdiff_t(common), notesGoneEnd);
}

ImageEditorCompositeSource::ImageEditorCompositeSource(const ImageEditorDocument& document, qint64 compositeKey,
                                                       ImageEditorCompositeSource&& earlier,
                                                       const ImageEditorDocument& replaced,
                                                       const std::vector<std::size_t>& written)
{
    const std::size_t count = document.layers.size();
    const bool inRange = std::ranges::all_of(written, [count](std::size_t i) { return i < count; });
    if (earlier.listIdentity_ == 0 || earlier.layers_.size() != count || replaced.layers.size() != count || !inRange
        || replaced.layers.identity() != earlier.listIdentity_) {
        *this = ImageEditorCompositeSource(document, compositeKey, std::move(earlier), replaced);
        return;
    }
    takeNotesOf(std::move(earlier), document, compositeKey);
    for (const std::size_t i : written) {
        notInPlace_ -= layers_[i].inPlace ? 0 : 1;
        layers_[i] = noteOf(document, i);
        notInPlace_ += layers_[i].inPlace ? 0 : 1;
    }
    compositeSourceLayersLookedAt += std::int64_t(written.size());
}

ImageEditorCompositeSource::ImageEditorCompositeSource(const ImageEditorDocument& document, qint64 compositeKey,
                                                       ImageEditorCompositeSource&& earlier)
    : compositeKey_(compositeKey),
      canvasSize_(document.canvasSize),
      globalLightAngle_(document.globalLightAngle),
      listIdentity_(document.layers.identity())
{
    const ImageEditorDocumentLayers& layers = document.layers;
    const std::size_t count = layers.size();
    compositeSourceLayersLookedAt += std::int64_t(count);
    // Taken, not copied: copying a large document's notes cost a count on
    // every record's block, once here and once again when the earlier went.
    std::vector<Layer> noted = std::exchange(earlier.layers_, {});
    earlier = {};
    // The records both share at either end; a frozen one is as it was noted.
    std::size_t first = 0;
    while (first < std::min(count, noted.size()) && namesRecord(noted[first].record, layers.record(first)))
        ++first;
    std::size_t last = 0;
    while (last < std::min(count, noted.size()) - first
           && namesRecord(noted[noted.size() - 1 - last].record, layers.record(count - 1 - last)))
        ++last;
    const auto note = [&](std::size_t i) { return noteOf(document, i); };
    if (noted.size() == count) {
        // As many layers as before: the notes stay where they are, and only
        // those between the shared ends or not frozen are made again.
        layers_ = std::move(noted);
        for (std::size_t i = 0; i < count; ++i) {
            const bool shared = i < first || count - 1 - i < last;
            if (!shared || !layers_[i].wasFrozen)
                layers_[i] = note(i);
        }
    } else {
        layers_.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t fromEnd = count - 1 - i;
            Layer* kept = i < first ? &noted[i] : fromEnd < last ? &noted[noted.size() - 1 - fromEnd] : nullptr;
            layers_.push_back(kept && kept->wasFrozen ? std::move(*kept) : note(i));
        }
    }
    for (const Layer& layer : layers_)
        notInPlace_ += layer.inPlace ? 0 : 1;
}

ImageEditorCompositeSource::ImageEditorCompositeSource(const ImageEditorDocument& document, qint64 compositeKey)
    : ImageEditorCompositeSource(document, compositeKey, ImageEditorCompositeSource())
{}

bool ImageEditorCompositeSource::notes(std::size_t i, const ImageEditorDocument& document, std::size_t j) const
{
    return namesRecord(layers_[i].record, document.layers.record(j)) || layers_[i].id == document.layers[j].id;
}

bool ImageEditorCompositeSource::notesUnchanged(std::size_t i, const ImageEditorDocument& document, std::size_t j) const
{
    return layers_[i].wasFrozen && namesRecord(layers_[i].record, document.layers.record(j));
}

std::optional<std::vector<QRect>> ImageEditorCompositeSource::changedRegions(const ImageEditorDocument& replaced,
                                                                             const ImageEditorDocument& document) const
{
    // Exact comparison: QSizeF's own operator== is fuzzy.
    if (canvasSize_.width() != document.canvasSize.width() || canvasSize_.height() != document.canvasSize.height()
        || globalLightAngle_ != document.globalLightAngle)
        return std::nullopt;
    const ImageEditorDocumentLayers& was = replaced.layers;
    const ImageEditorDocumentLayers& is = document.layers;
    const std::size_t before = layers_.size();
    const std::size_t after = is.size();
    if (was.size() != before)
        return std::nullopt;
    // The records all three keep at either end composite as they did.
    const Kept kept = keptBeside(replaced, document);
    compositeSourceLayersLookedAt += std::int64_t(before - kept.below - kept.above);
    for (std::size_t i = kept.below; i < before - kept.above; ++i) {
        if (!notes(i, replaced, i))
            return std::nullopt;
    }
    // The layers past the same ids at both ends are the ones inserted,
    // removed or moved: the others keep their order among themselves.
    std::size_t first = kept.below;
    while (first + kept.above < std::min(before, after) && notes(first, document, first))
        ++first;
    std::size_t last = kept.above;
    while (last < std::min(before, after) - first && notes(before - 1 - last, document, after - 1 - last))
        ++last;
    // The layers of both sides that differ, and those only one side has
    // where they stand (a layer moved is one of them on each side).
    struct Differing {
        std::size_t was;
        std::size_t is;
        bool samePixels;
        // Neither a group, with the same pixels, alike but for the group
        // each is in.
        bool alikeButGroup = false;
    };
    std::vector<Differing> differing;
    const auto compare = [&](std::size_t i, std::size_t j) {
        if (notesUnchanged(i, document, j))
            return;
        const bool samePixels = compositedBitmapKeys(is[j]) == layers_[i].bitmapKeys;
        if (samePixels && (was.record(i) == is.record(j) || compositesAlikeButBitmaps(was[i], is[j])))
            return;
        differing.push_back({i, j, samePixels});
    };
    for (std::size_t i = kept.below; i < first; ++i)
        compare(i, i);
    for (std::size_t k = kept.above; k < last; ++k)
        compare(before - 1 - k, after - 1 - k);
    std::vector<QRect> regions;
    if (differing.empty() && first + last == before && first + last == after)
        return regions;
    // Then each layer changes the canvas where it lies and nowhere else (a
    // bitmap the live document lent to a write counts as not).
    // Whether every layer of `document` composites in place, from the count
    // noted: the layers compared alike composite as they did.
    std::size_t notInPlace = notInPlace_;
    const auto replacing = [&](std::size_t i) {
        notInPlace -= layers_[i].inPlace ? 0 : 1;
        return compositesInPlace(was[i]);
    };
    const auto placing = [&](std::size_t j) { notInPlace += compositesInPlace(is[j]) ? 0 : 1; };
    for (Differing& pair : differing) {
        if (!replacing(pair.was))
            return std::nullopt;
        const ImageEditorLayer& from = was[pair.was];
        const ImageEditorLayer& to = is[pair.is];
        pair.alikeButGroup =
            !from.isGroup() && !to.isGroup() && pair.samePixels && compositesAlikeButBitmaps(from, to, true);
        // Alike with the same bitmap, framed and sized to the point (the
        // record's comparison is fuzzy there), it composites in place as the
        // layer it replaces.
        const bool placedAlike = pair.alikeButGroup && from.image.bitmap.cacheKey() == to.image.bitmap.cacheKey()
                                 && from.frame.x() == to.frame.x() && from.frame.y() == to.frame.y()
                                 && from.frame.width() == to.frame.width() && from.frame.height() == to.frame.height()
                                 && from.image.size.width() == to.image.size.width()
                                 && from.image.size.height() == to.image.size.height();
        if (!placedAlike)
            placing(pair.is);
    }
    for (std::size_t i = first; i < before - last; ++i) {
        if (!replacing(i))
            return std::nullopt;
    }
    for (std::size_t j = first; j < after - last; ++j)
        placing(j);
    if (notInPlace != 0)
        return std::nullopt;
    const QRect canvas(QPoint(0, 0), canvasSize_.toSize());
    // Past the limit the regions come out as their bounds, which a region
    // inside them no longer changes.
    QRect bounds;
    const auto regionOf = [&](const ImageEditorLayer& layer) {
        return !layer.isVisible || layer.isGroup() ? QRect() : layer.frame.toAlignedRect().intersected(canvas);
    };
    const auto changes = [&](const QRect& region) {
        return !region.isEmpty() && (regions.size() <= changedRegionLimit || !bounds.contains(region));
    };
    const auto addRegion = [&](const QRect& region) {
        if (changes(region)) {
            regions.push_back(region);
            bounds |= region;
        }
    };
    const auto add = [&](const ImageEditorLayer& layer) { addRegion(regionOf(layer)); };
    // A layer that comes or goes is read for pixels only where it could
    // still change the regions.
    const auto addUnlessClear = [&](const ImageEditorLayer& layer) {
        if (const QRect region = regionOf(layer); changes(region) && !sourceLayerAddsNothing(layer))
            addRegion(region);
    };
    // A group changes the canvas where the layers in it lie on either side,
    // once what it tells them changed.
    const LayerTreeIndex wasTree(replaced);
    const LayerTreeIndex isTree(document);
    EnclosingGroupLooksByGroup wasLooks(wasTree);
    EnclosingGroupLooksByGroup isLooks(isTree);
    std::vector<QUuid> retold;
    bool loops = false;
    const auto retell = [&](const ImageEditorLayer* group, const ImageEditorLayer* counterpart) {
        const std::optional<EnclosingGroupLooks> told = groupLooksWithin(wasTree, group);
        const std::optional<EnclosingGroupLooks> tells = groupLooksWithin(isTree, counterpart);
        loops = loops || !told || !tells;
        if (told && tells && *told != *tells)
            retold.push_back(group ? group->id : counterpart->id);
    };
    const auto groupIn = [](const ImageEditorDocumentLayers& layers, const QUuid& id) -> const ImageEditorLayer* {
        const std::optional<std::size_t> index = layers.indexOf(id);
        return index && layers[*index].isGroup() ? &layers[*index] : nullptr;
    };
    for (const Differing& pair : differing) {
        const ImageEditorLayer& from = was[pair.was];
        const ImageEditorLayer& to = is[pair.is];
        if (from.isGroup() && to.isGroup()) {
            retell(&from, &to);
            continue;
        }
        if (pair.alikeButGroup) {
            const std::optional<EnclosingGroupLooks>& told = wasLooks.of(from);
            const std::optional<EnclosingGroupLooks>& tells = isLooks.of(to);
            if (!told || !tells)
                return std::nullopt;
            if (*told == *tells)
                continue;
        }
        if (from.isGroup())
            retell(&from, nullptr);
        if (to.isGroup())
            retell(nullptr, &to);
        add(from);
        add(to);
    }
    // A layer that comes or goes is read for pixels only then.
    for (std::size_t i = first; i < before - last; ++i) {
        if (was[i].isGroup())
            retell(&was[i], groupIn(is, was[i].id));
        addUnlessClear(was[i]);
    }
    for (std::size_t j = first; j < after - last; ++j) {
        if (is[j].isGroup())
            retell(groupIn(was, is[j].id), &is[j]);
        addUnlessClear(is[j]);
    }
    if (loops)
        return std::nullopt;
    if (!retold.empty()) {
        const auto inRetold = [&](const LayerTreeIndex& tree, const ImageEditorLayer& layer) {
            return std::ranges::any_of(tree.enclosingGroupIndices(layer), [&](qsizetype g) {
                return std::ranges::find(retold, tree.document().layers[std::size_t(g)].id) != retold.end();
            });
        };
        for (const auto* tree : {&wasTree, &isTree}) {
            for (const ImageEditorLayer& layer : tree->document().layers) {
                if (layer.groupID && inRetold(*tree, layer))
                    add(layer);
            }
        }
    }
    return boundedRegions(std::move(regions));
}

std::optional<std::vector<QRect>>
ImageEditorCompositeSource::changedRegionsOfLayersAt(const ImageEditorDocument& replaced,
                                                     const ImageEditorDocument& document,
                                                     const std::vector<std::size_t>& written) const
{
    const ImageEditorDocumentLayers& was = replaced.layers;
    const ImageEditorDocumentLayers& is = document.layers;
    const std::size_t count = layers_.size();
    // The notes answer for the layers not written only when they are of the
    // very list replaced.
    if (listIdentity_ == 0 || was.size() != count || is.size() != count || was.identity() != listIdentity_)
        return changedRegions(replaced, document);
    if (canvasSize_.width() != document.canvasSize.width() || canvasSize_.height() != document.canvasSize.height()
        || globalLightAngle_ != document.globalLightAngle)
        return std::nullopt;
    compositeSourceLayersLookedAt += std::int64_t(written.size());
    std::size_t notInPlace = notInPlace_;
    bool anyChanged = false;
    const QRect canvas(QPoint(0, 0), canvasSize_.toSize());
    std::vector<QRect> regions;
    // Past the limit the regions come out as their bounds, which a region
    // inside them no longer changes: a comp moving 10,000 layers noted
    // 20,000 of them.
    QRect bounds;
    const auto add = [&](const ImageEditorLayer& layer) {
        if (!layer.isVisible)
            return;
        const QRect region = layer.frame.toAlignedRect().intersected(canvas);
        if (region.isEmpty() || (regions.size() > changedRegionLimit && bounds.contains(region)))
            return;
        regions.push_back(region);
        bounds |= region;
    };
    // Those written in nothing composited (a name, a lock) change nothing;
    // each other changes the canvas where it lay and where it lies, noted
    // while its records are at hand (a second walk read every layer a comp
    // moved again) and of use once every layer composites in place.
    for (const std::size_t i : written) {
        if (i >= count || was[i].id != is[i].id)
            return changedRegions(replaced, document);
        // One moved, shown or hidden composites otherwise whatever its
        // bitmaps, which are not read then: a comp moving thousands of
        // layers looked at each one's.
        const bool placedApart = was[i].isVisible != is[i].isVisible || !(was[i].frame == is[i].frame);
        if (!placedApart && compositedBitmapKeys(is[i]) == layers_[i].bitmapKeys
            && compositesAlikeButBitmaps(was[i], is[i]))
            continue;
        if (was[i].isGroup() || is[i].isGroup())
            return changedRegions(replaced, document);
        // As noted: a restore may have taken the replaced layer's bitmap.
        if (!layers_[i].inPlace)
            return std::nullopt;
        notInPlace += compositesInPlace(is[i]) ? 0 : 1;
        anyChanged = true;
        add(was[i]);
        add(is[i]);
    }
    if (anyChanged && notInPlace != 0)
        return std::nullopt;
    return boundedRegions(std::move(regions));
}

} // namespace nilt
