/*
 * Keeps one layer listing for each view model and hands out the same shared pointer while it still
 * holds. A request compares the filter, then the document stamp and then, under a blank filter,
 * the generation of the tree's shape. When these do not vouch for the kept listing, a new one
 * replaces it. The row ids are served out of that same listing.
 */
#include "ui/panels/layers/ImageEditorLayerPanelListing.h"

#include "editor/ImageEditorDocumentRevision.h"
#include "editor/ImageEditorSideTable.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorKeptLayerTreeShape.h"
#include "editor/layers/ImageEditorLayerPanelRows.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorLayerRowPresentation.h"

#include <atomic>
#include <optional>

namespace nilt {
namespace {

// The listing of one document under one filter, with what tells whether it
// still holds for a later one.
struct KeptLayerPanelListing {
    ImageEditorDocumentStamp stamp;
    ImageEditorLayerPanelFilter filter;
    // The tree's shape it was made from, under a blank filter only: a
    // search reads names and states too.
    std::optional<std::uint64_t> shapeGeneration;
    std::shared_ptr<const ImageEditorLayerPanelListing> listing;
};

std::atomic<std::int64_t> layerPanelListingCount{0};

// Under a blank filter this passes on the listing displayedLayerListing returns. Under a search it
// fills a new one, pushing rows and ids in step, so ids[i] is the id of rows[i]. The counter goes
// up in both cases.
std::shared_ptr<const ImageEditorLayerPanelListing> madeLayerPanelListing(const ImageEditorViewModel& viewModel,
                                                                          const ImageEditorLayerPanelFilter& filter)
{
    ++layerPanelListingCount;
    if (filter == ImageEditorLayerPanelFilter{})
        return displayedLayerListing(viewModel);
    auto made = std::make_shared<ImageEditorLayerPanelListing>();
    const std::vector<ImageEditorLayerPanelRow> listed = listedLayerRows(viewModel, filter);
    made->rows.reserve(listed.size());
    made->ids.reserve(listed.size());
    for (const ImageEditorLayerPanelRow& row : listed) {
        made->rows.push_back({.id = row.layer.id,
                              .documentIndex = row.documentIndex,
                              .depth = int(row.depth),
                              .isLockedInHierarchy = row.isLockedInHierarchy,
                              .hasLinks = row.hasLinks,
                              .smartFilterCount = row.layer.smartFilters.size()});
        made->ids.push_back(row.layer.id);
    }
    return made;
}

} // namespace

std::shared_ptr<const ImageEditorLayerPanelListing> layerPanelListing(const ImageEditorView& editorView)
{
    // Never destroyed: a view model may outlive static destruction.
    static auto& kept = *new ImageEditorSideTable<std::optional<KeptLayerPanelListing>>;
    const ImageEditorViewModel& viewModel = editorView.viewModel();
    ImageEditorLayerPanelFilter filter = ImageEditorLayerRowPresentation::panelFilter(editorView.state());
    const ImageEditorDocumentStamp stamp = documentStamp(viewModel);
    // A reference into the table, so the assignments below change the kept entry itself. It is
    // empty on the first request for a view model.
    std::optional<KeptLayerPanelListing>& known = kept[viewModel];
    if (known && known->filter == filter) {
        if (known->stamp == stamp)
            return known->listing;
        // A rename, for example, brings a new stamp while the generation stays at, say, 7: the
        // same listing is returned, and storing the stamp lets the next request stop at the
        // comparison above. A search has no generation and falls through to a new listing.
        if (known->shapeGeneration && *known->shapeGeneration == keptLayerTreeShape(viewModel).generation) {
            known->stamp = stamp;
            return known->listing;
        }
    }
    const bool isBlank = filter == ImageEditorLayerPanelFilter{};
    // Replacing the entry drops the table's share of the former listing; callers that still hold
    // it keep it alive.
    known = KeptLayerPanelListing{
        .stamp = stamp,
        .filter = filter,
        .shapeGeneration = isBlank ? std::optional(keptLayerTreeShape(viewModel).generation) : std::nullopt,
        .listing = madeLayerPanelListing(viewModel, filter),
    };
    return known->listing;
}

std::shared_ptr<const std::vector<QUuid>> layerPanelRowIDs(const ImageEditorView& editorView)
{
    std::shared_ptr<const ImageEditorLayerPanelListing> listing = layerPanelListing(editorView);
    // The aliasing constructor: the pointer leads to the ids but shares ownership of the whole
    // listing, so the ids stay valid after the table has moved on to another one.
    return {listing, &listing->ids};
}

std::int64_t layerPanelListingsMade() { return layerPanelListingCount.load(); }

} // namespace nilt
