/*
 * Answers questions about a document whose groups exist only as ids on a flat, bottom-first layer
 * list, and builds new or layerless documents. One walk up the chain of group ids,
 * enclosingGroupIndices, carries the depth, visibility and lock queries. Clipping instead searches
 * down the list, from a mask to the nearest usable layer of the same group. Releasing orphaned
 * masks is the operation here that edits existing layers; it keeps a process-wide note of the last
 * list found without masks, so that later calls can scan less.
 */
#include "document/ImageEditorDocument.h"

#include "document/layers/BitmapBackedCopy.h"
#include "document/layers/ImageEditorLayerLookup.h"
#include "platform/L10n.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace nilt {
namespace {

// A layer that a clipping mask of group `groupID` may clip to.
bool canBeClippingBase(const ImageEditorLayer& layer, const std::optional<QUuid>& groupID)
{
    // A mask is no base itself, so several masks stacked on one layer all reach that same layer.
    // Layers outside any group match each other too, since two empty optionals compare equal.
    return !layer.isGroup() && !layer.isAdjustmentLayer() && !layer.isFilterLayer() && !layer.isClippingMask
           && layer.groupID == groupID;
}

} // namespace

ImageEditorDocument::ImageEditorDocument() = default;
ImageEditorDocument::ImageEditorDocument(const ImageEditorDocument&) = default;
ImageEditorDocument::ImageEditorDocument(ImageEditorDocument&&) noexcept = default;
ImageEditorDocument& ImageEditorDocument::operator=(const ImageEditorDocument&) = default;
ImageEditorDocument& ImageEditorDocument::operator=(ImageEditorDocument&&) noexcept = default;
ImageEditorDocument::~ImageEditorDocument() = default;
bool operator==(const ImageEditorDocument&, const ImageEditorDocument&) = default;

// Starts from a default document and fills in the other fields, so the layer list is never copied,
// not even to be cleared afterwards.
ImageEditorDocument ImageEditorDocument::withoutLayers(bool withSelectedLayerIDs) const
{
    // A new field is copied here too: the size stands guard over the list.
    static_assert(sizeof(ImageEditorDocument) == 1176, "copy the new field in withoutLayers()");
    ImageEditorDocument copy;
    copy.sourceName = sourceName;
    copy.canvasSize = canvasSize;
    copy.selectedLayerID = selectedLayerID;
    if (withSelectedLayerIDs)
        copy.selectedLayerIDs = selectedLayerIDs;
    copy.selection = selection;
    copy.savedSelection = savedSelection;
    copy.alphaChannels = alphaChannels;
    copy.layerComps = layerComps;
    copy.selectedLayerCompID = selectedLayerCompID;
    copy.savedPaths = savedPaths;
    copy.selectedSavedPathID = selectedSavedPathID;
    copy.guides = guides;
    copy.slices = slices;
    copy.hotspots = hotspots;
    copy.areExtrasVisible = areExtrasVisible;
    copy.areGuidesVisible = areGuidesVisible;
    copy.areGuidesLocked = areGuidesLocked;
    copy.areRulersVisible = areRulersVisible;
    copy.isGuideSnappingEnabled = isGuideSnappingEnabled;
    copy.areSelectionEdgesVisible = areSelectionEdgesVisible;
    copy.areTransformControlsVisible = areTransformControlsVisible;
    copy.isGridVisible = isGridVisible;
    copy.isGridSnappingEnabled = isGridSnappingEnabled;
    copy.gridSpacing = gridSpacing;
    copy.designCanvasMetadata = designCanvasMetadata;
    copy.globalLightAngle = globalLightAngle;
    copy.history = history;
    return copy;
}

ImageEditorDocument ImageEditorDocument::make(const QString& sourceName, const PlatformImage& image)
{
    // The canvas and the edit layer take their size from this copy, the same one the background is
    // made from, so the three agree.
    const PlatformImage base = bitmapBackedCopy(image);
    ImageEditorLayer edit = ImageEditorLayer::make(L10n::string(QStringLiteral("imageEditor.layer.edit")), base.size);
    ImageEditorLayer background = ImageEditorLayer::background(base);

    ImageEditorDocument document;
    document.sourceName = sourceName;
    document.canvasSize = base.size;
    document.selectedLayerID = edit.id;
    document.selectedLayerIDs = {edit.id};
    // The background goes first because the list runs bottom up. This line moves `edit` away, so
    // its id has to be read before it.
    document.layers = {std::move(background), std::move(edit)};
    document.history = {ImageEditorHistoryEntry(L10n::string(QStringLiteral("imageEditor.history.open")))};
    return document;
}

