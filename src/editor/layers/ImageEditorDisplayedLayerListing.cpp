#include "editor/layers/ImageEditorDisplayedLayerListing.h"

#include "document/ImageEditorDocument.h"
#include "document/layers/ImageEditorLayerTreeShape.h"
#include "editor/ImageEditorKeptPerViewModel.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorKeptLayerTreeShape.h"

#include <QHash>

#include <algorithm>
#include <atomic>
#include <optional>

namespace nilt {
namespace {

using ShapeEntry = ImageEditorLayerTreeShape::Entry;

// What a layer's row is worked out to be from the groups around it.
struct ListedPlace {
    int depth = 0;
    bool isListed = true; // every enclosing group expanded
    bool isLockedInHierarchy = false;
    bool hasLinks = false;
    // Its group is not found, or not as the first layer of its id.
    bool isGroupAmiss = false;
};

struct KeptDisplayedListing {
    std::uint64_t shapeGeneration = 0;
    // Of each entry of the shape, bottom first.
    std::vector<ListedPlace> places;
    // How many entries name each id as their group, and as a link: whether
    // an entry outside a rewritten part hangs from one inside it.
    QHash<QUuid, int> groupReferences;
    QHash<QUuid, int> linkReferences;
    // Some chain of groups loops back on itself: the places along it are
    // only what the walk of the whole chain makes them.
    bool hasLoop = false;
    std::size_t groupsAmiss = 0;
    std::shared_ptr<const ImageEditorLayerPanelListing> listing =
        std::make_shared<const ImageEditorLayerPanelListing>();
};

std::atomic<std::int64_t> displayedListingCount{0};
std::atomic<std::int64_t> displayedListingLayerCount{0};

void countListingReferences(KeptDisplayedListing& kept, const ShapeEntry& entry, int by)
{
    const auto add = [by](QHash<QUuid, int>& references, const QUuid& id) {
        const auto found = references.find(id);
        if (found == references.end())
            references.insert(id, by);
        else if ((*found += by) == 0)
            references.erase(found);
    };
    if (entry.groupID)
        add(kept.groupReferences, *entry.groupID);
    for (const QUuid& linked : entry.linkedLayerIDs) {
        if (linked != entry.id)
            add(kept.linkReferences, linked);
    }
}

// A link counts when it names another layer of the document.
bool hasListedLinks(const ShapeEntry& entry, const ImageEditorDocumentLayers& layers)
{
    return std::ranges::any_of(entry.linkedLayerIDs, [&](const QUuid& linked) {
        return linked != entry.id && layers.indexOf(linked).has_value();
    });
}

ImageEditorLayerPanelListedRow listedRowOf(const ShapeEntry& entry, const ListedPlace& place, std::size_t index)
{
    return {.id = entry.id,
            .documentIndex = index,
            .depth = place.depth,
            .isLockedInHierarchy = place.isLockedInHierarchy,
            .hasLinks = place.hasLinks,
            .smartFilterCount = entry.smartFilterCount};
}

// Every entry worked out, as the document's walk up the tree answers: an id
// names the first group that has it, and a walk stops at a group it met.
void listWhole(KeptDisplayedListing& kept, const std::vector<ShapeEntry>& entries,
               const ImageEditorDocumentLayers& layers)
{
    displayedListingLayerCount += std::int64_t(entries.size());
    kept.groupReferences.clear();
    kept.linkReferences.clear();
    kept.hasLoop = false;
    kept.groupsAmiss = 0;
    QHash<QUuid, std::size_t> groupIndex;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].isGroup && !groupIndex.contains(entries[i].id))
            groupIndex.insert(entries[i].id, i);
    }
    constexpr std::size_t none = SIZE_MAX;
    std::vector<std::size_t> parent(entries.size(), none);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].groupID)
            parent[i] = groupIndex.value(*entries[i].groupID, none);
    }
    std::vector<std::size_t> metOnWalk(entries.size(), none);
    kept.places.assign(entries.size(), {});
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ShapeEntry& entry = entries[i];
        ListedPlace& place = kept.places[i];
        place.isLockedInHierarchy = entry.isLocked;
        for (std::size_t g = parent[i]; g != none; g = parent[g]) {
            if (metOnWalk[g] == i) {
                kept.hasLoop = true;
                break;
            }
            metOnWalk[g] = i;
            ++place.depth;
            place.isListed = place.isListed && entries[g].isGroupExpanded;
            place.isLockedInHierarchy = place.isLockedInHierarchy || entries[g].isLocked;
        }
        place.hasLinks = hasListedLinks(entry, layers);
        if (entry.groupID) {
            const std::optional<std::size_t> first = layers.indexOf(*entry.groupID);
            place.isGroupAmiss = !first || *first != parent[i];
            kept.groupsAmiss += place.isGroupAmiss ? 1 : 0;
        }
        countListingReferences(kept, entry, 1);
    }
    auto listing = std::make_shared<ImageEditorLayerPanelListing>();
    for (std::size_t i = entries.size(); i-- > 0;) {
        if (kept.places[i].isListed) {
            listing->rows.push_back(listedRowOf(entries[i], kept.places[i], i));
            listing->ids.push_back(entries[i].id);
        }
    }
    listing->findsEveryGroup = kept.groupsAmiss == 0;
    kept.listing = std::move(listing);
}

