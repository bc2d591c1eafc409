#pragma once

#include <QUuid>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace nilt {

class ImageEditorView;

// One listed row of the layers panel: what its row is made from besides
// its layer.
struct ImageEditorLayerPanelListedRow {
    QUuid id;
    std::size_t documentIndex = 0; // a hint: the layer's place when listed
    int depth = 0;
    bool isLockedInHierarchy = false;
    bool hasLinks = false;
    std::size_t smartFilterCount = 0;
};

// The layers the window's layers panel lists, top row first: what the rows,
// the action bar's up and down and the row menu's order items step over.
struct ImageEditorLayerPanelListing {
    std::vector<ImageEditorLayerPanelListedRow> rows;
    std::vector<QUuid> ids;
};

// One listing shared by every part of the panel: made again when the
// panel's filter changes, when the layer tree's shape changes under a blank
// filter (a rename, a selection or a pixel edit keeps it), and on any change
// of the document under a search. The same listing comes back, by address,
// while it holds.
[[nodiscard]] std::shared_ptr<const ImageEditorLayerPanelListing> layerPanelListing(const ImageEditorView& editorView);
// The listing's ids, shared with it rather than copied: a panel of many
// rows asks for them on every refresh.
[[nodiscard]] std::shared_ptr<const std::vector<QUuid>> layerPanelRowIDs(const ImageEditorView& editorView);
// Listings made from a document in the process: each walked its whole tree.
[[nodiscard]] std::int64_t layerPanelListingsMade();

} // namespace nilt