std::optional<qsizetype> ImageEditorDocument::selectedLayerIndex() const
{
    if (!selectedLayerID)
        return std::nullopt;
    if (const std::optional<std::size_t> index = layers.indexOf(*selectedLayerID))
        return qsizetype(*index);
    return std::nullopt;
}

// Hands out a copy of the record: changing it leaves the document as it was until it is written
// back.
std::optional<ImageEditorLayer> ImageEditorDocument::selectedLayer() const
{
    if (const auto index = selectedLayerIndex())
        return layers[std::size_t(*index)];
    return std::nullopt;
}

namespace {

ImageEditorDocumentLayers::const_iterator groupLayerIn(const ImageEditorDocumentLayers& layers,
                                                       const std::optional<QUuid>& id)
{
    // end() stands both for no id and for an id that names no group, so callers need just one
    // test.
    if (!id)
        return layers.end();
    const std::optional<qsizetype> group = firstGroupIndex(layers, *id);
    return group ? layers.begin() + *group : layers.end();
}

} // namespace

const ImageEditorLayer* ImageEditorDocument::groupLayer(const std::optional<QUuid>& id) const
{
    const auto found = groupLayerIn(layers, id);
    return found == layers.end() ? nullptr : &*found;
}

std::optional<ImageEditorLayer> ImageEditorDocument::parentGroup(const ImageEditorLayer& layer) const
{
    if (const ImageEditorLayer* group = groupLayer(layer.groupID))
        return *group;
    return std::nullopt;
}

std::vector<qsizetype> ImageEditorDocument::enclosingGroupIndices(const ImageEditorLayer& layer,
                                                                  const std::optional<QUuid>& stopGroupID) const
{
    std::vector<qsizetype> result;
    // The visited ids are the ones already in `result`; a chain is rarely
    // deeper than a few groups, so a linear look beats a set.
    std::vector<QUuid> visited;
    std::optional<QUuid> cursor = layer.groupID;
    while (cursor) {
        // Tested before the id is resolved, which is what ends a cycle: for a layer in G1, with G1
        // in G2 and G2 in G1, the walk collects G1 and G2, meets G1 again and stops.
        if (std::ranges::find(visited, *cursor) != visited.end())
            break;
        const auto group = groupLayerIn(layers, cursor);
        // The stop group is left out of the result, so naming the layer's direct parent as the
        // stop gives an empty list.
        if (group == layers.end() || (stopGroupID && group->id == *stopGroupID))
            break;
        visited.push_back(*cursor);
        result.push_back(group - layers.begin());
        cursor = group->groupID;
    }
    return result;
}

std::vector<ImageEditorLayer> ImageEditorDocument::enclosingGroups(const ImageEditorLayer& layer,
                                                                   const std::optional<QUuid>& stopGroupID) const
{
    std::vector<ImageEditorLayer> groups;
    for (const qsizetype index : enclosingGroupIndices(layer, stopGroupID))
        groups.push_back(layers[std::size_t(index)]);
    return groups;
}

qsizetype ImageEditorDocument::nestingDepth(const ImageEditorLayer& layer) const
{
    // A top-level layer has depth 0, a layer in a group inside another group 2. A group id that
    // resolves to nothing adds no level.
    return qsizetype(enclosingGroupIndices(layer).size());
}

bool ImageEditorDocument::isLayerVisibleInHierarchy(const ImageEditorLayer& layer) const
{
    if (!layer.isVisible)
        return false;
    // With no enclosing group the test holds for the empty list, so a top-level layer depends on
    // its own flag alone.
    return std::ranges::all_of(enclosingGroupIndices(layer),
                               [&](qsizetype index) { return layers[std::size_t(index)].isVisible; });
}

bool ImageEditorDocument::isVisibleContentLayer(const ImageEditorLayer& layer) const
{
    return !layer.isGroup() && isLayerVisibleInHierarchy(layer);
}

namespace {

template <typename Flag>
bool anyInHierarchy(const ImageEditorDocument& document, const ImageEditorLayer& layer, Flag flag)
{
    // The given record is tested itself, not looked up by its id, so a changed copy answers with
    // its own flags; the groups are read from the document's list.
    if (flag(layer))
        return true;
    return std::ranges::any_of(document.enclosingGroupIndices(layer),
                               [&](qsizetype index) { return flag(document.layers[std::size_t(index)]); });
}

} // namespace