// Brings the kept places and listing up to date from what a retake of the
// shape rewrote, when nothing outside it hangs from it; false (the kept
// state then partly changed) when the whole stack must be worked out.
bool listRetaken(KeptDisplayedListing& kept, const std::vector<ShapeEntry>& entries,
                 const ImageEditorLayerTreeShape::Retaken& retaken, const ImageEditorDocumentLayers& layers)
{
    const std::size_t first = retaken.first;
    const std::size_t removed = retaken.removed.size();
    const std::size_t inserted = retaken.inserted;
    if (kept.hasLoop || kept.places.size() - removed + inserted != entries.size()
        || first + removed > kept.places.size())
        return false;
    // The references left are those of the entries outside the rewritten
    // part, the same before and after it.
    for (const ShapeEntry& entry : retaken.removed)
        countListingReferences(kept, entry, -1);
    const auto isReferenced = [&](const ShapeEntry& entry) {
        return kept.groupReferences.contains(entry.id) || kept.linkReferences.contains(entry.id);
    };
    if (std::ranges::any_of(retaken.removed, isReferenced)
        || std::any_of(entries.begin() + std::ptrdiff_t(first), entries.begin() + std::ptrdiff_t(first + inserted),
                       isReferenced))
        return false;
    displayedListingLayerCount += std::int64_t(inserted);
    // Outside the rewritten part every place stands; inside, each is its
    // group's place one level down, its group found through the document's
    // id table.
    std::vector<std::optional<ListedPlace>> made(inserted);
    const auto isRewritten = [&](std::size_t index) { return index >= first && index < first + inserted; };
    std::vector<std::size_t> chain;
    for (std::size_t start = first; start < first + inserted; ++start) {
        // Up the chain of groups to a place known, then back down it.
        chain.clear();
        std::optional<std::size_t> group;
        const ListedPlace* groupPlace = nullptr;
        for (std::size_t at = start; !made[at - first];) {
            chain.push_back(at);
            const ShapeEntry& entry = entries[at];
            group = entry.groupID ? layers.indexOf(*entry.groupID) : std::nullopt;
            if (!group)
                break;
            // The first layer of the id is not a group: a later one may be,
            // which the id table does not tell.
            if (!entries[*group].isGroup)
                return false;
            if (!isRewritten(*group)) {
                groupPlace = &kept.places[*group < first ? *group : *group - inserted + removed];
                break;
            }
            if (made[*group - first]) {
                groupPlace = &*made[*group - first];
                break;
            }
            if (std::ranges::find(chain, *group) != chain.end())
                return false;
            at = *group;
        }
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const ShapeEntry& entry = entries[*it];
            ListedPlace place{.isLockedInHierarchy = entry.isLocked,
                              .hasLinks = hasListedLinks(entry, layers),
                              .isGroupAmiss = entry.groupID && !groupPlace};
            if (groupPlace) {
                place.depth = groupPlace->depth + 1;
                place.isListed = groupPlace->isListed && entries[*group].isGroupExpanded;
                place.isLockedInHierarchy = place.isLockedInHierarchy || groupPlace->isLockedInHierarchy;
            }
            made[*it - first] = place;
            groupPlace = &*made[*it - first];
            group = *it;
        }
    }
    const auto from = kept.places.begin() + std::ptrdiff_t(first);
    for (auto it = from; it != from + std::ptrdiff_t(removed); ++it)
        kept.groupsAmiss -= it->isGroupAmiss ? 1 : 0;
    kept.places.erase(from, from + std::ptrdiff_t(removed));
    std::vector<ListedPlace> places;
    places.reserve(inserted);
    for (const std::optional<ListedPlace>& place : made)
        places.push_back(*place);
    kept.places.insert(kept.places.begin() + std::ptrdiff_t(first), places.begin(), places.end());
    for (std::size_t i = first; i < first + inserted; ++i) {
        countListingReferences(kept, entries[i], 1);
        kept.groupsAmiss += kept.places[i].isGroupAmiss ? 1 : 0;
    }
    // The rows run down the stack: those above the rewritten part come
    // first, moved by what it gained or lost, then its own, then those below.
    const ImageEditorLayerPanelListing& was = *kept.listing;
    const auto above = std::partition_point(was.rows.begin(), was.rows.end(),
                                            [&](const auto& row) { return row.documentIndex >= first + removed; });
    const auto below =
        std::partition_point(above, was.rows.end(), [&](const auto& row) { return row.documentIndex >= first; });
    auto listing = std::make_shared<ImageEditorLayerPanelListing>();
    const std::size_t firstRow = std::size_t(above - was.rows.begin());
    const std::size_t belowRow = std::size_t(below - was.rows.begin());
    listing->rows.reserve(was.rows.size() + inserted);
    listing->ids.reserve(was.rows.size() + inserted);
    // The kept rows and their ids are copied whole, not one by one: a large
    // stack copies thousands of them per edit.
    listing->rows.assign(was.rows.begin(), above);
    if (inserted != removed) {
        for (ImageEditorLayerPanelListedRow& row : listing->rows)
            row.documentIndex = row.documentIndex - removed + inserted;
    }
    listing->ids.assign(was.ids.begin(), was.ids.begin() + std::ptrdiff_t(firstRow));
    for (std::size_t i = first + inserted; i-- > first;) {
        if (kept.places[i].isListed) {
            listing->rows.push_back(listedRowOf(entries[i], kept.places[i], i));
            listing->ids.push_back(entries[i].id);
        }
    }
    const std::size_t insertedRows = listing->rows.size() - firstRow;
    listing->rows.insert(listing->rows.end(), below, was.rows.end());
    listing->ids.insert(listing->ids.end(), was.ids.begin() + std::ptrdiff_t(belowRow), was.ids.end());
    listing->findsEveryGroup = kept.groupsAmiss == 0;
    listing->rewrite = ImageEditorLayerPanelListing::Rewrite{
        .from = kept.listing, .firstRow = firstRow, .removedRows = belowRow - firstRow, .insertedRows = insertedRows};
    kept.listing = std::move(listing);
    return true;
}

} // namespace

std::shared_ptr<const ImageEditorLayerPanelListing> displayedLayerListing(const ImageEditorViewModel& viewModel)
{
    KeptDisplayedListing& kept = keptPerViewModel<KeptDisplayedListing>(viewModel);
    const ImageEditorKeptLayerTreeShape shape = keptLayerTreeShape(viewModel);
    if (kept.shapeGeneration == shape.generation)
        return kept.listing;
    const ImageEditorDocumentLayers& layers = viewModel.document.get().layers;
    const bool isRetaken = kept.shapeGeneration != 0 && shape.retaken && shape.retakenFrom == kept.shapeGeneration;
    if (!isRetaken || !listRetaken(kept, shape.shape->entries(), *shape.retaken, layers))
        listWhole(kept, shape.shape->entries(), layers);
    kept.shapeGeneration = shape.generation;
    ++displayedListingCount;
    return kept.listing;
}

std::int64_t displayedLayerListingsMade() { return displayedListingCount.load(); }

std::int64_t displayedLayerListingLayersWorkedOut() { return displayedListingLayerCount.load(); }

} // namespace nilt
