#pragma once

#include <QUuid>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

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

// The layers the layers panel lists, top row first: what the rows, the
// action bar's up and down and the row menu's order items step over.
struct ImageEditorLayerPanelListing {
    std::vector<ImageEditorLayerPanelListedRow> rows;
    std::vector<QUuid> ids;
    // Every layer's group is found, a group and the first layer of its id:
    // any walk up the tree, whichever layer of an id it takes for it and
    // whatever it makes of a group that is not there, lists these rows.
    bool findsEveryGroup = true;
    // When brought up to date from another listing (`from`, not kept alive
    // by this one): its rows before `firstRow` and after the `removedRows`
    // from there are this one's, in order, around `insertedRows` rows made
    // anew. What was worked out per row of that listing can be carried over
    // for the rows it kept.
    struct Rewrite {
        std::weak_ptr<const ImageEditorLayerPanelListing> from;
        std::size_t firstRow = 0;
        std::size_t removedRows = 0;
        std::size_t insertedRows = 0;
    };
    std::optional<Rewrite> rewrite;
};

// The rows under no filter (every layer whose enclosing groups are all
// expanded), worked out from the kept shape of the layer tree: the same
// listing, by address, while the shape holds. After a change of the shape
// the listing is brought up to date from the part of the stack the change
// rewrote, so a move, a group or a delete in a large stack works out the
// layers it touched, not every layer; the whole stack is worked out again
// only when a layer outside that part hangs from one inside it (a member of
// a group the change rewrote, a link to a layer it added or removed) or a
// group chain loops.
[[nodiscard]] std::shared_ptr<const ImageEditorLayerPanelListing>
displayedLayerListing(const ImageEditorViewModel& viewModel);

// In the process: listings made, and the layers they worked out (each
// layer's place in the tree, lock and links).
[[nodiscard]] std::int64_t displayedLayerListingsMade();
[[nodiscard]] std::int64_t displayedLayerListingLayersWorkedOut();

} // namespace nilt