bool ImageEditorDocument::isLayerLockedInHierarchy(const ImageEditorLayer& layer) const
{
    return anyInHierarchy(*this, layer, [](const ImageEditorLayer& l) { return l.isLocked; });
}

bool ImageEditorDocument::arePixelsLockedInHierarchy(const ImageEditorLayer& layer) const
{
    return anyInHierarchy(*this, layer, [](const ImageEditorLayer& l) { return l.isLocked || l.locksPixels; });
}

bool ImageEditorDocument::isPositionLockedInHierarchy(const ImageEditorLayer& layer) const
{
    return anyInHierarchy(*this, layer, [](const ImageEditorLayer& l) { return l.isLocked || l.locksPosition; });
}

bool ImageEditorDocument::isTransparencyLockedInHierarchy(const ImageEditorLayer& layer) const
{
    return anyInHierarchy(*this, layer, [](const ImageEditorLayer& l) { return l.locksTransparentPixels; });
}

std::optional<qsizetype> ImageEditorDocument::clippingBaseIndex(qsizetype index) const
{
    if (index < 0 || index >= qsizetype(layers.size()))
        return std::nullopt;
    const ImageEditorLayer& clipping = layers[std::size_t(index)];
    if (!clipping.isClippingMask)
        return std::nullopt;
    // Searching downwards from just below the mask makes the nearest base win. With a plain layer
    // at 0 and masks at 1 and 2, all in one group, index 2 passes over 1 and gives 0.
    for (qsizetype i = index - 1; i >= 0; --i) {
        if (canBeClippingBase(layers[std::size_t(i)], clipping.groupID))
            return i;
    }
    return std::nullopt;
}

namespace {

// The last list a release found holding no clipping mask, by its identity:
// most stacks hold none, and every structural write releases its list, so
// the next one need only look among the records written since.
std::atomic<std::uint64_t> listWithoutClippingMasks{0};
std::atomic<std::int64_t> clippingReleaseReadCount{0};

} // namespace

bool ImageEditorDocument::releaseOrphanedClippingMasks()
{
    // The scan covers the whole list unless it descends from the noted one. Records kept from that
    // list held no mask, so only the stretch between the kept ends can hold one: of 100 layers
    // with 60 kept below and 39 above, only index 60 is read.
    std::size_t from = 0;
    std::size_t to = layers.size();
    if (const std::optional<ImageEditorDocumentLayers::Lineage> lineage =
            layers.lineageSince(listWithoutClippingMasks.load(std::memory_order_relaxed))) {
        from = lineage->keptBelow;
        to = layers.size() - lineage->keptAbove;
    }
    // Counts the width of the scanned range, whether or not a layer is a mask; the layers that
    // clippingBaseIndex visits are not included.
    clippingReleaseReadCount.fetch_add(std::int64_t(to - from), std::memory_order_relaxed);
    bool changed = false;
    bool keepsAMask = false;
    // The order matters. With two masks at the bottom of one group and nothing below them, the
    // lower is released first; if it is an ordinary layer, the upper then finds it as its base and
    // keeps its flag. Going top down would release both.
    for (std::size_t i = from; i < to; ++i) {
        if (!layers[i].isClippingMask)
            continue;
        if (clippingBaseIndex(qsizetype(i))) {
            keepsAMask = true;
            continue;
        }
        // Only a mask without a base is written, so a call that releases nothing never asks the
        // list for an edit.
        layers.edit(i).isClippingMask = false;
        changed = true;
    }
    // Noted after the edits, so the identity is that of the finished list. The scanned range now
    // holds no mask and the skipped ends were already known to hold none. Should two threads store
    // at once, either value names a list without masks, so only the amount read later differs.
    if (!keepsAMask)
        listWithoutClippingMasks.store(layers.identity(), std::memory_order_relaxed);
    return changed;
}

std::int64_t ImageEditorDocument::clippingReleaseLayersRead() { return clippingReleaseReadCount.load(); }

bool ImageEditorDocument::hasClippingBaseBelow(qsizetype count, const std::optional<QUuid>& groupID) const
{
    // A count beyond the layers would read past the array; it means all.
    const qsizetype end = std::min(count, qsizetype(layers.size()));
    // A count of zero or less leaves the loop empty and answers false. For a mask that would sit
    // at index 3, a count of 3 looks at layers 0 to 2.
    for (qsizetype i = 0; i < end; ++i) {
        if (canBeClippingBase(layers[std::size_t(i)], groupID))
            return true;
    }
    return false;
}

} // namespace nilt
